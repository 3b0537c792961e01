#include "reading/ReadingStep.h"

#include "reading/Kana.h"
#include "reading/Numbers.h"

#include <mecab.h>

#include <QByteArrayList>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// Where mecab-ipadic-utf8 installs its dictionary.
constexpr const char* kIpadicUtf8 = "/var/lib/mecab/dic/ipadic-utf8";
// Places in an IPA node's features (0-based).
constexpr qsizetype kPronunciationField = 8;

using Source = ReadingPart::Source;

const QString kPause = QStringLiteral("、");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isLatin(QChar c)
{
    return isUpper(c) || isLower(c);
}

// Japanese names of the Latin letters, as in NHK and JR.
QString letterName(QChar c)
{
    static const std::array<const char16_t*, 26> names = {
        u"エー",   u"ビー",       u"シー",     u"ディー", u"イー",  u"エフ",   u"ジー",
        u"エイチ", u"アイ",       u"ジェイ",   u"ケー",   u"エル",  u"エム",   u"エヌ",
        u"オー",   u"ピー",       u"キュー",   u"アール", u"エス",  u"ティー", u"ユー",
        u"ブイ",   u"ダブリュー", u"エックス", u"ワイ",   u"ゼット"};
    return QString::fromUtf16(names[size_t(c.toUpper().unicode() - u'A')]);
}

// Marks that part a name or a phrase and are heard as a short pause at most.
bool isSeparator(QChar c)
{
    static const QString marks =
        QStringLiteral("・()[]{}<>/\\|（）［］｛｝〈〉《》「」『』【】〔〕〘〙〖〗／｜･");
    return marks.contains(c);
}

bool isWave(QChar c)
{
    return c == QChar(0xFF5E) || c == u'~';
}

// Signs the voice says aloud as words where the text means them.
QString signWord(QChar c)
{
    if (c == u'&')
        return QStringLiteral("アンド");
    if (c == u'%')
        return QStringLiteral("パーセント");
    return QString();
}

