// MeCab readings for the speech engine. See KanjiReader.h.
#include "sound/KanjiReader.h"

#include <mecab.h>

#include <QByteArrayList>
#include <vector>

namespace {

// Where mecab-ipadic-utf8 installs its dictionary.
constexpr const char* kIpadicUtf8 = "/var/lib/mecab/dic/ipadic-utf8";
// The pronunciation's place in an IPA node's features (0-based).
constexpr qsizetype kPronunciationField = 8;

bool isKanji(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF) || c == 0x3005 ||
           c == 0x3006 || c == 0x3007;
}

bool isHiragana(char32_t c)
{
    return c >= 0x3041 && c <= 0x309F;
}

// A word needs the dictionary when it holds kanji or hiragana (particles and
// long vowels read differently from their letters).
bool needsReading(const QString& surface)
{
    for (char32_t c : surface.toUcs4()) {
        if (isKanji(c) || isHiragana(c))
            return true;
    }
    return false;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Full-width Latin letters, digits and signs as ASCII: the voice reads "120"
// as a number but says nothing for "１２０".
QString narrowed(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFF01 + 0x21);
        else if (c.unicode() == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

// Small ケ and カ standing alone (夕日ヶ浦) are counters read ga and ka; the
// voice would name them as letters.
QString spokenSurface(QString surface)
{
    surface.replace(QChar(0x30F6), QChar(0x30AC)); // ヶ -> ガ
    surface.replace(QChar(0x30F5), QChar(0x30AB)); // ヵ -> カ
    return surface;
}

// After a Latin word the voice keeps reading kana badly unless a space parts them.
QString spacedLatin(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0) {
            const QChar a = text[i - 1];
            const QChar b = text[i];
            const bool boundary = (isAsciiLetter(a) && b.unicode() > 0x7F) ||
                                  (a.unicode() > 0x7F && isAsciiLetter(b));
            if (boundary)
                out += u' ';
        }
        out += text[i];
    }
    return out;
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

} // namespace

std::unique_ptr<KanjiReader> KanjiReader::open(const QString& dicDir)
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
    return std::unique_ptr<KanjiReader>(new KanjiReader(m));
}

KanjiReader::~KanjiReader()
{
    mecab_destroy(m_mecab);
}

QString KanjiReader::reading(const QString& text)
{
    const QByteArray utf8 = narrowed(text).toUtf8();
    QString out;
    const mecab_node_t* node = mecab_sparse_tonode2(m_mecab, utf8.constData(), utf8.size());
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        const QString surface =
            QString::fromUtf8(node->surface, static_cast<qsizetype>(node->length));
        // MeCab drops the spaces before a word; they part Latin words.
        if (node->rlength > node->length)
            out += u' ';
        QString word = spokenSurface(surface);
        if (needsReading(surface) && node->feature) {
            const QByteArrayList features = QByteArray(node->feature).split(',');
            if (features.size() > kPronunciationField && features[kPronunciationField] != "*")
                word = QString::fromUtf8(features[kPronunciationField]);
        }
        out += word;
    }
    return spacedLatin(out);
}
