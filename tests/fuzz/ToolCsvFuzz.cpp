// Fuzz target for vanta-hy3's CSV sources: any bytes go through the stop-table,
// fare-table and announcement readers without crashing, every error has a place,
// and what a reader accepts writes a file that reads back to the same values.
#include "fare/FareFile.h"
#include "text/Sjis.h"
#include "tools/CsvText.h"
#include "tools/RouteCsv.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Line and column count from 1, so a 0 means that a reader lost track of where it was.
void checkError(const hy3::InputError& e)
{
    require(e.line >= 1 && e.column >= 1, "an error without a place");
    require(!e.what.isEmpty(), "an error without a text");
}

// Both route readers end here. A refusal only needs a place and a text; an accepted route is
// written as a fare file, loaded again and compared stop by stop.
void checkFareRoute(const hy3::Parsed<std::vector<StopRecord>>& parsed)
{
    if (parsed.error)
        return checkError(*parsed.error);
    const std::vector<StopRecord>& stops = parsed.value;
    require(stops.size() >= 2 && stops.size() <= static_cast<size_t>(kFareRows),
            "a route outside 2..301 stops");
    // Status and count are checked before the loop, because the loop uses one index for both
    // lists.
    const FareFileResult back = parseFareFile(writeFareFile(stops), 1);
    require(back.status == FareFileStatus::Ok && back.records.size() == stops.size(),
            "a written route does not load");
    for (size_t i = 0; i < stops.size(); ++i) {
        // The loaded name is raw Shift-JIS, so the source name is encoded before the two are
        // compared.
        require(back.rawNames[i] == sjis::fromUnicode(stops[i].StopName), "a name changed");
        require(back.records[i].SeiriNum == stops[i].SeiriNum &&
                    back.records[i].Fare == stops[i].Fare,
                "a number changed");
    }
}

// The same bytes take two ways to a file, once through a list of lines and once streamed, and both
// must give identical bytes. Each way gets its own reader, so neither starts where the other
// stopped.
void checkTape(QByteArrayView bytes)
{
    hy3::CsvReader rows(bytes);
    const auto lines = hy3::readTapeSource(rows);
    if (lines.error)
        return checkError(*lines.error);
    hy3::CsvReader again(bytes);
    const auto streamed = hy3::tapeFileFrom(again);
    const QByteArray file = hy3::writeTapeFile(lines.value);
    require(!streamed.error && streamed.value == file, "the two tape writers differ");

    // No text may break the file's lines or fields.
    hy3::CsvSplitter split(file);
    // The counter outlives the loop because the check after it needs the total.
    size_t n = 0;
    for (; split.next(); ++n) {
        // The bound has to be tested first: a text that broke a line in two would give more rows
        // than lines, and the index below would run past the end.
        require(n < lines.value.size() && split.size() == 3, "the tape file's lines are broken");
        const hy3::TapeLine& l = lines.value[n];
        require(split.field(0) == sjis::fromUnicode(l.text) &&
                    split.field(1) == QByteArray::number(l.link) &&
                    split.field(2) == QByteArray::number(l.flag),
                "a tape line reads back different");
    }
    // A split that stops early leaves n too small, which the checks inside the loop cannot notice.
    require(!split.error() && n == lines.value.size(), "the tape file lost lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromRawData does not copy, so these bytes may be used only while this call runs.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        hy3::CsvReader rows(bytes);
        checkFareRoute(hy3::readStopTable(rows));
    }
    {
        hy3::CsvReader rows(bytes);
        checkFareRoute(hy3::readTriangleRoute(rows));
    }
    checkTape(bytes);
    // A fresh reader starts at the first row again. The kind found is dropped; the call only must
    // not crash.
    hy3::CsvReader rows(bytes);
    (void)hy3::sourceKindOf(rows);
    return 0;
}
