#include "tools/RouteCsv.h"

#include "text/Sjis.h"

#include <QList>
#include <algorithm>
#include <set>

namespace hy3 {

namespace {

template <typename T> Parsed<T> fail(const InputError& e)
{
    Parsed<T> p;
    p.error = e;
    return p;
}

InputError at(int line, int column, QString what)
{
    return InputError{line, column, std::move(what)};
}

QString describeChar(const QString& ch)
{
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
                  QStringLiteral("%1 \"%2\" is not a number").arg(what, field.text.trimmed()));
    // Name the value as written: parseDecimal caps huge ones.
    if (*v < -32768 || *v > 32767)
        return at(field.line, column,
                  QStringLiteral("%1 %2 is outside -32768..32767").arg(what, field.text.trimmed()));
    out = static_cast<int16_t>(*v);
    return std::nullopt;
}

// Text that ends up in a Shift-JIS file.
std::optional<InputError> checkShiftJis(const CsvField& field, int column, const QString& what)
{
    const QString bad = sjis::firstUnmappable(field.text);
    if (!bad.isNull())
        return at(field.line, column,
                  QStringLiteral("%1 \"%2\" holds %3, which Shift-JIS (code page 932) cannot "
                                 "hold")
                      .arg(what, field.text, describeChar(bad)));
    return std::nullopt;
}

struct StopBlock
{
    std::vector<StopRecord> stops;
    int headerLine = 0;
    std::vector<int> columns;      // fare column of each header field from the third
    std::vector<CsvField> tickets; // each stop's ticket cell, for later checks
};

using RowIt = std::vector<CsvRow>::const_iterator;

Parsed<StopBlock> readStopBlock(RowIt begin, RowIt end, int lineBefore)
{
    Parsed<StopBlock> result;
    StopBlock& block = result.value;

    RowIt it = std::find_if(begin, end, [](const CsvRow& r) { return !r.isBlank(); });
    if (it == end)
        return fail<StopBlock>(
            at(lineBefore + 1, 1, QStringLiteral("no header line and no stops")));

    // Header.
    const CsvRow& header = *it;
    block.headerLine = header.line;
    if (header.fields.size() < 2 || parseDecimal(header.fields[1].text))
        return fail<StopBlock>(at(header.line, 2,
                                  QStringLiteral("the first line must be the header: stop name, "
                                                 "ticket number, then fare column numbers "
                                                 "1..150")));
    std::set<int> seen;
    for (qsizetype c = 2; c < header.usedFields(); ++c) {
        const CsvField& f = header.fields[static_cast<size_t>(c)];
        const auto v = parseDecimal(f.text);
        const int column = static_cast<int>(c) + 1;
        if (!v || *v < 1 || *v > kFareColumns)
            return fail<StopBlock>(
                at(f.line, column,
                   QStringLiteral("header \"%1\" is not a fare column number 1..150").arg(f.text)));
        if (!seen.insert(static_cast<int>(*v)).second)
            return fail<StopBlock>(
                at(f.line, column, QStringLiteral("fare column %1 is named twice").arg(*v)));
        block.columns.push_back(static_cast<int>(*v));
    }

    // Stops.
    for (++it; it != end; ++it) {
        const CsvRow& row = *it;
        if (row.isBlank())
            continue;
        if (block.stops.size() == static_cast<size_t>(kFareRows))
            return fail<StopBlock>(at(row.line, 1, QStringLiteral("more than 301 stops")));

        StopRecord rec;
        const CsvField& name = row.fields[0];
        if (auto e = checkShiftJis(name, 1, QStringLiteral("stop name")))
            return fail<StopBlock>(*e);
        if (sjis::fromUnicode(name.text).size() > 0xFFFF)
            return fail<StopBlock>(
                at(name.line, 1, QStringLiteral("stop name is longer than 65535 bytes")));
        rec.StopName = name.text;

        if (row.fields.size() < 2 || row.fields[1].text.trimmed().isEmpty())
            return fail<StopBlock>(at(row.line, 2, QStringLiteral("ticket number is missing")));
        if (auto e = readInt16(row.fields[1], 2, QStringLiteral("ticket number"), rec.SeiriNum))
            return fail<StopBlock>(*e);
        block.tickets.push_back(row.fields[1]);

        for (size_t c = 2; c < row.fields.size(); ++c) {
            const CsvField& f = row.fields[c];
            if (f.text.trimmed().isEmpty())
                continue;
            const int column = static_cast<int>(c) + 1;
            if (c - 2 >= block.columns.size())
                return fail<StopBlock>(at(
                    f.line, column, QStringLiteral("value has no fare column in the header line")));
            const int k = block.columns[c - 2];
            int16_t v = 0;
            if (auto e = readInt16(f, column, QStringLiteral("fare column %1 value").arg(k), v))
                return fail<StopBlock>(*e);
            rec.Fare[static_cast<size_t>(k - 1)] = v;
        }
        block.stops.push_back(std::move(rec));
    }

    if (block.stops.size() < 2)
        return fail<StopBlock>(at(header.line, 1,
                                  QStringLiteral("%1 stop(s): a route needs at least 2, since "
                                                 "section 1 shows row 1 and needs a row after it")
                                      .arg(block.stops.size())));
    return result;
}

bool isMarker(const CsvRow& row, const char* name)
{
    return row.usedFields() == 1 &&
           row.fields[0].text.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

Parsed<std::vector<StopRecord>> readStopTable(const std::vector<CsvRow>& rows)
{
    auto block = readStopBlock(rows.begin(), rows.end(), 0);
    if (block.error)
        return fail<std::vector<StopRecord>>(*block.error);
    Parsed<std::vector<StopRecord>> result;
    result.value = std::move(block.value.stops);
    return result;
}

QString writeStopTable(const std::vector<StopRecord>& records)
{
    auto lastUsed = [](const StopRecord& r) {
        int k = kFareColumns;
        while (k > 0 && r.fare(k) == 0)
            --k;
        return k;
    };
    int width = 24;
    for (const StopRecord& r : records)
        width = std::max(width, lastUsed(r));

    QString out = QStringLiteral("StopName,SeiriNum");
    for (int k = 1; k <= width; ++k)
        out += u',' + QString::number(k);
    out += u'\n';
    for (const StopRecord& r : records) {
        out += quoteCsvField(r.StopName) + u',' + QString::number(r.SeiriNum);
        const int used = lastUsed(r);
        for (int k = 1; k <= used; ++k)
            out += u',' + QString::number(r.fare(k));
        out += u'\n';
    }
    return out;
}

Parsed<std::vector<StopRecord>> readTriangleRoute(const std::vector<CsvRow>& rows)
{
    using Result = Parsed<std::vector<StopRecord>>;
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const CsvRow& r) { return !r.isBlank(); });
    if (first == rows.end() || !isMarker(*first, "[stops]"))
        return fail<std::vector<StopRecord>>(
            at(first == rows.end() ? 1 : first->line, 1,
               QStringLiteral("a fare-table file starts with a line [stops]")));
    const auto faresMarker =
        std::find_if(first + 1, rows.end(), [](const CsvRow& r) { return isMarker(r, "[fares]"); });
    if (faresMarker == rows.end())
        return fail<std::vector<StopRecord>>(
            at(first->line, 1, QStringLiteral("the [stops] block has no [fares] block after it")));

