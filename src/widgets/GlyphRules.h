// The rules that adapt a Shift-JIS character unit to the vertical strip before
// it is rasterised: the long-vowel replacement, offsets, transposed brackets
// and arrows, and the choice of Gothic or Mincho by FontMode.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace glyph {

enum class Family
{
    Gothic,
    Mincho
};

// How one unit is drawn into the 16 x 16 scratch.
struct UnitPlan
{
    QByteArray bytes; // after the long-vowel replacement
    int dx = 0;       // top-left of the character cell in the scratch
    int dy = 0;
    bool transposed = false;
    Family family = Family::Gothic;
};

bool isLeadByte(uint8_t b);
bool isTrailByte(uint8_t b);

// The code of the unit's first character read as a signed 16-bit number:
// double-byte characters are negative, single bytes 0..255; 0 when empty.
int16_t unitCode(const QByteArray& unit);

bool isKanjiClass(int16_t code);        // 0x889F and above, and every single byte
bool isAlphanumericClass(int16_t code); // full-width 0..9, A..Z, a..z (0x824F..0x829A)
Family familyFor(int16_t fontMode, int16_t code);

UnitPlan planUnit(const QByteArray& unit, int16_t fontMode);

// The JIS X 0208 code of a double-byte Shift-JIS character, or 0 when it lies
// outside the standard's assigned rows (NEC row 13, IBM extensions, user area).
int sjisToJis(uint8_t lead, uint8_t trail);

} // namespace glyph
