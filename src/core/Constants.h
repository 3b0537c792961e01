// Numbers and names of the display that several folders share: the fare
// cells, the fare table's size, the scroll sliders, the sound slots and the
// screen faces. One place, so they cannot drift apart.
#pragma once

#include <QString>
#include <cstdint>

namespace panel {
// Fare cells Degit(1)..Degit(kFareCells); Degit(0) is the hidden spare cell.
inline constexpr int kFareCells = 24;
// Cells and labels including the spare at index 0.
inline constexpr int kCellSlots = kFareCells + 1;
} // namespace panel

// The fare table: rows 1..kRows, fares Fare(1)..Fare(kColumns).
namespace faretable {
inline constexpr int kRows = 301;
inline constexpr int kColumns = 150;
// SectionNo runs 1..kMaxSection.
inline constexpr int kMaxSection = kRows - 1;
} // namespace faretable

// The Japanese screen faces the windows ask for; main() maps each onto an
// installed face.
namespace screenface {
inline QString gothic()
{
    return QStringLiteral("ＭＳ ゴシック");
}
inline QString mincho()
{
    return QStringLiteral("ＭＳ 明朝");
}
inline QString pGothic()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}
inline QString pMincho()
{
    return QStringLiteral("ＭＳ Ｐ明朝");
}
} // namespace screenface

// The operation panel's two scroll sliders HScroll1(0) and HScroll1(1).
namespace slider {
enum Index : int
{
    Speed = 0, // "ｽｸﾛｰﾙ速度"
    Wait = 1,  // "ｽｸﾛｰﾙ間隔", milliseconds
};
inline constexpr int kCount = 2;

struct Range
{
    int16_t minimum;
    int16_t maximum;
    int16_t initial;
};
inline constexpr Range kRanges[kCount] = {
    {1, 2000, 1}, // Speed
    {0, 3000, 0}, // Wait
};
constexpr Range range(int index)
{
    return kRanges[index];
}
} // namespace slider

// The four sound channels "S1".."S4" and who plays on which.
enum class SoundSlot : int
{
    S1 = 0, // route setting, keys and digit lists
    S2 = 1, // the step sound
    S3 = 2, // tape forward's pre-announcement
    S4 = 3,
};
inline constexpr int kSoundSlots = 4;

// "S1".."S4".
inline QString soundSlotName(SoundSlot slot)
{
    return QStringLiteral("S%1").arg(static_cast<int>(slot) + 1);
}
