/*
 * Runs the command-line tool: it turns an argument list into an exit code, messages and the bytes
 * for standard output. runCommand has runUnescaped choose the command and then escapes the
 * messages; finishCommand writes the result to two descriptors and settles the exit code. build,
 * triangle and tape share convert, which parses a whole source before it writes, while gtfs reads
 * a feed into a catalogue and writes a set of files for each trip pattern. Refusals travel as
 * CommandResult values, and std::bad_alloc is caught around dump, check, gtfs and the three
 * converters. The one piece of shared state is the progress callback.
 */
#include "tools/Hy3Tool.h"

#include "companion/TicketPlugin.h"
#include "fare/FareFile.h"
#include "reading/ReadingDictionary.h"
#include "text/Sjis.h"
#include "tools/GtfsImport.h"
#include "tools/GtfsReadings.h"
#include "tools/ReadingTool.h"
#include "tools/RouteCsv.h"
#include "tools/ToolText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <new>

namespace hy3 {

namespace {

// A line of 0 or less marks an error of the file as a whole, so line and column are both left out
// then.
QString located(const QString& file, const InputError& e)
{
    if (e.line <= 0)
        return ToolText::tr("%1: %2").arg(file, e.what);
    return ToolText::tr("%1:%2:%3: %4").arg(file).arg(e.line).arg(e.column).arg(e.what);
}

// standardOutput stays empty, so a refused input prints its message and no partial result.
CommandResult failure(int code, const QString& message)
{
    CommandResult r;
    r.exitCode = code;
    r.messages << message;
    return r;
}

// Bytes after the largest possible file's last record are never read.
constexpr qint64 kLongestFareFile = 2 + qint64{kFareRows} * (kFixedRecordBytes + 0xFFFF);

// Handlers call this after the stack has unwound, so the large buffers of the failed command are
// already released when the message is built.
CommandResult outOfMemory(const QString& file)
{
    return failure(ExitBadInput, ToolText::tr("%1: out of memory").arg(file));
}

// The bytes of a dump in the encoding asked for. A byte-order mark is what makes
// a spreadsheet open UTF-8 as UTF-8 rather than as the system's code page.
QByteArray encodedDump(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::ShiftJis:
        return sjis::fromUnicode(text);
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path.
    case TextEncoding::Utf8WithBom:
        break;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

CommandResult dump(const QString& path, TextEncoding encoding)
{
    FileBytes file;
    // A file longer than the limit is read from its start only, while file.fileSize still tells
    // its full length; the warning about trailing bytes below relies on that difference.
    if (auto error = readRegularFile(path, kLongestFareFile, LongerFile::ReadStart, file))
        return failure(ExitBadInput, *error);
    const QByteArray& bytes = file.bytes;

    // The display reads such a file as holding no records; a dump says what is wrong with it.
    if (bytes.size() < 2)
        return failure(ExitBadInput,
                       ToolText::tr("%1: %2 byte(s): too short for the 2-byte record count "
                                    "a fare data file starts with")
                           .arg(path)
                           .arg(bytes.size()));
    // Section 0 keeps the display's section rule out of a dump.
    const FareFileResult parsed = parseFareFile(bytes, 0);
    // Every status that does not return here goes on to the dump, so a new failure status needs a
    // case of its own. There is no default, which lets the compiler point out a value left
    // unhandled.
    switch (parsed.status) {
    case FareFileStatus::Ok:
    case FareFileStatus::NoRecords:
        break;
    // Since section 0 was passed, the message puts this status down to a negative record count.
    case FareFileStatus::SectionBeyondData:
        return failure(ExitBadInput,
                       ToolText::tr("%1: record count %2 at byte offset 0 is negative")
                           .arg(path)
                           .arg(parsed.recordCount));
    case FareFileStatus::TooManyRecords:
        return failure(ExitBadInput,
                       ToolText::tr("%1: record count %2 at byte offset 0 is more than 301")
                           .arg(path)
                           .arg(parsed.recordCount));
    case FareFileStatus::Truncated:
        return failure(ExitBadInput,
                       ToolText::tr("%1: truncated at byte offset %2: record %3 of %4 is "
                                    "incomplete")
                           .arg(path)
                           .arg(parsed.errorOffset)
                           .arg(parsed.errorRecord)
                           .arg(parsed.recordCount));
    }

    CommandResult r;
    // Starts behind the 2-byte record count and moves on by each record's name bytes plus its
    // fixed part, so in the loop it is where record i + 1 begins and after it where the last
    // record ends. After a first name of 8 bytes, record 2 starts at 10 + kFixedRecordBytes.
    qsizetype offset = 2;
    for (size_t i = 0; i < parsed.rawNames.size(); ++i) {
        // A bad name earns a warning and no refusal, so the fares of a damaged file can still be
        // dumped.
        if (!sjis::isCanonical(parsed.rawNames[i]))
            r.messages << ToolText::tr("%1: warning: record %2 at byte offset %3: the stop "
                                       "name is not valid Shift-JIS; bad bytes show as U+FFFD")
                              .arg(path)
                              .arg(i + 1)
                              .arg(offset);
        offset += parsed.rawNames[i].size() + kFixedRecordBytes;
    }
    if (parsed.status == FareFileStatus::NoRecords)
        r.messages << ToolText::tr("%1: warning: the file holds no records").arg(path);
    // Compared with the size on disk and not with the bytes read. In a file of 10 bytes that holds
    // no records offset is still 2, so 8 bytes are reported as ignored.
    if (offset < file.fileSize)
        r.messages << ToolText::tr("%1: warning: %2 byte(s) after the last record, from byte "
                                   "offset %3, are ignored")
                          .arg(path)
                          .arg(file.fileSize - offset)
                          .arg(offset);
    r.standardOutput = encodedDump(writeStopTable(parsed.records), encoding);
    return r;
}

// dump [--encoding utf-8-bom|utf-8|shift-jis] FILE.hy3, the option anywhere.
std::optional<TextEncoding> dumpEncoding(const QString& name)
{
    // Names match exactly, in lower case; for anything else the caller gets no value and answers
    // with a usage message that quotes the name.
    if (name == u"utf-8-bom")
        return TextEncoding::Utf8WithBom;
    if (name == u"utf-8")
        return TextEncoding::Utf8;
    if (name == u"shift-jis")
        return TextEncoding::ShiftJis;
    return std::nullopt;
}

// The rows of a CSV source; the bytes stay in file for the reader's life.
std::optional<QString> readSource(const QString& path, FileBytes& file)
{
    // Unlike dump, which may read just the start of a long file, a source over the limit is
    // refused: a CSV cut short could pass for a complete, shorter route.
    return readRegularFile(path, kLongestSource, LongerFile::Refuse, file);
}

// The common path of build, triangle and tape. The input is wholly in memory and parsed without
// error before the output is touched, so a refused source leaves an existing output as it was, and
// in and out may name the same file, as in the tape command that check suggests.
template <typename Reader> CommandResult convert(const QString& in, const QString& out, Reader read)
{
    FileBytes file;
    if (auto error = readSource(in, file))
        return failure(ExitBadInput, *error);
    CsvReader rows(file.bytes);
    const auto output = read(rows);
    if (output.error)
        return failure(ExitBadInput, located(in, *output.error));
    if (const auto writeError = writeFileAtomically(out, output.value))
        return failure(ExitBadInput, *writeError);
    return {};
}

// Adapts a reader of stop records to what convert expects, a function from rows to file bytes. The
// returned lambda outlives this call, so it holds readRecords by value.
template <typename ReadRecords> auto fareFileFrom(ReadRecords readRecords)
{
    return [readRecords](RowSource& rows) {
        Parsed<QByteArray> result;
        const auto records = readRecords(rows);
        // Only the error is passed on. convert looks at it first, so the empty value is never
        // written.
        if (records.error) {
            result.error = records.error;
            return result;
        }
        // The readers keep the counts and names within what the writer takes.
        result.value = writeFareFile(records.value);
        return result;
    };
}

// The returned text is put into check's messages after "read as" or after the file name, so it has
// to read as a noun phrase.
QString kindText(SourceKind kind)
{
    switch (kind) {
    case SourceKind::StopTable:
        return ToolText::tr("a stop table for build");
    case SourceKind::Triangle:
        return ToolText::tr("a fare-table route for triangle");
    case SourceKind::Tape:
        break;
    }
    return ToolText::tr("an announcement list for tape");
}

// The display's own announcement file, NNNtp.csv, whatever the letter case.
bool isAnnouncementFileName(const QString& path)
{
    // Built once, on the first call. Only the last part of the path is matched, from end to end:
    // data/120tp.csv and 7TP.CSV fit, route120tp.csv does not.
    static const QRegularExpression name(QStringLiteral("^[0-9]+tp\\.csv$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(QFileInfo(path).fileName()).hasMatch();
}

// A ticket plug-in read as the program reads it: its refusal with the line,
// or what it prints, with a warning for each thing it is taken in spite of.
CommandResult checkPlugin(const QString& in, const ticketplugin::ParseResult& r)
{
    const auto at = [&in](const ticketplugin::ParseError& e) {
        return e.line > 0 ? QStringLiteral("%1:%2").arg(in).arg(e.line) : in;
    };
    // An empty plugin means refusal, and r.error then holds the reason. Below this point r.plugin
    // can be dereferenced.
    if (!r.plugin)
        return failure(ExitBadInput, QStringLiteral("%1: %2").arg(at(r.error), r.error.what));
    CommandResult result;
    for (const ticketplugin::ParseError& w : r.warnings)
        result.messages << ToolText::tr("%1: warning: %2").arg(at(w), w.what);
    const ticketplugin::Capabilities& c = r.plugin->info;
    QStringList prints;
    // Pairs each capability with its word, and the order here is the order in the printed
    // sentence. An item without a flag, such as the ticket number, is added after the loop.
    const std::pair<bool, QString> items[] = {{c.date, ToolText::tr("date")},
                                              {c.time, ToolText::tr("time")},
                                              {c.route, ToolText::tr("route number")},
                                              {c.stop, ToolText::tr("stop name")}};
    for (const auto& [printed, name] : items) {
        if (printed)
            prints << name;
    }
    // Added whatever the flags say, so the list is never empty when it is joined.
    prints << ToolText::tr("ticket number");
    result.standardOutput = ToolText::tr("%1: a ticket plug-in of %2 x %3 pixels printing %4, "
                                         "%5 barcode(s) and %6 company name(s)\n")
                                .arg(in)
                                .arg(c.width)
                                .arg(c.height)
                                .arg(prints.join(QStringLiteral(", ")))
                                .arg(r.plugin->layout.barcodes.size())
                                .arg(r.plugin->companies.size())
                                .toUtf8();
    return result;
}

// The ending or the first four bytes are enough, both in any letter case. With empty bytes the
// name alone decides, which lets check ask before it has read the file.
bool looksLikePlugin(const QString& in, const QByteArray& bytes)
{
    return in.endsWith(QStringLiteral(".4sp"), Qt::CaseInsensitive) ||
           bytes.left(4).toUpper() == "4SP ";
}

// Reads a source as the command its name or first line suggests would, writing nothing.
CommandResult check(const QString& in)
{
    // The order of the tests matters. Names are tried first, because plug-ins and reading
    // dictionaries have readers of their own; a plug-in under another name is recognised by its
    // bytes once the file is read, and what is left is taken as CSV.
    if (looksLikePlugin(in, {}))
        return checkPlugin(in, ticketplugin::loadChecked(in));
    // Has to come before the CSV guess below, which settles on some kind of source for whatever it
    // is given and would report a dictionary as a faulty route.
    if (isReadingDictionaryName(in))
        return checkReadingDictionary(in);
    FileBytes file;
    if (auto error = readSource(in, file))
        return failure(ExitBadInput, *error);
    if (looksLikePlugin(in, file.bytes))
        return checkPlugin(in, ticketplugin::parse(file.bytes));
    const bool announcementFile = isAnnouncementFileName(in);
    // The guess gets a reader of its own, and the real check further down starts again from the
    // first row with a new one. For a file named like 120tp.csv the name decides and the probe
    // stays unused.
    CsvReader probe(file.bytes);
    const SourceKind kind = announcementFile ? SourceKind::Tape : sourceKindOf(probe);
    QStringList warnings;
    // The display reads its announcement file as Shift-JIS; one saved as UTF-8
    // would show and speak as garbage.
    if (announcementFile && isValidUtf8(file.bytes) && !sjis::isCanonical(file.bytes))
        warnings << ToolText::tr("%1: warning: the display reads this file as Shift-JIS, but "
                                 "it is UTF-8; convert it with: vanta-hy3 tape %1 %1")
                        .arg(in);
    CsvReader rows(file.bytes);
    std::optional<InputError> error;
    QString holds;
    // An announcement list is only counted, while the other two kinds are read into the stop
    // records that build and triangle would write, so their errors are the same here as there.
    if (kind == SourceKind::Tape) {
        qsizetype lines = 0;
        error = checkTapeSource(rows, lines);
        holds = ToolText::tr("%1 announcement(s)").arg(lines);
    } else {
        // Both readers have to return the same type for this choice to compile; build and triangle
        // differ in how the rows are read and not in what comes out.
        const auto records =
            kind == SourceKind::StopTable ? readStopTable(rows) : readTriangleRoute(rows);
        error = records.error;
        holds = ToolText::tr("%1 stops").arg(records.value.size());
    }
    // The guessed kind is named along with the error, because a wrong guess explains many a
    // puzzling complaint. Warnings are put before the error, so that a note about the encoding is
    // read first.
    if (error) {
        CommandResult r = failure(
            ExitBadInput, ToolText::tr("%1 (read as %2)").arg(located(in, *error), kindText(kind)));
        r.messages = warnings + r.messages;
        return r;
    }
    CommandResult r;
    r.messages = warnings;
    r.standardOutput = ToolText::tr("%1: %2: %3\n").arg(in, kindText(kind), holds).toUtf8();
    return r;
}

// what is a fragment placed between the program's name and the pointer to the help, so it carries
// no full stop.
CommandResult usage(const QString& what)
{
    return failure(ExitUsage, ToolText::tr("vanta-hy3: %1; see vanta-hy3 --help").arg(what));
}

// The panel's fare cells show Fare(1)..Fare(24).
constexpr int kShownFares = 24;

// How many a --all run imported: every pattern, some or none.
constexpr int ExitSomeImported = 3;

// What parseGtfs makes of the arguments. An unset routeId or tripId means the option was absent;
// "--route=" sets it to an empty string, which still counts as given.
struct GtfsArguments
{
    // In order the feed, the output folder and the route number. After a successful parseGtfs
    // there is one for --list, two for --all and three otherwise, so gtfs indexes them without a
    // check.
    QStringList operands;
    std::optional<QString> routeId;
    std::optional<QString> tripId;
    bool list = false;
    bool all = false;
    GtfsOptions options;
};

// Options anywhere among the operands, as --name VALUE or --name=VALUE.
std::optional<CommandResult> parseGtfs(const QStringList& arguments, GtfsArguments& parsed)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        std::optional<QString> inlineValue;
        // Only an argument that begins with -- is split, so a path with = in it stays whole. The
        // cut is at the first =: "--trip=a=b" gives the option --trip and the value "a=b". The
        // value has to be taken before a is shortened.
        if (a.startsWith(u"--") && a.contains(u'=')) {
            inlineValue = a.sliced(a.indexOf(u'=') + 1);
            a = a.first(a.indexOf(u'='));
        }
        // Takes the next argument whatever it looks like, so in "--route --list" the route id is
        // "--list". Advancing i keeps the loop from reading the value again as an operand.
        const auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        // An option that takes a value must be listed here as well as in the chain below. The
        // branches there dereference v, which is filled for the names in this list only.
        const bool takesValue = a == u"--route" || a == u"--trip" || a == u"--on-conflict" ||
                                a == u"--missing-fare" || a == u"--numbering";
        if (!takesValue && inlineValue)
            return usage(ToolText::tr("%1 takes no value").arg(a));
        std::optional<QString> v;
        if (takesValue) {
            v = value();
            if (!v)
                return usage(ToolText::tr("%1 needs a value").arg(a));
        }
        if (a == u"--route") {
            // When an option is repeated, the last one counts.
            parsed.routeId = v;
        } else if (a == u"--trip") {
            parsed.tripId = v;
        } else if (a == u"--list") {
            parsed.list = true;
        } else if (a == u"--all") {
            parsed.all = true;
        } else if (a == u"--no-fares") {
            parsed.options.noFares = true;
        } else if (a == u"--on-conflict") {
            if (*v == u"lowest")
                parsed.options.onConflict = OnConflict::Lowest;
            else if (*v == u"highest")
                parsed.options.onConflict = OnConflict::Highest;
            else if (*v == u"refuse")
                parsed.options.onConflict = OnConflict::Refuse;
            else
                return usage(ToolText::tr("--on-conflict takes lowest, highest or refuse, not "
                                          "\"%1\"")
                                 .arg(*v));
        } else if (a == u"--missing-fare") {
            // Five digits at most keep toInt within range, and 32767 is the largest int16_t, so
            // the cast below loses nothing. 40000 fits the pattern and is refused by the second
            // test; a sign or a space fails the first.
            static const QRegularExpression yen(QStringLiteral("^[0-9]{1,5}$"));
            if (!yen.match(*v).hasMatch() || v->toInt() > 32767)
                return usage(ToolText::tr("--missing-fare takes a fare of 0 to 32767 yen, not "
                                          "\"%1\"")
                                 .arg(*v));
            parsed.options.missingFare = static_cast<int16_t>(v->toInt());
        } else if (a == u"--numbering") {
            if (*v == u"fares")
                parsed.options.numbering = TicketNumbering::ByFares;
            else if (*v == u"zones")
                parsed.options.numbering = TicketNumbering::ByZone;
            else
                return usage(ToolText::tr("--numbering takes fares or zones, not \"%1\"").arg(*v));
        } else if (a.startsWith(u"--")) {
            return usage(ToolText::tr("gtfs has no option %1").arg(a));
        } else {
            // a and arguments[i] are equal here, as nothing was split. An argument with a single
            // dash also ends up among the operands.
            parsed.operands << arguments[i];
        }
    }
    // The checks on combinations wait until the loop is done, because options may stand in any
    // order among the operands.
    if (parsed.list && parsed.all)
        return usage(ToolText::tr("gtfs takes --list or --all, not both"));
    if ((parsed.list || parsed.all) && (parsed.routeId || parsed.tripId))
        return usage(ToolText::tr("--list and --all take every route; leave out --route and "
                                  "--trip"));
    if (parsed.list && parsed.operands.size() != 1)
        return usage(ToolText::tr("gtfs --list takes a feed"));
    if (parsed.all && parsed.operands.size() != 2)
        return usage(ToolText::tr("gtfs --all takes a feed and an output folder"));
    // Either id is enough to choose a pattern, and both may be given together.
    if (!parsed.list && !parsed.all) {
        if (!parsed.routeId && !parsed.tripId)
            return usage(ToolText::tr("gtfs needs --route ROUTE_ID or --trip TRIP_ID (--list "
                                      "shows them), or --all"));
        if (parsed.operands.size() != 3)
            return usage(ToolText::tr("gtfs takes a feed, an output folder and a route number"));
    }
    return std::nullopt;
}

// The files of route NAME in folder: fare data, announcements and the timetable.
struct RouteFiles
{
    QString fareFile;
    QString tapeFile;
    QString timetableFile;
    QString readingFile; // the route's reading dictionary
};

// All four names come from one folder and one number, in the order of the struct's fields, since
// the braces fill them by position.
RouteFiles routeFiles(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    return {dir.filePath(name + QStringLiteral(".hy3")),
            dir.filePath(name + QStringLiteral("tp.csv")),
            dir.filePath(name + QStringLiteral("tt.csv")),
            dir.filePath(ReadingDictionary::routeFileName(name))};
}

// row,stop,arrival,departure: one line per stop in board order.
QByteArray timetableFile(const GtfsRoute& route)
{
    QString text = QStringLiteral("row,stop,arrival,departure\n");
    // timetable is indexed along with stops and must have an entry for each of them. All four
    // values go into one arg call, which fills the places in a single pass, so a stop name that
    // contains %3 is left as it is. Rows are numbered from 1.
    for (size_t r = 0; r < route.stops.size(); ++r)
        text += QStringLiteral("%1,%2,%3,%4\n")
                    .arg(QString::number(r + 1), quoteCsvField(route.stops[r].StopName),
                         route.timetable[r].arrival, route.timetable[r].departure);
    return text.toUtf8();
}

// With the feed's published readings of the route's stops in its reading
// dictionary; readingSummary says what was added there, or stays empty.
std::optional<QString> writeRoute(const RouteFiles& files, const GtfsRoute& route,
                                  const StopReadings& readings, QString& readingSummary)
{
    // The contents are all made in memory first, and the reading dictionary joins the list below
    // only when a stop of the route has a published reading.
    std::vector<std::pair<QString, QByteArray>> out{
        {files.timetableFile, timetableFile(route)},
        {files.tapeFile, writeTapeFile(route.announcements)},
        {files.fareFile, writeFareFile(route.stops)}};
    QStringList stopNames;
    for (const StopRecord& stop : route.stops)
        stopNames << stop.StopName;
    ImportedReadings dictionary;
    // Comes before any writing, so a dictionary that cannot be read refuses the route while its
    // old files are still untouched.
    if (auto error = routeReadings(readings, files.readingFile, stopNames, dictionary))
        return error;
    if (!dictionary.file.isEmpty())
        out.emplace_back(dictionary.file, dictionary.bytes);
    // The whole list goes out in one call, so there is a single error to report for the route's
    // files.
    if (auto error = writeFilesAtomically(out))
        return error;
    // Set only once the files are written, so a caller never announces readings that were not
    // saved.
    readingSummary = dictionary.summary;
    return std::nullopt;
}

// Callers decide whether the warning is due by comparing with kShownFares. The text spells out 24,
// so a change of that constant has to reach this string and its translations too.
QString ticketWarning(const QString& fareFile, const GtfsRoute& route)
{
    return ToolText::tr("%1: warning: %2 ticket numbers; the display shows the fares of tickets "
                        "1..24")
        .arg(fareFile, QString::number(route.tickets));
}

// Ends without a line break, because importAll puts the route's title behind it and gtfs the lines
// on the other files.
QString importedText(const RouteFiles& files, const GtfsRoute& route)
{
    QString summary = ToolText::tr("%1: trip %2, %3 stops, %4 ticket number(s)")
                          .arg(files.fareFile, route.tripId, QString::number(route.stops.size()),
                               QString::number(route.tickets));
    if (route.sameZoneCells > 0)
        summary += ToolText::tr(", %1 yen (the lowest fare) within one zone")
                       .arg(QString::number(route.lowestFare));
    return summary;
}

// The id is quoted and the names follow bare, with empty ones left out: id 1001 with short name 12
// and no long name gives "1001" 12.
QString routeTitle(const GtfsRouteInfo& info)
{
    QString title = u'"' + info.id + u'"';
    for (const QString& name : {info.shortName, info.longName}) {
        if (!name.isEmpty())
            title += u' ' + name;
    }
    return title;
}

// Counts patterns, not routes, as each pattern becomes a route file of its own; importAll uses it
// as the total for progress.
int patternCount(const std::vector<GtfsRouteInfo>& routes)
{
    int patterns = 0;
    for (const GtfsRouteInfo& info : routes)
        patterns += static_cast<int>(info.patterns.size());
    return patterns;
}

// The list goes to standard output and the feed's warnings to the messages, so redirected output
// holds the list alone. The trip id shown for a pattern is the value to pass as --trip.
CommandResult listGtfs(const GtfsCatalog& catalog)
{
    CommandResult r;
    r.messages = catalog.warnings();
    QString text;
    for (const GtfsRouteInfo& info : catalog.routes()) {
        text += ToolText::tr("route %1: %2 trip pattern(s)\n")
                    .arg(routeTitle(info), QString::number(info.patterns.size()));
        for (const GtfsPattern& p : info.patterns)
            text += ToolText::tr("  --trip %1  %2 stops, %3 → %4, %5 trip(s)\n")
                        .arg(p.firstTripId, QString::number(p.stops), p.firstStop, p.lastStop,
                             QString::number(p.trips));
    }
    text += ToolText::tr("%1 route(s), %2 trip pattern(s)\n")
                .arg(QString::number(catalog.routes().size()),
                     QString::number(patternCount(catalog.routes())));
    r.standardOutput = text.toUtf8();
    return r;
}

// The route numbers of --all: route_short_name where it is 1 to 5 digits and no
// other route has the same number, for the route's pattern of the most trips;
// the lowest free numbers for the rest.
std::vector<std::vector<int>> routeNumbers(const std::vector<GtfsRouteInfo>& routes)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // Counted by number and not by text, so the short names 7 and 07 clash and neither route gets
    // 7 by its name; both take free numbers later.
    QHash<int, int> uses;
    for (const GtfsRouteInfo& info : routes) {
        if (digits.match(info.shortName).hasMatch())
            ++uses[info.shortName.toInt()];
    }
    std::vector<std::vector<int>> numbers(routes.size());
    QSet<int> taken;
    for (size_t r = 0; r < routes.size(); ++r) {
        // -1 marks a pattern that has no number yet; one that still has it at the end cannot be
        // imported.
        numbers[r].assign(routes[r].patterns.size(), -1);
        const QString& name = routes[r].shortName;
        if (routes[r].patterns.empty() || !digits.match(name).hasMatch() ||
            uses.value(name.toInt()) != 1)
            continue;
        // On equal trips max_element returns the first, so the earlier pattern keeps the route's
        // number. The test for empty patterns above is needed, since there would be no element to
        // point at.
        const auto main = std::max_element(
            routes[r].patterns.begin(), routes[r].patterns.end(),
            [](const GtfsPattern& a, const GtfsPattern& b) { return a.trips < b.trips; });
        numbers[r][static_cast<size_t>(main - routes[r].patterns.begin())] = name.toInt();
        taken << name.toInt();
    }
    // Runs after all short names are taken, so a free number never collides with one. Say route
    // "2" has patterns of 5 and 9 trips and route "A" has one pattern: the second pattern of "2"
    // gets 2, its first gets 1, and "A" gets 3.
    int next = 1;
    for (std::vector<int>& route : numbers) {
        for (int& n : route) {
            // 0 counts as given, because a short name of 0 is accepted as a number.
            if (n >= 0)
                continue;
            while (taken.contains(next))
                ++next;
            // Beyond five digits the pattern keeps -1, and importAll refuses it with a message of
            // its own.
            n = next <= 99999 ? next : -1;
            taken << next;
        }
    }
    return numbers;
}

// One callback for the whole process, made on first use and returned by reference, so that
// setProgressReport can replace it.
ProgressReport& progressReport()
{
    static ProgressReport report;
    return report;
}

void reportProgress(int done, int total, const QString& what)
{
    // Without a callback the step is simply not reported, so commands need not know whether anyone
    // listens.
    if (progressReport())
        progressReport()(done, total, what);
}

CommandResult importAll(const GtfsCatalog& catalog, const QString& folder,
                        const StopReadings& readings)
{
    CommandResult r;
    // Warnings about the feed as a whole come before those of the single patterns, which the loop
    // appends in the catalogue's order.
    r.messages = catalog.warnings() + readings.warnings;
    const std::vector<GtfsRouteInfo>& routes = catalog.routes();
    const std::vector<std::vector<int>> numbers = routeNumbers(routes);
    QString out;
    QString index = QStringLiteral("number,route_id,trip_id,route_short_name,route_long_name,"
                                   "first_stop,last_stop,stops,trips,ticket_numbers,status,"
                                   "warnings,stop_names\n");
    int patterns = 0;
    int imported = 0;
    int most = 0;
    QString mostFile;
    const int total = patternCount(routes);
    for (size_t ri = 0; ri < routes.size(); ++ri) {
        const GtfsRouteInfo& info = routes[ri];
        for (size_t p = 0; p < info.patterns.size(); ++p) {
            // Reports the number of patterns finished before this one, so the counts run from 0 to
            // total - 1; the call after the loop reports the total.
            reportProgress(patterns, total, routeTitle(info));
            ++patterns;
            const GtfsPattern& pattern = info.patterns[p];
            const int n = numbers[ri][p];
            // Starts out without an error. A pattern without a number gets one at once and skips
            // the import, yet still passes through the reporting below, so it has its row in the
            // index.
            GtfsImport result;
            if (n < 0)
                result.error = ToolText::tr("no route number 1..99999 is left for it");
            else
                result = catalog.importPattern(ri, p);
            // With n at -1 these names are meaningless, but result.error is set in that case and
            // nothing is written to them.
            const RouteFiles files = routeFiles(folder, QString::number(n));
            QString readingSummary;
            if (!result.error) {
                // A failed write is stored as the pattern's error. From there on it is handled
                // like a refused import, and the loop goes on with the next pattern.
                if (auto error = writeRoute(files, result.route, readings, readingSummary))
                    result.error = *error;
            }
            const GtfsRoute& route = result.route;
            // Kept apart for each pattern because the list is used twice, in the messages and in
            // the index's warnings column.
            QStringList warnings = result.warnings;
            if (!result.error && route.tickets > kShownFares)
                warnings << ticketWarning(files.fareFile, route);
            r.messages += warnings;
            QString status;
            if (result.error) {
                r.messages << ToolText::tr("route %1, trip %2: refused: %3")
                                  .arg(routeTitle(info), pattern.firstTripId, *result.error);
                status = ToolText::tr("refused: %1").arg(*result.error);
            } else {
                ++imported;
                status = ToolText::tr("imported");
                out += ToolText::tr("%1 (route %2)\n")
                           .arg(importedText(files, route), routeTitle(info));
                if (!readingSummary.isEmpty())
                    out += readingSummary + u'\n';
                // Strictly greater, so among equals the first file is the one named in the closing
                // summary.
                if (route.tickets > most) {
                    most = route.tickets;
                    mostFile = files.fareFile;
                }
            }
            // These thirteen values must stay in the order of the header line above. The number is
            // empty if none was free, and the ticket count is empty for a refused pattern.
            const QStringList fields{n < 0 ? QString() : QString::number(n),
                                     info.id,
                                     pattern.firstTripId,
                                     info.shortName,
                                     info.longName,
                                     pattern.firstStop,
                                     pattern.lastStop,
                                     QString::number(pattern.stops),
                                     QString::number(pattern.trips),
                                     result.error ? QString() : QString::number(route.tickets),
                                     status,
                                     warnings.join(QStringLiteral(" / ")),
                                     route.fullNames.join(QStringLiteral(" → "))};
            QStringList quotedFields;
            // Control characters are escaped before quoting, so the quoting sees the final text.
            // Empty fields stay empty and do not become a pair of quotes.
            for (const QString& f : fields)
                quotedFields << (f.isEmpty() ? f : quoteCsvField(escapeControls(f)));
            index += quotedFields.join(u',') + u'\n';
        }
    }
    reportProgress(total, total, QString());
    // Written after the loop, so it covers refused patterns as well as imported ones.
    const QString indexFile = QDir(folder).filePath(QStringLiteral("index.csv"));
    // A byte-order mark, so that spreadsheets read the names as UTF-8.
    if (auto error = writeFileAtomically(indexFile, "\xEF\xBB\xBF" + index.toUtf8()))
        r.messages << *error;
    out += ToolText::tr("%1 of %2 trip pattern(s) imported into %3")
               .arg(QString::number(imported), QString::number(patterns), folder);
    if (imported > 0)
        out +=
            ToolText::tr("; the most ticket numbers: %1 (%2)").arg(QString::number(most), mostFile);
    out += ToolText::tr("; index: %1\n").arg(indexFile);
    r.standardOutput = out.toUtf8();
    // The test for patterns > 0 is needed because a feed without any would make 0 == 0 pass as
    // success. 12 of 12 gives ExitOk, 5 of 12 ExitSomeImported and 0 of 12 ExitBadInput.
    r.exitCode = imported == patterns && patterns > 0 ? ExitOk
                 : imported > 0                       ? ExitSomeImported
                                                      : ExitBadInput;
    return r;
}

// A list needs no fares: a feed without them, or with broken ones, still lists.
GtfsOptions listOptions(const GtfsArguments& a)
{
    // Works on a copy, so the parsed arguments stay as given; --no-fares keeps its effect without
    // --list.
    GtfsOptions options = a.options;
    options.noFares = options.noFares || a.list;
    return options;
}

CommandResult gtfs(const QStringList& arguments)
{
    GtfsArguments a;
    if (auto refused = parseGtfs(arguments, a))
        return *refused;
    // Refers into a, which lives until the function returns, so the handler at the end can still
    // use it.
    const QString& feedPath = a.operands[0];
    QString name;
    if (!a.list && !a.all) {
        // The display reads the route's files by the number without leading zeros.
        static const QRegularExpression routeNumber(QStringLiteral("^[0-9]{1,5}$"));
        if (!routeNumber.match(a.operands[2]).hasMatch())
            return usage(
                ToolText::tr("route number \"%1\" is not 1 to 5 digits").arg(a.operands[2]));
        // Going through an integer drops leading zeros: 007 becomes 7, and the route is written to
        // 7.hy3.
        name = QString::number(a.operands[2].toInt());
    }
    // Checked before the feed is opened, so a mistyped folder is reported without waiting for a
    // large feed to be read.
    if (!a.list && !QFileInfo(a.operands[1]).isDir())
        return failure(ExitBadInput,
                       ToolText::tr("%1: cannot write: not a folder").arg(a.operands[1]));

    // Spans everything that grows with the feed, from opening it to building the summary, so
    // running out of memory at any stage is reported against the feed's path.
    try {
        GtfsFeed feed;
        if (auto error = feed.open(feedPath))
            return failure(ExitBadInput, *error);
        // Reading a large feed's stop times is the long part before any import.
        reportProgress(0, 1, ToolText::tr("reading %1").arg(feedPath));
        // The ids are unset for --list and --all, which parseGtfs ensures, and then no single
        // route or trip is asked for.
        const GtfsCatalog catalog = GtfsCatalog::read(feed, listOptions(a), a.routeId, a.tripId);
        reportProgress(1, 1, QString());
        if (catalog.error()) {
            CommandResult r = failure(ExitBadInput, *catalog.error());
            // Warnings gathered before the error are kept and put ahead of it.
            r.messages = catalog.warnings() + r.messages;
            return r;
        }
        if (a.list)
            return listGtfs(catalog);
        // The operator's readings of stop names, for the routes' reading dictionaries.
        StopReadings readings;
        if (auto error = readStopReadings(feed, readings))
            return failure(ExitBadInput, *error);
        if (a.all)
            return importAll(catalog, a.operands[1], readings);

        GtfsImport imported = catalog.importChosen();
        // Merged before the error is looked at, so refusal and success both show the catalogue's
        // warnings, ahead of those of the import.
        imported.warnings = catalog.warnings() + imported.warnings;
        if (imported.error) {
            CommandResult r = failure(ExitBadInput, *imported.error);
            r.messages = imported.warnings + r.messages;
            return r;
        }
        const GtfsRoute& route = imported.route;
        const RouteFiles files = routeFiles(a.operands[1], name);
        QString readingSummary;
        // Unlike in importAll there is no other pattern to go on with, so a failed write ends the
        // command.
        if (auto error = writeRoute(files, route, readings, readingSummary)) {
            CommandResult r = failure(ExitBadInput, *error);
            r.messages = imported.warnings + r.messages;
            return r;
        }
        CommandResult r;
        r.messages = imported.warnings + readings.warnings;
        if (route.tickets > kShownFares)
            r.messages << ticketWarning(files.fareFile, route);
        // Names each file written for the route. The line on readings appears only when a stop had
        // one, so its line break depends on it too.
        r.standardOutput = (importedText(files, route) +
                            ToolText::tr("\n%1: %2 announcement(s)\n%3: timetable of %4 stops\n")
                                .arg(files.tapeFile, QString::number(route.announcements.size()),
                                     files.timetableFile, QString::number(route.timetable.size())) +
                            (readingSummary.isEmpty() ? QString() : readingSummary + u'\n'))
                               .toUtf8();
        return r;
    } catch (const std::bad_alloc&) {
        return outOfMemory(feedPath);
    }
}

} // namespace

namespace {

// One text a command, so that a changed command leaves the others translated.
const char* const kHelpSections[] = {
    QT_TRANSLATE_NOOP("ToolText", "vanta-hy3: make and read the fare display's route files\n"
                                  "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 dump [--encoding utf-8-bom|utf-8|shift-jis] FILE.hy3\n"
        "      Writes a fare data file as CSV to standard output, by default UTF-8 with a\n"
        "      byte-order mark (which spreadsheets open as UTF-8): a header line\n"
        "      停留所名,整理券番号,1,2,... then one line per stop with its name, ticket number\n"
        "      and fare columns; zero columns at the end of a line are left off.\n"
        "      Example: vanta-hy3 dump 120.hy3 > route120.csv\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 build IN.csv OUT.hy3\n"
        "      Writes a fare data file from such a CSV. The header names the fare column\n"
        "      (1..150) of each value, so '停留所名,整理券番号,1,2,3,30' sets columns 1-3 and\n"
        "      30. Empty cells are 0; numbers may be full-width (２１０) and carry thousands\n"
        "      separators (\"1,200\"); a route has 2..301 stops.\n"
        "      Example: vanta-hy3 build route1.csv 1.hy3\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 triangle IN.csv OUT.hy3\n"
        "      Builds a route from a triangular fare table. IN.csv holds a line [stops], a stop\n"
        "      table as for build whose ticket numbers are the fare sections, a line [fares],\n"
        "      then one line per section j with the fares from sections 1..j to section j.\n"
        "      At each stop, column k holds the fare from ticket k for every ticket issued so\n"
        "      far and 0 for the others.\n"
        "      Example: vanta-hy3 triangle route120.csv 120.hy3\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 tape IN.csv OUTtp.csv\n"
        "      Writes an announcement file (Shift-JIS) from lines of text, link (1 steps the\n"
        "      fare display), sound flag (1..3 chooses a pre-announcement sound). A first\n"
        "      line whose second and third fields are not numbers is a header and skipped.\n"
        "      An announcement file saved as UTF-8 is converted to Shift-JIS this way.\n"
        "      Example: vanta-hy3 tape announcements120.csv 120tp.csv\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 gtfs FEED --list\n"
        "  vanta-hy3 gtfs FEED --route ROUTE_ID [--trip TRIP_ID] [OPTIONS] OUT_FOLDER NUMBER\n"
        "  vanta-hy3 gtfs FEED --all [OPTIONS] OUT_FOLDER\n"
        "      Reads a GTFS-JP feed (a zip archive or a folder). --list prints its routes\n"
        "      and trip patterns with the trip id to pass as --trip. Otherwise one trip\n"
        "      pattern becomes NUMBER.hy3, NUMBERtp.csv and the timetable NUMBERtt.csv in\n"
        "      OUT_FOLDER, or, with --all, every pattern of every route, numbered by\n"
        "      route_short_name where it is 1 to 5 digits and unique, with index.csv beside\n"
        "      them. Stops take their station's name, or their own without a platform\n"
        "      suffix; consecutive stops share a ticket number while their fares to every\n"
        "      later stop agree; fares come from fare_attributes.txt and fare_rules.txt.\n"
        "      Options: --on-conflict lowest|highest (two fares for one pair of zones),\n"
        "      --missing-fare YEN (a pair of zones without a fare), --no-fares (names,\n"
        "      a ticket number per stop and announcements only), --numbering zones (a\n"
        "      ticket number per fare zone entered). --all exits 0 when every pattern was\n"
        "      imported, 3 when some were and 1 when none was.\n"
        "      Example: vanta-hy3 gtfs feed.zip --route 1001 --trip 1001_0800 . 120\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 check IN.csv...\n"
        "      Reads each CSV as build, triangle or tape would (a name NNNtp.csv or three\n"
        "      fields ending in two numbers or an announcement header mean tape, a line\n"
        "      [stops] first means triangle, anything else build) and reports what it holds\n"
        "      or its first error, writing no file. It warns when an NNNtp.csv, which the\n"
        "      display reads as Shift-JIS, is UTF-8. A reading dictionary (yomi.csv,\n"
        "      NNNyomi.csv) is reported with every bad line and its number.\n"
        "      Example: vanta-hy3 check route120.csv announcements120.csv\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "  vanta-hy3 check FILE.4SP...\n"
        "      Reads a ticket plug-in (.4SP, or a file starting \"4SP \") as the program\n"
        "      reads it: FILE:LINE: why it is refused, or what it prints, with a warning\n"
        "      for each key it ignores, text drawn smaller than its size and item laid\n"
        "      over another.\n"
        "      Example: vanta-hy3 check ticket.4SP\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "ToolText",
        "Input CSV may be UTF-8 (with or without a byte-order mark) or Shift-JIS, at most\n"
        "64 MiB. Errors read FILE:LINE:COLUMN: what, where COLUMN counts fields from 1;\n"
        "nothing is written then. Outputs are replaced whole or not at all and must be\n"
        "regular files (a symbolic link to one is followed). Exit status: 0 done, 1 refused\n"
        "input or failed write, 2 wrong usage, 3 some of gtfs --all imported. vanta-hy3\n"
        "--version shows the version.\n"),
};

} // namespace

QString helpText()
{
    QString text;
    // The comparison is between pointers, so the closing notes are found by their place and must
    // stay the last entry; a section for a new command goes before them. The array's texts are
    // only marked for translation, and tr looks each one up here.
    for (const char* section : kHelpSections) {
        // The reading command before the closing notes.
        if (section == kHelpSections[std::size(kHelpSections) - 1])
            text += readingHelp();
        text += ToolText::tr(section);
    }
    return text;
}

namespace {

CommandResult runUnescaped(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage(ToolText::tr("no command given"));
    const QString command = arguments.front();
    // Leaves out the command itself; only check and the three converters use this count, since the
    // others go through their own options.
    const qsizetype operands = arguments.size() - 1;
    if (command == u"--help" || command == u"-h" || command == u"help") {
        CommandResult r;
        r.standardOutput = helpText().toUtf8();
        return r;
    }
    if (command == u"--version" || command == u"-V") {
        CommandResult r;
        // The macro has to be a string literal, because it is joined with its neighbours at
        // compile time.
        r.standardOutput = QByteArrayLiteral("vanta-hy3 " VANTA_TOOL_VERSION "\n");
        return r;
    }
    if (command == u"dump") {
        QStringList files;
        // Applies when no --encoding is given; if it is given more than once, the last one counts.
        TextEncoding encoding = TextEncoding::Utf8WithBom;
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& a = arguments[i];
            QString value;
            if (a == u"--encoding") {
                if (i + 1 >= arguments.size())
                    return usage(ToolText::tr("--encoding needs a value"));
                value = arguments[++i];
            } else if (a.startsWith(u"--encoding=")) {
                // 11 is the length of "--encoding=". With nothing behind it the value is empty and
                // is refused as an unknown encoding.
                value = a.sliced(11);
            } else if (a.startsWith(u"--")) {
                return usage(ToolText::tr("dump has no option %1").arg(a));
            } else {
                files << a;
                // Skips the lookup of the encoding below, which is meant for the two option forms
                // that do fall through to it.
                continue;
            }
            const auto e = dumpEncoding(value);
            if (!e)
                return usage(ToolText::tr("encoding \"%1\" is none of utf-8-bom, utf-8, "
                                          "shift-jis")
                                 .arg(value));
            encoding = *e;
        }
        if (files.size() != 1)
            return usage(ToolText::tr("dump takes one file"));
        try {
            return dump(files.front(), encoding);
        } catch (const std::bad_alloc&) {
            return outOfMemory(files.front());
        }
    }
    if (command == u"check") {
        if (operands < 1)
            return usage(ToolText::tr("check takes one or more files"));
        CommandResult all;
        // Each file has a handler of its own, so one that is too large for memory counts as
        // refused and the rest are still checked. Output and messages keep the order of the
        // arguments.
        for (const QString& in : arguments.sliced(1)) {
            CommandResult one;
            try {
                one = check(in);
            } catch (const std::bad_alloc&) {
                one = outOfMemory(in);
            }
            all.standardOutput += one.standardOutput;
            all.messages += one.messages;
            // The highest code wins, so a single refused file makes the whole run fail even when
            // later ones pass.
            all.exitCode = std::max(all.exitCode, one.exitCode);
        }
        return all;
    }
    if (command == u"gtfs")
        return gtfs(arguments.sliced(1));
    if (command == u"reading")
        return readingCommand(arguments.sliced(1));
    const bool build = command == u"build";
    const bool triangle = command == u"triangle";
    const bool tape = command == u"tape";
    // Tested before the operands are counted, so a misspelt command is named as such and not
    // blamed for its arguments.
    if (!build && !triangle && !tape)
        return usage(ToolText::tr("unknown command \"%1\"").arg(command));
    if (operands != 2)
        return usage(ToolText::tr("%1 takes an input and an output file").arg(command));
    const QString& in = arguments[1];
    const QString& out = arguments[2];
    try {
        // The three differ only in the function that turns rows into bytes. build and triangle
        // need theirs wrapped, because they read stop records first, while tapeFileFrom yields the
        // bytes itself.
        if (build)
            return convert(in, out, fareFileFrom(readStopTable));
        if (triangle)
            return convert(in, out, fareFileFrom(readTriangleRoute));
        return convert(in, out, tapeFileFrom);
    } catch (const std::bad_alloc&) {
        return outOfMemory(in);
    }
}

} // namespace

