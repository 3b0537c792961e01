/*
 * Sorts characters into kana and kanji and rewrites readings so that different spellings of one
 * sound compare equal. spokenKey builds on the rest: normalized brings half-width kana to full
 * width first, toKatakana then removes the hiragana difference, and vowelOf decides what a
 * long-vowel mark becomes. No state is kept beyond constant tables.
 */
#include "reading/Kana.h"

namespace kana {

bool isHiragana(char32_t c)
{
    return c >= 0x3041 && c <= 0x3096;
}

bool isKatakana(char32_t c)
{
    // U+30FB, the middle dot, lies between the two parts and is a sign, not a kana.
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC;
}

bool isKanji(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF) || c == 0x3005 ||
           c == 0x3006 || c == 0x3007;
}

QString toKatakana(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // The two blocks run in parallel 0x60 apart: か U+304B becomes カ U+30AB.
        if (isHiragana(c.unicode()))
            c = QChar(c.unicode() + 0x60);
    }
    return out;
}

QString normalized(const QString& text)
{
    // The compatibility form would make the full-width tilde an ASCII one;
    // both wave dashes mean "from ... to" and stay one mark.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Runs one step past the end so that the stretch after the last wave dash is flushed too.
    // Whole stretches are normalized at once, so that ｶ and ﾞ can join into ガ.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool wave = i < text.size() && (text[i] == QChar(0xFF5E) || text[i] == QChar(0x301C));
        if (i == text.size() || wave) {
            out += text.mid(from, i - from).normalized(QString::NormalizationForm_KC);
            if (wave)
                out += QChar(0xFF5E);
            from = i + 1;
        }
    }
    return out;
}

namespace {

// The vowel a kana ends in: 'a', 'i', 'u', 'e', 'o', or 0 for ン, ッ and signs.
char vowelOf(QChar c)
{
    static const QString a = QStringLiteral("アカガサザタダナハバパマヤャラワァヮ");
    static const QString i = QStringLiteral("イキギシジチヂニヒビピミリィヰ");
    static const QString u = QStringLiteral("ウクグスズツヅヌフブプムユュルゥヴ");
    static const QString e = QStringLiteral("エケゲセゼテデネヘベペメレェヱ");
    static const QString o = QStringLiteral("オコゴソゾトドノホボポモヨョロヲォ");
    if (a.contains(c))
        return 'a';
    if (i.contains(c))
        return 'i';
    if (u.contains(c))
        return 'u';
    if (e.contains(c))
        return 'e';
    if (o.contains(c))
        return 'o';
    return 0;
}

} // namespace

QString spokenKey(const QString& reading, bool doubledVowels)
{
    const QString k = toKatakana(normalized(reading));
    QString out;
    out.reserve(k.size());
    for (const QChar c : k) {
        // コーヒー becomes コウヒイ; a mark at the start or after ン has no vowel to lengthen and is
        // dropped.
        if (c == QChar(0x30FC)) { // ー
            switch (out.isEmpty() ? 0 : vowelOf(out.back())) {
            case 'a':
                out += QChar(0x30A2);
                break;
            case 'i':
                out += QChar(0x30A4);
                break;
            case 'u':
                out += QChar(0x30A6);
                break;
            case 'e':
                out += QChar(0x30A4);
                break; // エー sounds as エイ
            case 'o':
                out += QChar(0x30A6);
                break; // オー sounds as オウ
            default:
                break;
            }
            continue;
        }
        // Must follow the test for ー, which isKatakana accepts as well.
        if (!isKatakana(c.unicode()))
            continue;
        // A doubled vowel is compared with the last kana already written: オオ gives オウ, just as オー
        // does.
        if (c == QChar(0x30C5)) // ヅ
            out += QChar(0x30BA);
        else if (c == QChar(0x30C2)) // ヂ
            out += QChar(0x30B8);
        else if (c == QChar(0x30F2)) // ヲ
            out += QChar(0x30AA);
        else if (doubledVowels && !out.isEmpty() && QStringLiteral("アイウエオ").contains(c) &&
                 vowelOf(out.back()) == vowelOf(c))
            out += (c == u'オ' ? u'ウ' : c == u'エ' ? u'イ' : c.unicode()); // as for ー
        else
            out += c;
    }
    return out;
}

} // namespace kana
