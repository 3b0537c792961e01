// The bytes of the settings file: OptionInfo's fields in catalogue order, then
// CtrlDataInfo, FormInfo, the 17 custom colours, the cell count and the 24
// DegitInfo entries, back to back with no alignment. Integers are
// little-endian; a text is a 16-bit byte count followed by its Shift-JIS bytes.
// Decoding works on bytes in memory, so a file is read whole before anything
// of it is applied.
#pragma once

#include "core/Errors.h"
#include "settings/OptionRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace settingscodec {

namespace detail {
// Bytes of a field; for a text, of its length field alone.
constexpr int optionWidth(OptionKind kind)
{
    return kind == OptionKind::Colour ? 4 : 2;
}
constexpr int textFields()
{
    int n = 0;
    for (const OptionTraits& t : kOptionTraits)
        n += t.kind == OptionKind::Text ? 1 : 0;
    return n;
}
constexpr qsizetype optionBytesWithEmptyTexts()
{
    qsizetype n = 0;
    for (const OptionTraits& t : kOptionTraits)
        n += optionWidth(t.kind);
    return n;
}
} // namespace detail

inline constexpr int kTextFields = detail::textFields();
// The most bytes a text of the file holds; decoded, never more characters.
inline constexpr int kMaxTextBytes = 0xFFFF;
// CtrlDataInfo 22, FormInfo 8, CustomColors 68, the cell count 2, DegitInfo 144.
inline constexpr qsizetype kTailBytes = 22 + 8 + 4 * kCustomColorCount + 2 + 6 * kDegitCount;
// A file whose texts are all empty.
inline constexpr qsizetype kShortestFile = detail::optionBytesWithEmptyTexts() + kTailBytes;
inline constexpr qsizetype kLongestFile = kShortestFile + qsizetype{kTextFields} * kMaxTextBytes;
// The cell count is always written as this and never used on reading.
inline constexpr int16_t kWrittenDegitCount = kDegitCount;

struct Decoded
{
    // InputPastEnd (62) when the bytes end before the layout does; the records
    // are then those of a file never read.
    std::optional<AppError> error;
    SettingsRecords records;
    int16_t storedDegitCount = 0;
    qsizetype length = 0; // bytes the layout took; bytes after it are not read
    // Every text decoded without replacement and the cell count was 24, so
    // encoding the records gives back bytes [0, length) exactly.
    bool lossless = false;
};

Decoded decode(QByteArrayView bytes);

// Throws AppError(6) when a text's Shift-JIS form is longer than 65535 bytes.
QByteArray encode(const SettingsRecords& records);

} // namespace settingscodec