// Replaces the previous callback, and an empty one turns reporting off. It has to be set before
// runCommand for the first steps to be seen.
void setProgressReport(ProgressReport report)
{
    progressReport() = std::move(report);
}

// The one place where messages are escaped, so the commands above can quote names and input as
// they are. standardOutput is left alone, as it may be data in an encoding the user chose.
CommandResult runCommand(const QStringList& arguments)
{
    CommandResult r = runUnescaped(arguments);
    // Messages quote file names and input text, which may hold anything.
    for (QString& m : r.messages)
        m = escapeControls(m);
    return r;
}

int finishCommand(const CommandResult& result, int outFd, int errFd)
{
    int exitCode = result.exitCode;
    QByteArray errors;
    for (const QString& m : result.messages)
        errors += m.toUtf8() + '\n';
    // Standard output goes first, so that a failure to write it can still be added to the error
    // text.
    if (auto reason = writeAll(outFd, result.standardOutput)) {
        errors += ToolText::tr("standard output: write error: %1\n").arg(*reason).toUtf8();
        // Raises the code to at least ExitBadInput but never lowers it: a wrong usage stays 2. The
        // template argument is spelt out because the two values differ in type.
        exitCode = std::max<int>(exitCode, ExitBadInput);
    }
    // Nowhere is left to report a failure of the error stream itself.
    (void)writeAll(errFd, errors);
    return exitCode;
}

} // namespace hy3
