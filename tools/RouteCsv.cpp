/*
 * Parses the CSV sources of stop tables, fare-triangle routes and announcements, and writes stop
 * tables and announcement files. The readers pull rows one by one from a RowSource and stop at the
 * first bad cell, returning an InputError with its line and column. next() returning false can
 * mean the end or a failure, so they ask rows.error() after their loops, before they judge what is
 * absent. Both stop formats share readStopBlock, and the announcement functions share
 * readTapeLines, which hands each accepted line to a callback.
 */
#include "tools/RouteCsv.h"
#include "tools/ToolText.h"

#include <utility>

#include "text/Sjis.h"

#include <QList>
#include <algorithm>
#include <set>
#include <utility>

namespace hy3 {

namespace {

// Builds a result that holds the error and a default value, so nothing parsed before the error
// reaches the caller.
template <typename T> Parsed<T> fail(const InputError& e)
{
    Parsed<T> p;
    p.error = e;
    return p;
}

// Columns count from 1, as in a spreadsheet, while the field indexes in this code count from 0;
// hence the "+ 1" at many calls.
InputError at(int line, int column, QString what)
{
    return InputError{line, column, std::move(what)};
}

QString describeChar(const QString& ch)
{
    // toUcs4 joins a surrogate pair into one code point, so a character beyond U+FFFF is shown
    // whole. Shorter values are padded to four digits: "é" gives 'é' (U+00E9).
    return QStringLiteral("'%1' (U+%2)")
        .arg(ch)
        .arg(QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'));
}

// A 16-bit cell, or the error that names it. Empty text is left to the caller.
std::optional<InputError> readInt16(const CsvField& field, int column, const QString& what,
                                    int16_t& out)
{
    const auto v = parseDecimal(field.text);
    if (!v)
        return at(field.line, column,
                  ToolText::tr("%1 \"%2\" is not a number").arg(what, field.text.trimmed()));
    // Name the value as written: parseDecimal caps huge ones.
    if (*v < -32768 || *v > 32767)
        return at(field.line, column,
                  ToolText::tr("%1 %2 is outside -32768..32767").arg(what, field.text.trimmed()));
    // out is written on success alone; after an error it keeps its former value.
    out = static_cast<int16_t>(*v);
    return std::nullopt;
}

// The text and where it was read, for messages.
QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Text that ends up in a Shift-JIS file.
// encoded is sjis::fromUnicode(text).
std::optional<QString> shiftJisProblem(const QString& text, const QByteArray& encoded,
                                       const QString& what)
{
    // Every character the code page lacks became a '?': only then look for which one,
    // since that looks at one character at a time.
    if (encoded.count('?') == text.count(u'?'))
        return std::nullopt;
    // Counting bytes works because 0x3F, the "?", is never the second byte of a Shift-JIS
    // character. A "?" that the text itself holds is in both counts: "A?" gives 1 and 1 and
    // passes, while "?" beside one unmappable character gives 2 against 1 and is looked into.
    const QString bad = sjis::firstUnmappable(text);
    if (bad.isNull())
        return std::nullopt;
    return ToolText::tr("%1 %2 holds %3, which Shift-JIS (code page 932) cannot hold")
        .arg(what, quoted(text), describeChar(bad));
}

std::optional<QString> controlProblem(const QString& text, const QString& what)
{
    // Only the first control character is reported, in escaped form so that it can be seen in the
    // message.
    const qsizetype at = firstControl(text);
    if (at < 0)
        return std::nullopt;
    return ToolText::tr("%1 %2 holds the control character %3, which the display cannot show")
        .arg(what, quoted(text), escapeControls(text.mid(at, 1)));
}

// The rows of one stop list as read, with the positions that later checks need for their messages.
// stops and tickets grow together, so tickets[r] is the cell of stops[r].
struct StopBlock
{
    std::vector<StopRecord> stops;
    int headerLine = 0;
    int endLine = 0;               // line of the end marker; 0 when the rows ran out
    std::vector<int> columns;      // fare column of each header field from the third
    std::vector<CsvField> tickets; // each stop's ticket cell, for later checks
};

bool isMarker(const CsvRow& row, const char* name)
{
    // The marker must be the one used field of its row; letter case and surrounding spaces do not
    // matter. A row such as "[fares],1" is therefore read as data.
    return row.usedFields() == 1 &&
           row.fields[0].text.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::optional<InputError> readHeader(const CsvRow& header, StopBlock& block)
{
    block.headerLine = header.line;
    // A number in the second field shows that the first row is already a stop, with its ticket
    // number where the title belongs. Accepting it would silently lose that stop.
    if (header.fields.size() < 2 || parseDecimal(header.fields[1].text))
        return at(header.line, 2,
                  ToolText::tr("the first line must be the header: stop name, ticket number, "
                               "then fare column numbers 1..150"));
    // The columns may come in any order and with gaps, but naming one twice would let the later
    // cell overwrite the earlier.
    std::set<int> seen;
    for (qsizetype c = 2; c < header.usedFields(); ++c) {
        const CsvField& f = header.fields[static_cast<size_t>(c)];
        const auto v = parseDecimal(f.text);
        const int column = static_cast<int>(c) + 1;
        if (!v || *v < 1 || *v > kFareColumns)
            return at(
                f.line, column,
                ToolText::tr("header %1 is not a fare column number 1..150").arg(quoted(f.text)));
        if (!seen.insert(static_cast<int>(*v)).second)
            return at(f.line, column, ToolText::tr("fare column %1 is named twice").arg(*v));
        // Adds columns in header order, so the field at index c of a stop row belongs to columns[c
        // - 2].
        block.columns.push_back(static_cast<int>(*v));
    }
    return std::nullopt;
}

std::optional<InputError> readStop(const CsvRow& row, StopBlock& block)
{
    // Checked before the row is parsed, so a row over the limit is refused whatever it holds.
    if (block.stops.size() == static_cast<size_t>(kFareRows))
        return at(row.line, 1, ToolText::tr("more than 301 stops"));

    StopRecord rec;
    const CsvField& name = row.fields[0];
    if (auto problem = stopNameProblem(name.text))
        return at(name.line, 1, *problem);
    rec.StopName = name.text;

    if (row.fields.size() < 2 || row.fields[1].text.trimmed().isEmpty())
        return at(row.line, 2, ToolText::tr("ticket number is missing"));
    if (auto e = readInt16(row.fields[1], 2, ToolText::tr("ticket number"), rec.SeiriNum))
        return e;
    block.tickets.push_back(row.fields[1]);

    // Goes through all fields of the row, not just as many as the header has, so that a value to
    // the right of the last named column is refused instead of dropped.
    for (size_t c = 2; c < row.fields.size(); ++c) {
        const CsvField& f = row.fields[c];
        // An empty cell is not an error; the fare keeps the value it has in a new StopRecord.
        if (f.text.trimmed().isEmpty())
            continue;
        const int column = static_cast<int>(c) + 1;
        if (c - 2 >= block.columns.size())
            return at(f.line, column, ToolText::tr("value has no fare column in the header line"));
        // The header decides where the value goes. With the header "name,ticket,5,3", the third
        // field of a row lands in Fare[4] and the fourth in Fare[2].
        const int k = block.columns[c - 2];
        int16_t v = 0;
        if (auto e = readInt16(f, column, ToolText::tr("fare column %1 value").arg(k), v))
            return e;
        rec.Fare[static_cast<size_t>(k - 1)] = v;
    }
    block.stops.push_back(std::move(rec));
    return std::nullopt;
}

// A header line then stops, up to the end of rows or, with endMarker, up to a
// line holding only the marker; missingMarker is the error when it never comes.
Parsed<StopBlock> readStopBlock(RowSource& rows, const char* endMarker, int lineBefore,
                                const std::optional<InputError>& missingMarker = std::nullopt)
{
    Parsed<StopBlock> result;
    StopBlock& block = result.value;
    bool haveHeader = false;
    CsvRow row;
    while (rows.next(row)) {
        if (row.isBlank())
            continue;
        // Tested before the header and stop readers, which would otherwise take the marker for a
        // row of their own. The marker row is consumed, so the caller's next row is the one after
        // it.
        if (endMarker && isMarker(row, endMarker)) {
            block.endLine = row.line;
            break;
        }
        auto e = haveHeader ? readStop(row, block) : readHeader(row, block);
        if (e)
            return fail<StopBlock>(*e);
        haveHeader = true;
    }
    // Asked before the checks below, so that a failed read is not reported as a missing marker or
    // as too few stops.
    if (auto e = rows.error())
        return fail<StopBlock>(*e);
    if (endMarker && block.endLine == 0 && missingMarker)
        return fail<StopBlock>(*missingMarker);
    if (!haveHeader)
        return fail<StopBlock>(at(lineBefore + 1, 1, ToolText::tr("no header line and no stops")));
    if (block.stops.size() < 2)
        return fail<StopBlock>(at(block.headerLine, 1,
                                  ToolText::tr("%1 stop(s): a route needs at least 2, since "
                                               "section 1 shows row 1 and needs a row after it")
                                      .arg(block.stops.size())));
    return result;
}

} // namespace

std::optional<QString> stopNameProblem(const QString& name)
{
    const QString what = ToolText::tr("stop name");
    const QByteArray encoded = sjis::fromUnicode(name);
    if (auto problem = shiftJisProblem(name, encoded, what))
        return problem;
    if (auto problem = controlProblem(name, what))
        return problem;
    // The limit counts encoded bytes, not characters: 40000 kanji of two bytes each make 80000
    // bytes and are refused.
    if (encoded.size() > 0xFFFF)
        return ToolText::tr("stop name is longer than 65535 bytes");
    return std::nullopt;
}

// Announcements have the stop name's character rules plus a ban on quotes and line breaks.
// appendTapeLine relies on that ban, since it puts the text between quotes without escaping it.
std::optional<QString> announcementProblem(const QString& text)
{
    if (auto problem = shiftJisProblem(text, sjis::fromUnicode(text), ToolText::tr("announcement")))
        return problem;
    // The display's reader ends a quoted text at the next quote and a line at a break.
    if (text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return ToolText::tr("an announcement cannot hold a double quote or a line break");
    return controlProblem(text, ToolText::tr("announcement"));
}

Parsed<std::vector<StopRecord>> readStopTable(RowSource& rows)
{
    // With a null end marker the block runs to the end of the rows.
    auto block = readStopBlock(rows, nullptr, 0);
    if (block.error)
        return fail<std::vector<StopRecord>>(*block.error);
    Parsed<std::vector<StopRecord>> result;
    result.value = std::move(block.value.stops);
    return result;
}

QString writeStopTable(const std::vector<StopRecord>& records)
{
    // Finds the highest fare column that is not zero, or 0 when all are. Zeros between fares are
    // kept: 180, 0, 210 followed by zeros gives 3.
    auto lastUsed = [](const StopRecord& r) {
        int k = kFareColumns;
        while (k > 0 && r.fare(k) == 0)
            --k;
        return k;
    };
    // The header names at least columns 1 to 24, and more when some stop has a fare further right;
    // a last fare in column 30 makes it 30.
    int width = 24;
    for (const StopRecord& r : records)
        width = std::max(width, lastUsed(r));

    QString out = QStringLiteral("停留所名,整理券番号");
    for (int k = 1; k <= width; ++k)
        out += u',' + QString::number(k);
    out += u'\n';
    for (const StopRecord& r : records) {
        out += quoteCsvField(r.StopName) + u',' + QString::number(r.SeiriNum);
        // Zeros at the end are not written, so rows may be shorter than the header. readStop
        // accepts such rows.
        const int used = lastUsed(r);
        for (int k = 1; k <= used; ++k)
            out += u',' + QString::number(r.fare(k));
        out += u'\n';
    }
    return out;
}

Parsed<std::vector<StopRecord>> readTriangleRoute(RowSource& rows)
{
    using Result = Parsed<std::vector<StopRecord>>;
    CsvRow row;
    bool found = false;
    // found is tested first, so no further row is pulled once one is found, and row still holds it
    // for the marker test.
    while (!found && rows.next(row))
        found = !row.isBlank();
    if (auto e = rows.error())
        return fail<std::vector<StopRecord>>(*e);
    if (!found || !isMarker(row, "[stops]"))
        return fail<std::vector<StopRecord>>(at(
            found ? row.line : 1, 1, ToolText::tr("a fare-table file starts with a line [stops]")));
    const int stopsLine = row.line;

    auto parsedBlock = readStopBlock(
        rows, "[fares]", stopsLine,
        at(stopsLine, 1, ToolText::tr("the [stops] block has no [fares] block after it")));
    if (parsedBlock.error)
        return fail<std::vector<StopRecord>>(*parsedBlock.error);
    StopBlock& block = parsedBlock.value;

    // The triangle: row j holds j fares, from sections 1..j.
    std::vector<std::vector<int16_t>> triangle;
    while (rows.next(row)) {
        if (row.isBlank())
            continue;
        // The next row's number follows from the rows already stored, so blank lines between fares
        // do not count.
        const int j = static_cast<int>(triangle.size()) + 1;
        if (j > kFareColumns)
            return fail<std::vector<StopRecord>>(
                at(row.line, 1, ToolText::tr("more than 150 fare sections")));
        const qsizetype used = row.usedFields();
        // The column reported is the first missing or first surplus cell: row 3 with 2 fares
        // points at column 3, and with 5 fares at column 4.
        if (used != j)
            return fail<std::vector<StopRecord>>(
                at(row.line, static_cast<int>(std::min<qsizetype>(used, j)) + 1,
                   ToolText::tr("the fare triangle is not square: row %1 holds %2 fare(s), it "
                                "needs %1 (from sections 1..%1)")
                       .arg(j)
                       .arg(used)));
        std::vector<int16_t> fares(static_cast<size_t>(j));
        for (int i = 1; i <= j; ++i) {
            const CsvField& f = row.fields[static_cast<size_t>(i - 1)];
            // The count above can be right with an empty cell among the fares, so each cell is
            // checked as well.
            if (f.text.trimmed().isEmpty())
                return fail<std::vector<StopRecord>>(
                    at(f.line, i,
                       ToolText::tr("hole in the fare triangle: no fare from section %1 to %2")
                           .arg(i)
                           .arg(j)));
            if (auto e = readInt16(f, i, ToolText::tr("fare"), fares[static_cast<size_t>(i - 1)]))
                return fail<std::vector<StopRecord>>(*e);
        }
        triangle.push_back(std::move(fares));
    }
    if (auto e = rows.error())
        return fail<std::vector<StopRecord>>(*e);
    const int sections = static_cast<int>(triangle.size());
    if (sections == 0)
        return fail<std::vector<StopRecord>>(
            at(block.endLine, 1, ToolText::tr("the [fares] block is empty")));

    // Columns up to the number of sections are overwritten from the triangle further down, so
    // values typed there would be lost. With 12 sections a header column 10 is refused and 13 is
    // accepted; accepted ones keep the values that readStop stored.
    for (size_t c = 0; c < block.columns.size(); ++c) {
        if (block.columns[c] <= sections)
            return fail<std::vector<StopRecord>>(
                at(block.headerLine, static_cast<int>(c) + 3,
                   ToolText::tr("fare column %1 is filled from the fare triangle (sections "
                                "1..%2); extra columns must lie above %2")
                       .arg(block.columns[c])
                       .arg(sections)));
    }

    // Between two sections, whichever comes first along the triangle.
    auto fareBetween = [&](int a, int b) {
        // Fares are stored for one direction, the higher section's row and the lower section's
        // column, so the pair is sorted first. Sections 2 and 5, in either order, read
        // triangle[4][1].
        const int hi = std::max(a, b);
        const int lo = std::min(a, b);
        return triangle[static_cast<size_t>(hi - 1)][static_cast<size_t>(lo - 1)];
    };

    // Marks the sections whose ticket number has appeared so far along the route. It has one
    // element more than there are sections, so that section numbers index it directly.
    std::vector<bool> issued(static_cast<size_t>(sections) + 1, false);
    for (size_t r = 0; r < block.stops.size(); ++r) {
        StopRecord& stop = block.stops[r];
        const int section = stop.SeiriNum;
        // Must come before issued and fareBetween use the number as an index. The saved ticket
        // cell supplies the line for the message.
        if (section < 1 || section > sections)
            return fail<std::vector<StopRecord>>(
                at(block.tickets[r].line, 2,
                   ToolText::tr("ticket number %1 has no row in the fare triangle (sections "
                                "1..%2)")
                       .arg(section)
                       .arg(sections)));
        // Set before the columns are filled, so a stop's own section counts as issued there. With
        // 3 sections and tickets 1, 2, 3, the second stop gets triangle[1][0] in column 1,
        // triangle[1][1] in column 2 and 0 in column 3, which no stop has issued yet. This makes
        // the order of the stops matter.
        issued[static_cast<size_t>(section)] = true;
        for (int k = 1; k <= sections; ++k)
            stop.Fare[static_cast<size_t>(k - 1)] =
                issued[static_cast<size_t>(k)] ? fareBetween(k, section) : int16_t{0};
    }

    Result result;
    result.value = std::move(block.stops);
    return result;
}

namespace {

// Fills line field by field, so after an error it may hold a mixture of this row and the one
// before; readTapeLines does not pass it on then.
std::optional<InputError> readTapeLine(const CsvRow& row, TapeLine& line)
{
    const qsizetype used = row.usedFields();
    if (used != 3)
        return at(row.line, static_cast<int>(std::min<qsizetype>(used, 3)) + 1,
                  ToolText::tr("an announcement line holds three fields: text, link (1 or 0), "
                               "sound flag (1..3 or 0); this one holds %1")
                      .arg(used));
    const CsvField& text = row.fields[0];
    if (auto problem = announcementProblem(text.text))
        return at(text.line, 1, *problem);
    line.text = text.text;
    if (auto e = readInt16(row.fields[1], 2, ToolText::tr("link"), line.link))
        return e;
    if (line.link != 0 && line.link != 1)
        return at(row.fields[1].line, 2,
                  ToolText::tr("link %1 is neither 1 (step the display) nor 0").arg(line.link));
    if (auto e = readInt16(row.fields[2], 3, ToolText::tr("sound flag"), line.flag))
        return e;
    if (line.flag < 0 || line.flag > 3)
        return at(row.fields[2].line, 3,
                  ToolText::tr("sound flag %1 is outside 0..3").arg(line.flag));
    return std::nullopt;
}

void appendTapeLine(QByteArray& out, const TapeLine& l)
{
    // The text must already have passed announcementProblem. A text "A" with link 1 and flag 0
    // becomes "A",1,0 and a CR LF, whatever the platform.
    out += '"' + sjis::fromUnicode(l.text) + '"';
    out += ',' + QByteArray::number(l.link) + ',' + QByteArray::number(l.flag) + "\r\n";
}

// A spreadsheet's column titles above the announcements ("text,link,sound",
// "アナウンス,連動,効果音"): three fields of which neither the second nor the
// third is a number. An announcement's own line has numbers there.
bool isTapeHeader(const CsvRow& row)
{
    return row.usedFields() == 3 && !parseDecimal(row.fields[1].text) &&
           !parseDecimal(row.fields[2].text);
}

// Reads every announcement line, handing each to take.
template <typename Take> std::optional<InputError> readTapeLines(RowSource& rows, Take take)
{
    CsvRow row;
    TapeLine line;
    bool any = false;
    bool first = true;
    while (rows.next(row)) {
        if (row.isBlank())
            continue;
        // The exchange runs for each row that is not blank, so just the first of them can be
        // skipped as titles. A later row with words in the number fields goes to readTapeLine and
        // is an error.
        if (std::exchange(first, false) && isTapeHeader(row))
            continue;
        if (auto e = readTapeLine(row, line))
            return e;
        // Lines reach take before the rest of the source is known to be good, so a caller that
        // stores them must discard them on error.
        take(line);
        any = true;
    }
    if (auto e = rows.error())
        return e;
    // A source with nothing but titles or blank lines is an error too.
    if (!any)
        return at(1, 1, ToolText::tr("no announcements"));
    return std::nullopt;
}

} // namespace

Parsed<std::vector<TapeLine>> readTapeSource(RowSource& rows)
{
    Parsed<std::vector<TapeLine>> result;
    result.error = readTapeLines(rows, [&](const TapeLine& l) { result.value.push_back(l); });
    if (result.error)
        result.value.clear();
    return result;
}

// Writes the lines without checking them; they must meet the rules of readTapeLine, as those from
// readTapeSource do.
QByteArray writeTapeFile(const std::vector<TapeLine>& lines)
{
    QByteArray out;
    for (const TapeLine& l : lines)
        appendTapeLine(out, l);
    return out;
}

std::optional<InputError> checkTapeSource(RowSource& rows, qsizetype& count)
{
    // After an error, count holds the number of announcements accepted before it.
    count = 0;
    return readTapeLines(rows, [&](const TapeLine&) { ++count; });
}

// Judges by the first row that is not blank and consumes the rows up to it, so the parsing
// afterwards needs a source that starts from the top again.
SourceKind sourceKindOf(RowSource& rows)
{
    CsvRow row;
    while (rows.next(row)) {
        if (row.isBlank())
            continue;
        if (isMarker(row, "[stops]"))
            return SourceKind::Triangle;
        // Both number fields must agree, either both words or both numbers. A stop table's header
        // "stop,ticket,1" also has three fields, but mixes a word and a number, and so falls
        // through to StopTable.
        if (isTapeHeader(row) || (row.usedFields() == 3 && parseDecimal(row.fields[1].text) &&
                                  parseDecimal(row.fields[2].text)))
            return SourceKind::Tape;
        return SourceKind::StopTable;
    }
    // An empty source counts as a stop table, whose reader then reports the missing header.
    return SourceKind::StopTable;
}

Parsed<QByteArray> tapeFileFrom(RowSource& rows)
{
    Parsed<QByteArray> result;
    // Encodes each line as it is read instead of collecting TapeLines first; a late error empties
    // the bytes built so far.
    result.error = readTapeLines(rows, [&](const TapeLine& l) { appendTapeLine(result.value, l); });
    if (result.error)
        result.value.clear();
    return result;
}

} // namespace hy3