    auto parsedBlock = readStopBlock(first + 1, faresMarker, first->line);
    if (parsedBlock.error)
        return fail<std::vector<StopRecord>>(*parsedBlock.error);
    StopBlock& block = parsedBlock.value;

    // The triangle: row j holds j fares, from sections 1..j.
    std::vector<std::vector<int16_t>> triangle;
    for (auto it = faresMarker + 1; it != rows.end(); ++it) {
        const CsvRow& row = *it;
        if (row.isBlank())
            continue;
        const int j = static_cast<int>(triangle.size()) + 1;
        if (j > kFareColumns)
            return fail<std::vector<StopRecord>>(
                at(row.line, 1, QStringLiteral("more than 150 fare sections")));
        const qsizetype used = row.usedFields();
        if (used != j)
            return fail<std::vector<StopRecord>>(
                at(row.line, static_cast<int>(std::min<qsizetype>(used, j)) + 1,
                   QStringLiteral("the fare triangle is not square: row %1 holds %2 fare(s), it "
                                  "needs %1 (from sections 1..%1)")
                       .arg(j)
                       .arg(used)));
        std::vector<int16_t> fares(static_cast<size_t>(j));
        for (int i = 1; i <= j; ++i) {
            const CsvField& f = row.fields[static_cast<size_t>(i - 1)];
            if (f.text.trimmed().isEmpty())
                return fail<std::vector<StopRecord>>(
                    at(f.line, i,
                       QStringLiteral("hole in the fare triangle: no fare from section %1 to %2")
                           .arg(i)
                           .arg(j)));
            if (auto e = readInt16(f, i, QStringLiteral("fare"), fares[static_cast<size_t>(i - 1)]))
                return fail<std::vector<StopRecord>>(*e);
        }
        triangle.push_back(std::move(fares));
    }
    const int sections = static_cast<int>(triangle.size());
    if (sections == 0)
        return fail<std::vector<StopRecord>>(
            at(faresMarker->line, 1, QStringLiteral("the [fares] block is empty")));

