// Special characters are compared on their Shift-JIS bytes, converted once
// through the same CP932 tables the stop names go through.
#include "widgets/GlyphRules.h"

#include "text/Sjis.h"

#include <QList>

namespace glyph {
namespace {

// Goes through the string one QChar at a time, so a character outside the Basic Multilingual Plane
// would be split into two surrogates; the lists must hold BMP characters.
QList<QByteArray> unitsOf(const char16_t* chars)
{
    QList<QByteArray> units;
    for (const QChar c : QString::fromUtf16(chars))
        units.append(sjis::fromUnicode(QString(c)));
    return units;
}

struct Specials
{
    QByteArray longVowel = sjis::fromUnicode(QStringLiteral(u"ー"));
    QByteArray verticalStroke = sjis::fromUnicode(QStringLiteral(u"丨"));
    QList<QByteArray> shifted = unitsOf(u"申山");
    QList<QByteArray> transposed = unitsOf(u"（）『』〔〕「」［］＜＞｛｝〈〉《》【】～＝→←⇒⇔");
    QList<QByteArray> smallMarks = unitsOf(u"。、");
};

// Built at the first call and kept, so the conversions run once rather than for each planned unit.
const Specials& specials()
{
    static const Specials s;
    return s;
}

} // namespace

bool isLeadByte(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(uint8_t b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

int16_t unitCode(const QByteArray& unit)
{
    if (unit.isEmpty())
        return 0;
    const auto lead = static_cast<uint8_t>(unit[0]);
    // 0x88 0x9F becomes 0x889F, which is -30561 as int16_t. A lead byte without its trail falls
    // through and counts as a single byte.
    if (isLeadByte(lead) && unit.size() >= 2)
        return static_cast<int16_t>(lead << 8 | static_cast<uint8_t>(unit[1]));
    return lead;
}

bool isKanjiClass(int16_t code)
{
    // The comparison is signed: 0x8140 (-32448) lies below the limit of -30561, while 0xE040
    // (-8128) and 0x41 (65) lie above it.
    return code >= static_cast<int16_t>(0x889F);
}

bool isAlphanumericClass(int16_t code)
{
    return code >= static_cast<int16_t>(0x824F) && code <= static_cast<int16_t>(0x829A);
}

Family familyFor(int16_t fontMode, int16_t code)
{
    switch (fontMode) {
    case 1:
        return Family::Mincho;
    case 2:
        return isKanjiClass(code) ? Family::Gothic : Family::Mincho;
    case 3:
        return isKanjiClass(code) ? Family::Mincho : Family::Gothic;
    case 4:
        return isAlphanumericClass(code) ? Family::Gothic : Family::Mincho;
    default:
        return Family::Gothic;
    }
}

UnitPlan planUnit(const QByteArray& unit, int16_t fontMode)
{
    const Specials& s = specials();
    UnitPlan plan;
    // Replaced first, so that the family and the tests below go by the stroke's code and not by
    // the long vowel's.
    plan.bytes = unit == s.longVowel ? s.verticalStroke : unit;
    plan.family = familyFor(fontMode, unitCode(plan.bytes));
    if (s.transposed.contains(plan.bytes)) {
        plan.transposed = true;
    } else if (s.smallMarks.contains(plan.bytes)) {
        // Ten dots right and ten up take a mark from the lower left of its cell to the upper
        // right, its place in vertical text.
        plan.dx = 10;
        plan.dy = -10;
    } else if (s.shifted.contains(plan.bytes) && (fontMode == 0 || fontMode == 2)) {
        plan.dx = 1;
    }
    return plan;
}

int sjisToJis(uint8_t lead, uint8_t trail)
{
    if (!isLeadByte(lead) || !isTrailByte(trail))
        return 0;
    // Lead bytes skip 0xA0..0xDF, so 0xE0 moves down to 0xA0, right after 0x9F. Each lead spans
    // two rows, and trails from 0x9F belong to the second: 0x88 0x9F gives row 0x2F + 1 = 0x30,
    // column 0x21, hence 0x3021.
    int s1 = lead >= 0xE0 ? lead - 0x40 : lead;
    int row = (s1 - 0x81) * 2 + 0x21;
    int col;
    if (trail >= 0x9F) {
        ++row;
        col = trail - 0x7E;
    } else {
        // Trail 0x7F does not exist, so the subtraction grows by one after it: 0x7E gives 0x5F and
        // 0x80 gives 0x60.
        col = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    // Rows 1-8 and 16-84 carry the standard's characters.
    const bool assigned = (row >= 0x21 && row <= 0x28) || (row >= 0x30 && row <= 0x74);
    return assigned ? row << 8 | col : 0;
}

} // namespace glyph
