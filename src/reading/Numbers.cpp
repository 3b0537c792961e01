/*
 * Reads a string of digits aloud in katakana, alone, with a counter word or digit by digit.
 * tokensOf cuts the number into spoken pieces, working in groups of four digits, and joined
 * strings them together. withCounter changes the last piece and the counter where they meet,
 * following the counter's row in kCounters. counterAt searches the same table, so a form it finds
 * is one that withCounter has a rule for. tokensOf expects ASCII digits.
 */
#include "reading/Numbers.h"

#include <array>
#include <vector>

namespace numbers {

namespace {

// What the last spoken piece of a number is; counters join onto it.
enum class Piece
{
    Digit,    // one of the ones
    Ten,      // ジュウ
    Hundred,  // ヒャク, ビャク, ピャク
    Thousand, // セン, ゼン
    Unit,     // マン, オク, チョウ
};

// Pieces stay separate until the end because withCounter may have to rewrite the last one.
struct Token
{
    QString kana;
    Piece piece;
    int digit = 0; // for Piece::Digit
};

// Entry 0 is empty because a zero place adds no piece; ゼロ is chosen by the callers of tokensOf.
const std::array<QString, 10> kDigit = {QString(),
                                        QStringLiteral("イチ"),
                                        QStringLiteral("ニ"),
                                        QStringLiteral("サン"),
                                        QStringLiteral("ヨン"),
                                        QStringLiteral("ゴ"),
                                        QStringLiteral("ロク"),
                                        QStringLiteral("ナナ"),
                                        QStringLiteral("ハチ"),
                                        QStringLiteral("キュウ")};

// d is 1 to 9. 100 drops its digit, and 300, 600 and 800 change their sound; the rest are regular,
// 200 being ニヒャク.
QString hundredOf(int d)
{
    switch (d) {
    case 1:
        return QStringLiteral("ヒャク");
    case 3:
        return QStringLiteral("サンビャク");
    case 6:
        return QStringLiteral("ロッピャク");
    case 8:
        return QStringLiteral("ハッピャク");
    default:
        return kDigit[size_t(d)] + QStringLiteral("ヒャク");
    }
}

QString thousandOf(int d, bool beforeUnit)
{
    switch (d) {
    // 1000 alone is セン, 1000万 イッセンマン.
    case 1:
        return beforeUnit ? QStringLiteral("イッセン") : QStringLiteral("セン");
    case 3:
        return QStringLiteral("サンゼン");
    case 8:
        return QStringLiteral("ハッセン");
    default:
        return kDigit[size_t(d)] + QStringLiteral("セン");
    }
}

// One group of four digits (1..9999), before the unit that follows it.
void groupTokens(int value, bool beforeUnit, std::vector<Token>& out)
{
    // 3650 splits into 3, 6, 5 and 0 and yields サンゼン, ロッピャク, ゴジュウ; a zero place yields nothing.
    const int th = value / 1000, hu = value / 100 % 10, te = value / 10 % 10, on = value % 10;
    if (th)
        out.push_back({thousandOf(th, beforeUnit), Piece::Thousand});
    if (hu)
        out.push_back({hundredOf(hu), Piece::Hundred});
    if (te)
        out.push_back(
            {(te == 1 ? QString() : kDigit[size_t(te)]) + QStringLiteral("ジュウ"), Piece::Ten});
    if (on)
        out.push_back({kDigit[size_t(on)], Piece::Digit, on});
}

// Empty for zero.
std::vector<Token> tokensOf(QStringView digits)
{
    // Index g names the group's unit, so the four entries cover numbers of up to 16 digits.
    static const std::array<QString, 4> units = {QString(), QStringLiteral("マン"),
                                                 QStringLiteral("オク"), QStringLiteral("チョウ")};
    std::vector<Token> out;
    const qsizetype n = digits.size();
    // Rounded up so that a short leading group counts; an empty string has no group and gives no
    // tokens.
    const qsizetype groups = (n + 3) / 4;
    // 12345 has two groups: g = 1 takes the digit 1 for イチ and マン, then g = 0 takes 2345 for ニセン,
    // サンビャク, ヨンジュウ, ゴ.
    for (qsizetype g = groups - 1; g >= 0; --g) {
        // Digits of group g (0: the ones), counting from the right.
        const qsizetype end = n - g * 4;
        const qsizetype begin = std::max<qsizetype>(0, end - 4);
        int value = 0;
        for (qsizetype i = begin; i < end; ++i)
            value = value * 10 + (digits[i].unicode() - u'0');
        // A zero group drops its unit as well: 100000000 is イチオク, with no マン.
        if (value == 0)
            continue;
        groupTokens(value, g > 0, out);
        if (g > 0)
            out.push_back({units[size_t(g)], Piece::Unit});
    }
    return out;
}

QString joined(const std::vector<Token>& tokens)
{
    QString s;
    for (const Token& t : tokens)
        s += t.kana;
    return s;
}

// How a counter joins a number.
struct CounterRule
{
    const char16_t* written;
    const char16_t* reading;
    // Used only when the number ends in the digit itself: 4円 is ヨエン, but 40円 stays ヨンジュウエン.
    const char16_t* four;  // 4 as the last digit
    const char16_t* seven; // 7 as the last digit
    const char16_t* nine;  // 9 as the last digit
    // The last piece shortened to イッ, ロッ, ハッ, ジュッ, ヒャッ (a geminate)
    // before the counter: for 1, 6 and 8, 10 and 100.
    bool gem1, gem6, gem8, gemTen, gemHundred;
    // The counter's reading after a geminate, and after ン (3, 4, 千, 万);
    // null: unchanged.
    const char16_t* afterGem;
    const char16_t* afterN;
};

// Longest written form first where one begins another: a counter with what
// follows it (時間, 号車) joins as the counter alone does.
const CounterRule kCounters[] = {
    {u"番目", u"バンメ", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"号車", u"ゴウシャ", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"号線", u"ゴウセン", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"号館", u"ゴウカン", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"号室", u"ゴウシツ", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"円玉", u"エンダマ", u"ヨ", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"時間", u"ジカン", u"ヨ", u"シチ", u"ク", false, false, false, false, false, nullptr,
     nullptr},
    {u"時台", u"ジダイ", u"ヨ", u"シチ", u"ク", false, false, false, false, false, nullptr,
     nullptr},
    {u"分間", u"フンカン", u"ヨン", u"ナナ", u"キュウ", true, true, true, true, true, u"プンカン",
     u"プンカン"},
    {u"歳児", u"サイジ", u"ヨン", u"ナナ", u"キュウ", true, false, true, true, false, nullptr,
     nullptr},
    {u"区間", u"クカン", u"ヨン", u"ナナ", u"キュウ", true, true, true, true, true, nullptr,
     nullptr},
    {u"番線", u"バンセン", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"番地", u"バンチ", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"番", u"バン", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"丁目", u"チョウメ", u"ヨン", u"ナナ", u"キュウ", true, false, true, true, false, nullptr,
     nullptr},
    {u"号", u"ゴウ", u"ヨン", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"系統", u"ケイトウ", u"ヨン", u"ナナ", u"キュウ", true, true, true, true, true, nullptr,
     nullptr},
    {u"円", u"エン", u"ヨ", u"ナナ", u"キュウ", false, false, false, false, false, nullptr,
     nullptr},
    {u"時", u"ジ", u"ヨ", u"シチ", u"ク", false, false, false, false, false, nullptr, nullptr},
    {u"分", u"フン", u"ヨン", u"ナナ", u"キュウ", true, true, true, true, true, u"プン", u"プン"},
    {u"歳", u"サイ", u"ヨン", u"ナナ", u"キュウ", true, false, true, true, false, nullptr, nullptr},
    {u"条", u"ジョウ", u"ヨ", u"シチ", u"ク", false, false, false, false, false, nullptr, nullptr},
    {u"線", u"セン", u"ヨン", u"ナナ", u"キュウ", true, false, true, true, false, nullptr, nullptr},
    {u"区", u"ク", u"ヨン", u"ナナ", u"キュウ", true, true, true, true, true, nullptr, nullptr},
};

// Matches the whole written form, unlike counterAt; the result points into the constant table and
// is null for an unknown counter.
const CounterRule* ruleOf(const QString& written)
{
    for (const CounterRule& r : kCounters) {
        if (written == QStringView(r.written))
            return &r;
    }
    return nullptr;
}

QString text(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

std::optional<Counter> counterAt(QStringView text)
{
    // Only the start of text is tested and the first matching row wins: 時間 gives ジカン because its
    // row comes before 時.
    for (const CounterRule& r : kCounters) {
        const QStringView w(r.written);
        if (text.startsWith(w))
            return Counter{w.toString(), QString::fromUtf16(r.reading)};
    }
    return std::nullopt;
}

QString reading(QStringView digits)
{
    const std::vector<Token> tokens = tokensOf(digits);
    // No tokens means zero, whether written 0, 000 or as an empty string.
    return tokens.empty() ? QStringLiteral("ゼロ") : joined(tokens);
}

QString withCounter(QStringView digits, const QString& counter)
{
    const CounterRule* rule = ruleOf(counter);
    // An unknown counter is appended as it was passed, without any sound change.
    if (!rule)
        return reading(digits) + counter;
    std::vector<Token> tokens = tokensOf(digits);
    QString counterReading = text(rule->reading);
    // Has to return here, as last below needs at least one token.
    if (tokens.empty())
        return QStringLiteral("ゼロ") + counterReading;
    // Twenty years of age has its own word.
    if (counter == u"歳" && tokens.size() == 1 && tokens[0].kana == u"ニジュウ")
        return QStringLiteral("ハタチ");

    // Only this piece meets the counter, so the earlier ones keep their usual reading: 44円 is
    // ヨンジュウヨエン.
    Token& last = tokens.back();
    bool geminate = false;
    bool afterN = false;
    // The last kana before the counter becomes a small ッ (イチ -> イッ).
    const auto geminateLast = [&] {
        // Dropping one kana fits every piece that can shorten: イチ, ロク, ハチ and those ending in ジュウ
        // or ャク, such as サンビャク.
        last.kana.chop(1);
        last.kana += u'ッ';
        geminate = true;
    };
    switch (last.piece) {
    case Piece::Digit:
        // In 7時 the usual ナナ becomes シチ, and in 9時 キュウ becomes ク.
        if (last.digit == 4)
            last.kana = text(rule->four);
        else if (last.digit == 7)
            last.kana = text(rule->seven);
        else if (last.digit == 9)
            last.kana = text(rule->nine);
        // 1歳 becomes イッサイ, while 6歳 stays ロクサイ because gem6 is false there.
        if ((last.digit == 1 && rule->gem1) || (last.digit == 6 && rule->gem6) ||
            (last.digit == 8 && rule->gem8))
            geminateLast();
        // Tested after the changes above, because the digit may have lost its ン: ヨン is ヨ before 円.
        afterN = last.kana.endsWith(u'ン');
        break;
    case Piece::Ten:
        if (rule->gemTen)
            geminateLast(); // ジュウ -> ジュッ
        break;
    case Piece::Hundred:
        if (rule->gemHundred)
            geminateLast(); // ヒャク -> ヒャッ
        break;
    case Piece::Thousand:
    case Piece::Unit:
        // セン and マン end in ン, オク and チョウ do not: 1000分 is センプン.
        afterN = last.kana.endsWith(u'ン');
        break;
    }
    // The two cases exclude each other, as a shortened piece ends in ッ. 1分 is イップン, 3分 is サンプン and
    // 2分 keeps フン. A null entry keeps the plain reading, so 1区 is イック.
    if (geminate && rule->afterGem)
        counterReading = text(rule->afterGem);
    else if (afterN && rule->afterN)
        counterReading = text(rule->afterN);
    return joined(tokens) + counterReading;
}

QString digitByDigit(QStringView digits)
{
    static const std::array<QString, 10> names = {QStringLiteral("ゼロ"), QStringLiteral("イチ"),
                                                  QStringLiteral("ニー"), QStringLiteral("サン"),
                                                  QStringLiteral("ヨン"), QStringLiteral("ゴー"),
                                                  QStringLiteral("ロク"), QStringLiteral("ナナ"),
                                                  QStringLiteral("ハチ"), QStringLiteral("キュー")};
    QString out;
    // Every zero is spoken, leading ones too, unlike in reading: 205 is ニーゼロゴー. Other characters
    // are skipped.
    for (const QChar c : digits) {
        if (c >= u'0' && c <= u'9')
            out += names[size_t(c.unicode() - u'0')];
    }
    return out;
}

} // namespace numbers