    for (size_t c = 0; c < block.columns.size(); ++c) {
        if (block.columns[c] <= sections)
            return fail<std::vector<StopRecord>>(
                at(block.headerLine, static_cast<int>(c) + 3,
                   QStringLiteral("fare column %1 is filled from the fare triangle (sections "
                                  "1..%2); extra columns must lie above %2")
                       .arg(block.columns[c])
                       .arg(sections)));
    }

    // Between two sections, whichever comes first along the triangle.
    auto fareBetween = [&](int a, int b) {
        const int hi = std::max(a, b);
        const int lo = std::min(a, b);
        return triangle[static_cast<size_t>(hi - 1)][static_cast<size_t>(lo - 1)];
    };

    std::vector<bool> issued(static_cast<size_t>(sections) + 1, false);
    for (size_t r = 0; r < block.stops.size(); ++r) {
        StopRecord& stop = block.stops[r];
        const int section = stop.SeiriNum;
        if (section < 1 || section > sections)
            return fail<std::vector<StopRecord>>(
                at(block.tickets[r].line, 2,
                   QStringLiteral("ticket number %1 has no row in the fare triangle (sections "
                                  "1..%2)")
                       .arg(section)
                       .arg(sections)));
        issued[static_cast<size_t>(section)] = true;
        for (int k = 1; k <= sections; ++k)
            stop.Fare[static_cast<size_t>(k - 1)] =
                issued[static_cast<size_t>(k)] ? fareBetween(k, section) : int16_t{0};
    }

    Result result;
    result.value = std::move(block.stops);
    return result;
}

Parsed<std::vector<TapeLine>> readTapeSource(const std::vector<CsvRow>& rows)
{
    Parsed<std::vector<TapeLine>> result;
    for (const CsvRow& row : rows) {
        if (row.isBlank())
            continue;
        const qsizetype used = row.usedFields();
        if (used != 3)
            return fail<std::vector<TapeLine>>(
                at(row.line, static_cast<int>(std::min<qsizetype>(used, 3)) + 1,
                   QStringLiteral("an announcement line holds three fields: text, link (1 or "
                                  "0), sound flag (1..3 or 0); this one holds %1")
                       .arg(used)));
        TapeLine line;
        const CsvField& text = row.fields[0];
        if (auto e = checkShiftJis(text, 1, QStringLiteral("announcement")))
            return fail<std::vector<TapeLine>>(*e);
        // The display's reader ends a quoted text at the next quote and a line at a break.
        if (text.text.contains(u'"') || text.text.contains(u'\n') || text.text.contains(u'\r'))
            return fail<std::vector<TapeLine>>(
                at(text.line, 1,
                   QStringLiteral("an announcement cannot hold a double quote or a line break")));
        line.text = text.text;
        if (auto e = readInt16(row.fields[1], 2, QStringLiteral("link"), line.link))
            return fail<std::vector<TapeLine>>(*e);
        if (auto e = readInt16(row.fields[2], 3, QStringLiteral("sound flag"), line.flag))
            return fail<std::vector<TapeLine>>(*e);
        result.value.push_back(std::move(line));
    }
    if (result.value.empty())
        return fail<std::vector<TapeLine>>(at(1, 1, QStringLiteral("no announcements")));
    return result;
}

QByteArray writeTapeFile(const std::vector<TapeLine>& lines)
{
    QByteArray out;
    for (const TapeLine& l : lines) {
        out += '"' + sjis::fromUnicode(l.text) + '"';
        out += ',' + QByteArray::number(l.link) + ',' + QByteArray::number(l.flag) + "\r\n";
    }
    return out;
}

} // namespace hy3
