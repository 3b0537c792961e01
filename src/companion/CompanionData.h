// Pure conversions behind the companion dialogs: Win32-style filter pairs to
// Qt name filters, the SYSTEMTIME record, 0x00BBGGRR colours and the custom
// colour table, and the OS name.
#pragma once

#include "companion/Companion.h"
#include "core/Colour.h"

#include <QDate>
#include <QStringList>

namespace companion {

// "Text files\0*.txt;*.csv\0\0" -> {"Text files (*.txt *.csv)"}. A description
// that already ends with its patterns in brackets keeps them there, separated
// by spaces. A pair without a pattern, and anything after the double NUL, is
// ignored.
QStringList nameFiltersFromPairs(const QByteArray& filter);

// Year, month, day of week (0 = Sunday) and day; the time fields stay zero.
SystemTimeRecord packSystemTime(const QDate& date);
// The date of a record; invalid when the fields do not make a date.
QDate unpackSystemTime(const SystemTimeRecord& record);

inline constexpr int qtCustomColorCount = 16;
using QtCustomColors = std::array<uint32_t, qtCustomColorCount>;

// The first 16 table entries as Qt colours.
QtCustomColors qtCustomColors(const CustomColorTable& table);
// Writes the 16 Qt colours back; the 17th entry, which Qt cannot show, is kept.
void storeQtCustomColors(CustomColorTable& table, const QtCustomColors& colours);

// The running system's name, e.g. "Debian GNU/Linux 12 (bookworm)".
QString osName();

} // namespace companion