// Everything the voice would name instead of reading: what is neither
// letters, digits, kana, kanji nor the Japanese stops.
bool isOtherSign(QChar c)
{
    if (c == u'、' || c == u'。' || c == u'ー' || c == u'々' || c == u'〆' || c == u'ヶ' ||
        c == u'ヵ' || c == u' ' || c == u'!' || c == u'?' || c == u',' || c == u'.')
        return false;
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// Old and variant forms of kanji that the IPA dictionary knows only in their
// common form (髙田 as 高田).
QString commonKanji(QString text)
{
    static const std::array<std::pair<char16_t, char16_t>, 12> variants = {{
        {u'髙', u'高'},
        {u'﨑', u'崎'},
        {u'嵜', u'崎'},
        {u'德', u'徳'},
        {u'邉', u'辺'},
        {u'邊', u'辺'},
        {u'濵', u'浜'},
        {u'濱', u'浜'},
        {u'櫻', u'桜'},
        {u'瀨', u'瀬'},
        {u'槇', u'槙'},
        {u'塚', u'塚'},
    }};
    for (QChar& c : text) {
        for (const auto& [from, to] : variants) {
            if (c.unicode() == from)
                c = QChar(to);
        }
    }
    return text;
}

bool needsReading(const QString& surface)
{
    for (char32_t c : surface.toUcs4()) {
        if (kana::isKanji(c) || kana::isHiragana(c))
            return true;
    }
    return false;
}

// Small ケ and カ standing alone (夕日ヶ浦) are counters read ga and ka; the
// voice would name them as letters.
QString spokenSurface(QString surface)
{
    surface.replace(QChar(0x30F6), QChar(0x30AC)); // ヶ -> ガ
    surface.replace(QChar(0x30F5), QChar(0x30AB)); // ヵ -> カ
    return surface;
}

// dicDir empty: the dictionary MeCab's resource file names.
mecab_t* openTagger(const QByteArray& dicDir)
{
    QByteArray prog("mecab"), rc("-r"), devNull("/dev/null"), d("-d"), dir(dicDir);
    std::vector<char*> argv{prog.data()};
    if (!dir.isEmpty()) {
        // No resource file: a ~/.mecabrc must not choose another dictionary.
        argv.insert(argv.end(), {rc.data(), devNull.data(), d.data(), dir.data()});
    }
    mecab_t* m = mecab_new(static_cast<int>(argv.size()), argv.data());
    if (!m)
        return nullptr;
    const mecab_dictionary_info_t* info = mecab_dictionary_info(m);
    const bool utf8 = info && info->charset && qstricmp(info->charset, "UTF-8") == 0;
    // An IPA dictionary names the pronunciation of a known word in field 8.
    bool ipa = false;
    if (utf8) {
        const char probe[] = "市役所";
        for (const mecab_node_t* n = mecab_sparse_tonode2(m, probe, sizeof probe - 1); n;
             n = n->next) {
            if (n->stat == MECAB_NOR_NODE && n->feature)
                ipa = QByteArray(n->feature).split(',').size() > kPronunciationField;
        }
    }
    if (!utf8 || !ipa) {
        mecab_destroy(m);
        return nullptr;
    }
    return m;
}

// The scan of one text: parts in order, and MeCab's chunk between them.
class Scanner
{
public:
    Scanner(const QString& text, const ReadingDictionary& dictionary,
            std::vector<ReadingPart>& parts)
        : m_t(text), m_dict(dictionary), m_parts(parts)
    {
    }

    // Calls mecab(chunk) for each run of text no other source reads; the
    // parts come out in the text's order.
    template <typename Mecab> void run(Mecab mecab)
    {
        const qsizetype n = m_t.size();
        qsizetype chunkStart = 0;
        qsizetype i = 0;
        while (i < n) {
            const qsizetype before = i;
            m_found.clear();
            if (!step(i)) {
                ++i;
                continue;
            }
            if (before > chunkStart)
                mecab(m_t.mid(chunkStart, before - chunkStart));
            for (ReadingPart& p : m_found)
                m_parts.push_back(std::move(p));
            chunkStart = i;
        }
        if (n > chunkStart)
            mecab(m_t.mid(chunkStart, n - chunkStart));
    }

private:
    void add(QString written, QString kana, Source source, QString why)
    {
        m_found.push_back({std::move(written), std::move(kana), source, std::move(why)});
    }

    // Something other than MeCab reads the text at i: add its parts, move i
    // past it and return true.
    bool step(qsizetype& i)
    {
        const QStringView rest = QStringView(m_t).sliced(i);
        if (const ReadingEntry* e = m_dict.longestMatch(rest)) {
            add(e->written, e->reading, Source::Dictionary,
                QStringLiteral("%1:%2").arg(e->file).arg(e->line));
            i += e->written.size();
            return true;
        }
        const QChar c = m_t[i];
        if (c == u' ') {
            // Parts words; at either end it is nothing.
            qsizetype j = i;
            while (j < m_t.size() && m_t[j] == u' ')
                ++j;
            add(QStringLiteral(" "), i > 0 && j < m_t.size() ? QStringLiteral(" ") : QString(),
                Source::AsWritten, {});
            i = j;
            return true;
        }
        if (isDigit(c))
            return number(i);
        if (kanjiDigit(c) >= 0)
            return kanjiNumber(i);
        if (isUpper(c))
            return letters(i);
        if (isWave(c)) {
            // "from ... to" between two things; alone it is only a mark.
            const bool between = i > 0 && i + 1 < m_t.size() && !isSeparator(m_t[i - 1]) &&
                                 !isSeparator(m_t[i + 1]) && m_t[i - 1] != u' ' &&
                                 m_t[i + 1] != u' ' && m_t[i - 1] != u'、';
            add(QString(c), between ? QStringLiteral("カラ") : QString(), Source::Rule,
                between ? QStringLiteral("range") : QStringLiteral("sign, not spoken"));
            ++i;
            return true;
        }
        if (isSeparator(c)) {
            qsizetype j = i;
            while (j < m_t.size() && (isSeparator(m_t[j]) || m_t[j] == u' '))
                ++j;
            // A pause between two things; nothing at either end.
            const bool inside = i > 0 && j < m_t.size() && m_t[i - 1] != u'、' && m_t[j] != u'、' &&
                                m_t[j] != u'。';
            add(m_t.mid(i, j - i), inside ? kPause : QString(), Source::Rule,
                inside ? QStringLiteral("separator, a pause") : QStringLiteral("separator"));
            i = j;
            return true;
        }
        if (const QString word = signWord(c); !word.isEmpty()) {
            add(QString(c), word, Source::Rule, QStringLiteral("sign"));
            ++i;
            return true;
        }
        if (isOtherSign(c)) {
            add(QString(c), QString(), Source::Rule, QStringLiteral("sign, not spoken"));
            ++i;
            return true;
        }
        return false;
    }

    // 〇..九 as 0..9, 十百千万 as -10, -100, -1000, -10000; -1 otherwise.
    static int kanjiDigit(QChar c)
    {
        static const QString digits = QStringLiteral("〇一二三四五六七八九");
        if (const qsizetype d = digits.indexOf(c); d >= 0)
            return int(d);
        switch (c.unicode()) {
        case u'十':
            return -10;
        case u'百':
            return -100;
        case u'千':
            return -1000;
        case u'万':
            return -10000;
        default:
            return -1;
        }
    }

    // A number in kanji before a counter (一丁目, 十二番): read as the same
    // number in digits would be. Without a counter the kanji are a word
    // (一色, 三輪, 八幡) and left to MeCab. 四条 and 七条 are old names read
    // シジョウ and シチジョウ: the dictionary knows them.
    bool kanjiNumber(qsizetype& i)
    {
        qsizetype j = i;
        while (j < m_t.size() && kanjiDigit(m_t[j]) != -1)
            ++j;
        const auto counter = numbers::counterAt(QStringView(m_t).sliced(j));
        if (!counter || counter->written == u"条")
            return false;
        qint64 total = 0, section = 0, pending = -1;
        for (qsizetype k = i; k < j; ++k) {
            const int d = kanjiDigit(m_t[k]);
            if (d >= 0) {
                pending = pending < 0 ? d : pending * 10 + d;
            } else if (d == -10000) {
                section += std::max<qint64>(pending, 0);
                total += (section == 0 ? 1 : section) * 10000;
                section = 0;
                pending = -1;
            } else {
                section += (pending < 0 ? 1 : pending) * -d;
                pending = -1;
            }
        }
        total += section + std::max<qint64>(pending, 0);
        if (total > 99999999)
            return false;
        add(m_t.mid(i, j - i) + counter->written,
            numbers::withCounter(QString::number(total), counter->written), Source::Rule,
            QStringLiteral("number in kanji with the counter %1").arg(counter->written));
        i = j + counter->written.size();
        return true;
    }

    qsizetype digitsFrom(qsizetype i) const
    {
        qsizetype j = i;
        while (j < m_t.size() && isDigit(m_t[j]))
            ++j;
        return j;
    }

    bool number(qsizetype& i)
    {
        const qsizetype start = i;
        qsizetype j = digitsFrom(i);

        // Groups joined by hyphens: a telephone number when it starts with 0
        // or is long, otherwise an address (3-1-5, サンノイチノゴ).
        if (j + 1 < m_t.size() &&
            (m_t[j] == u'-' || m_t[j] == QChar(0x2212) || m_t[j] == QChar(0x30FC) ||
             m_t[j] == QChar(0x2010)) &&
            isDigit(m_t[j + 1])) {
            QStringList groups{m_t.mid(i, j - i)};
            qsizetype k = j;
            while (k + 1 < m_t.size() &&
                   (m_t[k] == u'-' || m_t[k] == QChar(0x2212) || m_t[k] == QChar(0x30FC) ||
                    m_t[k] == QChar(0x2010)) &&
                   isDigit(m_t[k + 1])) {
                const qsizetype e = digitsFrom(k + 1);
                groups << m_t.mid(k + 1, e - k - 1);
                k = e;
            }
            const qsizetype digits = groups.join(QString()).size();
            const bool phone = groups.front().startsWith(u'0') || digits >= 9;
            QStringList spoken;
            for (const QString& g : groups)
                spoken << (phone ? numbers::digitByDigit(g) : numbers::reading(g));
            add(m_t.mid(start, k - start), spoken.join(phone ? kPause : QStringLiteral("ノ")),
                Source::Rule,
                phone ? QStringLiteral("telephone number, digit by digit")
                      : QStringLiteral("address numbers"));
            i = k;
            return true;
        }

        // 1,000 written with thousands separators.
        QString digits = m_t.mid(i, j - i);
        if (j - i <= 3) {
            qsizetype k = j;
            QString grouped = digits;
            while (k < m_t.size() && m_t[k] == u',' && digitsFrom(k + 1) == k + 4) {
                grouped += m_t.mid(k + 1, 3);
                k += 4;
            }
            if (k > j) {
                digits = grouped;
                j = k;
            }
        }

        // A decimal fraction: 1.5, イッテンゴ.
        if (j + 1 < m_t.size() && m_t[j] == u'.' && isDigit(m_t[j + 1]) &&
            digits.size() <= numbers::kLongestNumber) {
            const qsizetype e = digitsFrom(j + 1);
            add(m_t.mid(start, e - start),
                numbers::reading(digits) + QStringLiteral("テン") +
                    numbers::digitByDigit(QStringView(m_t).sliced(j + 1, e - j - 1)),
                Source::Rule, QStringLiteral("decimal number"));
            i = e;
            return true;
        }

        const auto counter = numbers::counterAt(QStringView(m_t).sliced(j));
        const bool leadingZero = digits.size() > 1 && digits.startsWith(u'0');
        if (digits.size() > numbers::kLongestNumber || (leadingZero && !counter)) {
            add(digits, numbers::digitByDigit(digits), Source::Rule,
                QStringLiteral("digits one by one"));
            i = j;
            return true;
        }
        if (counter) {
            add(m_t.mid(start, j - start) + counter->written,
                numbers::withCounter(digits, counter->written), Source::Rule,
                QStringLiteral("number with the counter %1").arg(counter->written));
            i = j + counter->written.size();
            return true;
        }
        add(m_t.mid(start, j - start), numbers::reading(digits), Source::Rule,
            QStringLiteral("number"));
        i = j;
        return true;
    }

    // Upper-case abbreviations (NHK, JR, IC) by the letters' Japanese names;
    // a word in small letters is left to the voice.
    bool letters(qsizetype& i)
    {
        qsizetype j = i;
        while (j < m_t.size() && isUpper(m_t[j]))
            ++j;
        // A capitalised word (Gifu, Aqua) is a word, not letters.
        if (j - i == 1 && j < m_t.size() && isLower(m_t[j]))
            return false;
        if (j < m_t.size() && isLower(m_t[j]))
            return false;
        QString spoken;
        for (qsizetype k = i; k < j; ++k)
            spoken += letterName(m_t[k]);
        add(m_t.mid(i, j - i), spoken, Source::Rule, QStringLiteral("letters by name"));
        i = j;
        return true;
    }

    const QString& m_t;
    const ReadingDictionary& m_dict;
    std::vector<ReadingPart>& m_parts;
    std::vector<ReadingPart> m_found; // of the current step
};

// After a Latin word the voice keeps reading kana badly unless a space parts them.
QString spacedLatin(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0) {
            const QChar a = text[i - 1];
            const QChar b = text[i];
            const bool boundary =
                (isLatin(a) && b.unicode() > 0x7F) || (a.unicode() > 0x7F && isLatin(b));
            if (boundary)
                out += u' ';
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::unique_ptr<ReadingStep> ReadingStep::open(const QString& dicDir)
{
    mecab_t* m = nullptr;
    if (!dicDir.isEmpty()) {
        m = openTagger(dicDir.toLocal8Bit());
    } else {
        m = openTagger(kIpadicUtf8);
        if (!m)
            m = openTagger(QByteArray());
    }
    if (!m)
        return nullptr;
    return std::unique_ptr<ReadingStep>(new ReadingStep(m));
}

ReadingStep::~ReadingStep()
{
    mecab_destroy(m_mecab);
}

namespace {

struct Node
{
    QString surface;
    QByteArrayList features;
};

bool isSuffix(const Node& n)
{
    return n.features.size() > 1 && n.features[0] == "名詞" && n.features[1] == "接尾";
}

bool isNoun(const Node& n)
{
    return !n.features.isEmpty() && n.features[0] == "名詞";
}

bool isPlaceName(const Node& n)
{
    return n.features.size() > 2 && n.features[0] == "名詞" && n.features[1] == "固有名詞" &&
           n.features[2] == "地域";
}

bool isKanjiWord(const QString& surface)
{
    const QList<uint> ucs = surface.toUcs4();
    return !ucs.isEmpty() &&
           std::all_of(ucs.begin(), ucs.end(), [](uint c) { return kana::isKanji(c); });
}

// None where the dictionary gives no pronunciation ("*" or no field); an
// empty field is still a reading.
std::optional<QString> pronunciationOf(const Node& n)
{
    if (n.features.size() <= kPronunciationField || n.features[kPronunciationField] == "*")
        return std::nullopt;
    return QString::fromUtf8(n.features[kPronunciationField]);
}

// Where the IPA dictionary's reading of a word is wrong in announcements and
// place names, the reading a Japanese listener expects, and why.
std::optional<std::pair<QString, QString>> correctedReading(const std::vector<Node>& nodes,
                                                            size_t i)
{
    const Node& n = nodes[i];
    const Node* before = i > 0 ? &nodes[i - 1] : nullptr;
    const Node* twoBefore = i > 1 ? &nodes[i - 2] : nullptr;
    const Node* after = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    const QString reading = pronunciationOf(n).value_or(QString());
    // 八幡 of a shrine is Hachiman: 八幡神社, 八幡宮.
    if (n.surface == u"八幡" && after &&
        (after->surface.startsWith(u"神社") || after->surface.startsWith(u"宮")))
        return std::pair{QStringLiteral("ハチマン"), QStringLiteral("八幡 of a shrine")};
    // 下 before a place name is shimo: 下芥見 シモアクタミ.
    if (n.surface == u"下" && !isSuffix(n) && after && isPlaceName(*after) &&
        (!before || !isNoun(*before)))
        return std::pair{QStringLiteral("シモ"), QStringLiteral("下 before a place name")};
    // A temple is -ji after its name: 済法寺 サイホウジ, 誓源寺前.
    if (n.surface.startsWith(u"寺") && reading.startsWith(QStringLiteral("テラ")) && before &&
        isNoun(*before) && isKanjiWord(before->surface))
        return std::pair{QStringLiteral("ジ") + reading.mid(2), QStringLiteral("寺 after a name")};
    // A residential hill after its name: 石原台 イシハラダイ (MeCab: Taiwan).
    if (n.surface == u"台" && reading == u"タイ" && before && isNoun(*before) &&
        isKanjiWord(before->surface))
        return std::pair{QStringLiteral("ダイ"), QStringLiteral("台 after a place name")};
    // お降り, お乗り: getting off and on, not rainfall.
    if (before && before->surface == u"お" && n.surface == u"降り")
        return std::pair{QStringLiteral("オリ"), QStringLiteral("お降り is getting off")};
    // お降りの方: the person, not the direction.
    if (n.surface == u"方" && before && before->surface == u"の" && twoBefore &&
        (twoBefore->surface == u"降り" || twoBefore->surface == u"乗り"))
        return std::pair{QStringLiteral("カタ"), QStringLiteral("降りの方 is a person")};
    if (!before || !isSuffix(n))
        return std::nullopt;
    // A bridge named after a place or thing: 桜橋 サクラバシ.
    if (n.surface == u"橋")
        return std::pair{QStringLiteral("バシ"), QStringLiteral("橋 after a name")};
    // A district of a town: 月見町 ツキミチョウ.
    if (n.surface == u"町" && n.features.size() > 2 && n.features[2] == "地域")
        return std::pair{QStringLiteral("チョウ"), QStringLiteral("町 after a place name")};
    // Below a landmark: 灯台下 トウダイシタ.
    if (n.surface == u"下" && n.features.size() > 2 && n.features[2] == "一般")
        return std::pair{QStringLiteral("シタ"), QStringLiteral("下 after a landmark")};
    return std::nullopt;
}

} // namespace

void ReadingStep::readWithMecab(const QString& chunk, std::vector<ReadingPart>& parts,
                                bool corrections)
{
    const QByteArray utf8 = (corrections ? commonKanji(chunk) : chunk).toUtf8();
    std::vector<Node> nodes;
    std::vector<bool> spaced;
    for (const mecab_node_t* node = mecab_sparse_tonode2(m_mecab, utf8.constData(), utf8.size());
         node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        nodes.push_back({QString::fromUtf8(node->surface, static_cast<qsizetype>(node->length)),
                         node->feature ? QByteArray(node->feature).split(',') : QByteArrayList()});
        // MeCab drops the spaces before a word; they part Latin words.
        spaced.push_back(node->rlength > node->length);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (spaced[i])
            parts.push_back({QStringLiteral(" "), QStringLiteral(" "), Source::AsWritten, {}});
        ReadingPart part{n.surface, spokenSurface(n.surface), Source::AsWritten, {}};
        const auto corrected = corrections ? correctedReading(nodes, i) : std::nullopt;
        if (corrected) {
            part.kana = corrected->first;
            part.source = Source::Rule;
            part.why = corrected->second;
        } else if (const auto said = needsReading(n.surface) ? pronunciationOf(n) : std::nullopt) {
            part.kana = *said;
            part.source = Source::MeCab;
        }
        parts.push_back(std::move(part));
    }
}

Reading ReadingStep::read(const QString& text, const ReadingDictionary& dictionary)
{
    const QString t = kana::normalized(text);
    Reading r;
    Scanner scanner(t, dictionary, r.parts);
    scanner.run([&](const QString& chunk) { readWithMecab(chunk, r.parts, true); });
    QString kana;
    for (const ReadingPart& p : r.parts)
        kana += p.kana;
    r.kana = spacedLatin(kana);
    return r;
}

QString ReadingStep::mecabOnly(const QString& text)
{
    std::vector<ReadingPart> parts;
    readWithMecab(kana::normalized(text), parts, false);
    QString kana;
    for (const ReadingPart& p : parts)
        kana += p.kana;
    return kana;
}

QString sourceText(const ReadingPart& part)
{
    switch (part.source) {
    case Source::Dictionary:
        return QStringLiteral("dictionary %1").arg(part.why);
    case Source::Rule:
        return QStringLiteral("rule: %1").arg(part.why);
    case Source::MeCab:
        return QStringLiteral("MeCab");
    case Source::AsWritten:
        break;
    }
    return QStringLiteral("as written");
}
