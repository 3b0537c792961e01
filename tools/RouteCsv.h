// The tool's spreadsheet layouts and their conversion to and from the
// display's records: the stop table (one line per record), the fare-triangle
// route ([stops] then [fares]) and the announcement list.
#pragma once

#include "fare/FareFile.h"
#include "tools/CsvText.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace hy3 {

// A header line "name,ticket,<fare column numbers 1..150>", then one stop per
// line: name, ticket number, the values of the columns the header names.
// Empty cells read as 0; a route has 2..301 stops.
Parsed<std::vector<StopRecord>> readStopTable(RowSource& rows);

// The stop table of records, as readStopTable reads it back; trailing zero
// columns are left off, the header names at least the 24 shown columns.
QString writeStopTable(const std::vector<StopRecord>& records);

// "[stops]": a stop table whose ticket numbers are the fare sections and whose
// header may name extra columns above the sections (a step-sound column).
// "[fares]": row j holds the fares from sections 1..j to section j.
// Row r of the result holds in column k the fare between section k and the
// stop's section for every ticket issued at stops 1..r, and 0 for the others.
Parsed<std::vector<StopRecord>> readTriangleRoute(RowSource& rows);

struct TapeLine
{
    QString text;
    int16_t link = 0; // 1 steps the fare display with the entry
    int16_t flag = 0; // 1..3 chooses a pre-announcement sound
    bool operator==(const TapeLine&) const = default;
};

// Three fields a line: text, link (0 or 1), sound flag (0..3). The first line
// may be a header: three fields whose second and third are not numbers.
Parsed<std::vector<TapeLine>> readTapeSource(RowSource& rows);

// The announcement file the display reads: Shift-JIS, the text always quoted, CR LF.
QByteArray writeTapeFile(const std::vector<TapeLine>& lines);

// readTapeSource then writeTapeFile, one line at a time, so that a long list
// is never held as lines.
Parsed<QByteArray> tapeFileFrom(RowSource& rows);

// Checks an announcement list without keeping it; count gets its announcements.
std::optional<InputError> checkTapeSource(RowSource& rows, qsizetype& count);

enum class SourceKind
{
    StopTable, // build
    Triangle,  // triangle
    Tape,      // tape
};

// What the first line that is not blank suggests: a line [stops] starts a
// fare-table route, three fields ending in two numbers (or an announcement
// header, see readTapeSource) an announcement list, anything else a stop table.
SourceKind sourceKindOf(RowSource& rows);

// Why a stop name cannot go into a fare data file (a character code page 932
// cannot hold, a control character, more than 65535 bytes), or nullopt.
std::optional<QString> stopNameProblem(const QString& name);

// Why a text cannot be an announcement of the announcement file, or nullopt.
std::optional<QString> announcementProblem(const QString& text);

} // namespace hy3
