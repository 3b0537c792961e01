#include "tools/Hy3Tool.h"

#include "fare/FareFile.h"
#include "text/Sjis.h"
#include "tools/GtfsImport.h"
#include "tools/RouteCsv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <new>

namespace hy3 {

namespace {

QString located(const QString& file, const InputError& e)
{
    if (e.line <= 0)
        return QStringLiteral("%1: %2").arg(file, e.what);
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(e.line).arg(e.column).arg(e.what);
}

CommandResult failure(int code, const QString& message)
{
    CommandResult r;
    r.exitCode = code;
    r.messages << message;
    return r;
}

// Bytes after the largest possible file's last record are never read.
constexpr qint64 kLongestFareFile = 2 + qint64{kFareRows} * (kFixedRecordBytes + 0xFFFF);

CommandResult outOfMemory(const QString& file)
{
    return failure(ExitBadInput, QStringLiteral("%1: out of memory").arg(file));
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
    case TextEncoding::Utf8WithBom:
        break;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

CommandResult dump(const QString& path, TextEncoding encoding)
{
    FileBytes file;
    if (auto error = readRegularFile(path, kLongestFareFile, LongerFile::ReadStart, file))
        return failure(ExitBadInput, *error);
    const QByteArray& bytes = file.bytes;

    // The display reads such a file as holding no records; a dump says what is wrong with it.
    if (bytes.size() < 2)
        return failure(ExitBadInput,
                       QStringLiteral("%1: %2 byte(s): too short for the 2-byte record count "
                                      "a fare data file starts with")
                           .arg(path)
                           .arg(bytes.size()));
    // Section 0 keeps the display's section rule out of a dump.
    const FareFileResult parsed = parseFareFile(bytes, 0);
    switch (parsed.status) {
    case FareFileStatus::Ok:
    case FareFileStatus::NoRecords:
        break;
    case FareFileStatus::SectionBeyondData:
        return failure(ExitBadInput,
                       QStringLiteral("%1: record count %2 at byte offset 0 is negative")
                           .arg(path)
                           .arg(parsed.recordCount));
    case FareFileStatus::TooManyRecords:
        return failure(ExitBadInput,
                       QStringLiteral("%1: record count %2 at byte offset 0 is more than 301")
                           .arg(path)
                           .arg(parsed.recordCount));
    case FareFileStatus::Truncated:
        return failure(ExitBadInput,
                       QStringLiteral("%1: truncated at byte offset %2: record %3 of %4 is "
                                      "incomplete")
                           .arg(path)
                           .arg(parsed.errorOffset)
                           .arg(parsed.errorRecord)
                           .arg(parsed.recordCount));
    }

    CommandResult r;
    qsizetype offset = 2;
    for (size_t i = 0; i < parsed.rawNames.size(); ++i) {
        if (!sjis::isCanonical(parsed.rawNames[i]))
            r.messages << QStringLiteral("%1: warning: record %2 at byte offset %3: the stop "
                                         "name is not valid Shift-JIS; bad bytes show as U+FFFD")
                              .arg(path)
                              .arg(i + 1)
                              .arg(offset);
        offset += parsed.rawNames[i].size() + kFixedRecordBytes;
    }
    if (parsed.status == FareFileStatus::NoRecords)
        r.messages << QStringLiteral("%1: warning: the file holds no records").arg(path);
    if (offset < file.fileSize)
        r.messages << QStringLiteral("%1: warning: %2 byte(s) after the last record, from byte "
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
    return readRegularFile(path, kLongestSource, LongerFile::Refuse, file);
}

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

template <typename ReadRecords> auto fareFileFrom(ReadRecords readRecords)
{
    return [readRecords](RowSource& rows) {
        Parsed<QByteArray> result;
        const auto records = readRecords(rows);
        if (records.error) {
            result.error = records.error;
            return result;
        }
        // The readers keep the counts and names within what the writer takes.
        result.value = writeFareFile(records.value);
        return result;
    };
}

QString kindText(SourceKind kind)
{
    switch (kind) {
    case SourceKind::StopTable:
        return QStringLiteral("a stop table for build");
    case SourceKind::Triangle:
        return QStringLiteral("a fare-table route for triangle");
    case SourceKind::Tape:
        break;
    }
    return QStringLiteral("an announcement list for tape");
}

// The display's own announcement file, NNNtp.csv, whatever the letter case.
bool isAnnouncementFileName(const QString& path)
{
    static const QRegularExpression name(QStringLiteral("^[0-9]+tp\\.csv$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(QFileInfo(path).fileName()).hasMatch();
}

// Reads a source as the command its name or first line suggests would, writing nothing.
CommandResult check(const QString& in)
{
    FileBytes file;
    if (auto error = readSource(in, file))
        return failure(ExitBadInput, *error);
    const bool announcementFile = isAnnouncementFileName(in);
    CsvReader probe(file.bytes);
    const SourceKind kind = announcementFile ? SourceKind::Tape : sourceKindOf(probe);
    QStringList warnings;
    // The display reads its announcement file as Shift-JIS; one saved as UTF-8
    // would show and speak as garbage.
    if (announcementFile && isValidUtf8(file.bytes) && !sjis::isCanonical(file.bytes))
        warnings << QStringLiteral("%1: warning: the display reads this file as Shift-JIS, but "
                                   "it is UTF-8; convert it with: vanta-hy3 tape %1 %1")
                        .arg(in);
    CsvReader rows(file.bytes);
    std::optional<InputError> error;
    QString holds;
    if (kind == SourceKind::Tape) {
        qsizetype lines = 0;
        error = checkTapeSource(rows, lines);
        holds = QStringLiteral("%1 announcement(s)").arg(lines);
    } else {
        const auto records =
            kind == SourceKind::StopTable ? readStopTable(rows) : readTriangleRoute(rows);
        error = records.error;
        holds = QStringLiteral("%1 stops").arg(records.value.size());
    }
    if (error) {
        CommandResult r = failure(ExitBadInput, QStringLiteral("%1 (read as %2)")
                                                    .arg(located(in, *error), kindText(kind)));
        r.messages = warnings + r.messages;
        return r;
    }
    CommandResult r;
    r.messages = warnings;
    r.standardOutput = QStringLiteral("%1: %2: %3\n").arg(in, kindText(kind), holds).toUtf8();
    return r;
}

CommandResult usage(const QString& what)
{
    return failure(ExitUsage, QStringLiteral("vanta-hy3: %1; see vanta-hy3 --help").arg(what));
}

// The panel's fare cells show Fare(1)..Fare(24).
constexpr int kShownFares = 24;

// gtfs FEED --route ROUTE_ID [--trip TRIP_ID] OUT_FOLDER NUMBER, options anywhere.
CommandResult gtfs(const QStringList& arguments)
{
    QStringList operands;
    std::optional<QString> routeId;
    std::optional<QString> tripId;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        std::optional<QString>* option = a == u"--route"  ? &routeId
                                         : a == u"--trip" ? &tripId
                                                          : nullptr;
        if (option) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("%1 needs a value").arg(a));
            *option = arguments[++i];
        } else if (a.startsWith(u"--route=")) {
            routeId = a.sliced(8);
        } else if (a.startsWith(u"--trip=")) {
            tripId = a.sliced(7);
        } else if (a.startsWith(u"--")) {
            return usage(QStringLiteral("gtfs has no option %1").arg(a));
        } else {
            operands << a;
        }
    }
    if (!routeId)
        return usage(QStringLiteral("gtfs needs --route ROUTE_ID"));
    if (operands.size() != 3)
        return usage(QStringLiteral("gtfs takes a feed, an output folder and a route number"));
    const QString& feedPath = operands[0];
    const QString& folder = operands[1];
    // The display reads the route's files by the number without leading zeros.
    static const QRegularExpression routeNumber(QStringLiteral("^[0-9]{1,5}$"));
    if (!routeNumber.match(operands[2]).hasMatch())
        return usage(QStringLiteral("route number \"%1\" is not 1 to 5 digits").arg(operands[2]));
    const QString name = QString::number(operands[2].toInt());
    if (!QFileInfo(folder).isDir())
        return failure(ExitBadInput, QStringLiteral("%1: cannot write: not a folder").arg(folder));

    try {
        GtfsFeed feed;
        if (auto error = feed.open(feedPath))
            return failure(ExitBadInput, *error);
        const GtfsImport imported = importGtfsRoute(feed, *routeId, tripId);
        if (imported.error)
            return failure(ExitBadInput, *imported.error);
        const GtfsRoute& route = imported.route;
        const QString fareFile = QDir(folder).filePath(name + QStringLiteral(".hy3"));
        const QString tapeFile = QDir(folder).filePath(name + QStringLiteral("tp.csv"));
        if (auto error = writeFilesAtomically({{fareFile, writeFareFile(route.stops)},
                                               {tapeFile, writeTapeFile(route.announcements)}}))
            return failure(ExitBadInput, *error);

        CommandResult r;
        r.messages = imported.warnings;
        if (route.tickets > kShownFares)
            r.messages << QStringLiteral("%1: warning: %2 ticket numbers; the display shows the "
                                         "fares of tickets 1..24")
                              .arg(fareFile)
                              .arg(route.tickets);
        QString summary = QStringLiteral("%1: trip %2, %3 stops, %4 ticket number(s)")
                              .arg(fareFile, route.tripId)
                              .arg(route.stops.size())
                              .arg(route.tickets);
        if (route.sameZoneCells > 0)
            summary +=
                QStringLiteral(", %1 yen (the lowest fare) within one zone").arg(route.lowestFare);
        summary += QStringLiteral("\n%1: %2 announcement(s)\n")
                       .arg(tapeFile)
                       .arg(route.announcements.size());
        r.standardOutput = summary.toUtf8();
        return r;
    } catch (const std::bad_alloc&) {
        return outOfMemory(feedPath);
    }
}

} // namespace

QString helpText()
{
    return QStringLiteral(
        "vanta-hy3: make and read the fare display's route files\n"
        "\n"
        "  vanta-hy3 dump [--encoding utf-8-bom|utf-8|shift-jis] FILE.hy3\n"
        "      Writes a fare data file as CSV to standard output, by default UTF-8 with a\n"
        "      byte-order mark (which spreadsheets open as UTF-8): a header line\n"
        "      停留所名,整理券番号,1,2,... then one line per stop with its name, ticket number\n"
        "      and fare columns; zero columns at the end of a line are left off.\n"
        "      Example: vanta-hy3 dump 120.hy3 > route120.csv\n"
        "\n"
        "  vanta-hy3 build IN.csv OUT.hy3\n"
        "      Writes a fare data file from such a CSV. The header names the fare column\n"
        "      (1..150) of each value, so '停留所名,整理券番号,1,2,3,30' sets columns 1-3 and\n"
        "      30. Empty cells are 0; numbers may be full-width (２１０) and carry thousands\n"
        "      separators (\"1,200\"); a route has 2..301 stops.\n"
        "      Example: vanta-hy3 build route1.csv 1.hy3\n"
        "\n"
        "  vanta-hy3 triangle IN.csv OUT.hy3\n"
        "      Builds a route from a triangular fare table. IN.csv holds a line [stops], a stop\n"
        "      table as for build whose ticket numbers are the fare sections, a line [fares],\n"
        "      then one line per section j with the fares from sections 1..j to section j.\n"
        "      At each stop, column k holds the fare from ticket k for every ticket issued so\n"
        "      far and 0 for the others.\n"
        "      Example: vanta-hy3 triangle route120.csv 120.hy3\n"
        "\n"
        "  vanta-hy3 tape IN.csv OUTtp.csv\n"
        "      Writes an announcement file (Shift-JIS) from lines of text, link (1 steps the\n"
        "      fare display), sound flag (1..3 chooses a pre-announcement sound). A first\n"
        "      line whose second and third fields are not numbers is a header and skipped.\n"
        "      An announcement file saved as UTF-8 is converted to Shift-JIS this way.\n"
        "      Example: vanta-hy3 tape announcements120.csv 120tp.csv\n"
        "\n"
        "  vanta-hy3 gtfs FEED --route ROUTE_ID [--trip TRIP_ID] OUT_FOLDER NUMBER\n"
        "      Imports one trip pattern of a route of a GTFS-JP feed (a zip archive or a\n"
        "      folder) as NUMBER.hy3 and NUMBERtp.csv in OUT_FOLDER: the trip's stops in\n"
        "      order, a ticket number for each fare zone the trip enters, the fares of\n"
        "      fare_attributes.txt and fare_rules.txt (rules for the route first, then\n"
        "      rules for all routes), and a linked announcement \"次は、…です。\" for every\n"
        "      stop after the first. Boarding and alighting in one zone without a rule of\n"
        "      its own costs the route's lowest fare. Without --trip the route must run a\n"
        "      single trip pattern; otherwise the patterns are listed.\n"
        "      Example: vanta-hy3 gtfs feed.zip --route 1001 . 120\n"
        "\n"
        "  vanta-hy3 check IN.csv...\n"
        "      Reads each CSV as build, triangle or tape would (a name NNNtp.csv or three\n"
        "      fields ending in two numbers or an announcement header mean tape, a line\n"
        "      [stops] first means triangle, anything else build) and reports what it holds\n"
        "      or its first error, writing no file. It warns when an NNNtp.csv, which the\n"
        "      display reads as Shift-JIS, is UTF-8.\n"
        "      Example: vanta-hy3 check route120.csv announcements120.csv\n"
        "\n"
        "Input CSV may be UTF-8 (with or without a byte-order mark) or Shift-JIS, at most\n"
        "64 MiB. Errors read FILE:LINE:COLUMN: what, where COLUMN counts fields from 1;\n"
        "nothing is written then. Outputs are replaced whole or not at all and must be\n"
        "regular files (a symbolic link to one is followed). Exit status: 0 done, 1 refused\n"
        "input or failed write, 2 wrong usage. vanta-hy3 --version shows the version.\n");
}

namespace {

CommandResult runUnescaped(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = arguments.front();
    const qsizetype operands = arguments.size() - 1;
    if (command == u"--help" || command == u"-h" || command == u"help") {
        CommandResult r;
        r.standardOutput = helpText().toUtf8();
        return r;
    }
    if (command == u"--version" || command == u"-V") {
        CommandResult r;
        r.standardOutput = QByteArrayLiteral("vanta-hy3 " VANTA_TOOL_VERSION "\n");
        return r;
    }
    if (command == u"dump") {
        QStringList files;
        TextEncoding encoding = TextEncoding::Utf8WithBom;
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& a = arguments[i];
            QString value;
            if (a == u"--encoding") {
                if (i + 1 >= arguments.size())
                    return usage(QStringLiteral("--encoding needs a value"));
                value = arguments[++i];
            } else if (a.startsWith(u"--encoding=")) {
                value = a.sliced(11);
            } else if (a.startsWith(u"--")) {
                return usage(QStringLiteral("dump has no option %1").arg(a));
            } else {
                files << a;
                continue;
            }
            const auto e = dumpEncoding(value);
            if (!e)
                return usage(QStringLiteral("encoding \"%1\" is none of utf-8-bom, utf-8, "
                                            "shift-jis")
                                 .arg(value));
            encoding = *e;
        }
        if (files.size() != 1)
            return usage(QStringLiteral("dump takes one file"));
        try {
            return dump(files.front(), encoding);
        } catch (const std::bad_alloc&) {
            return outOfMemory(files.front());
        }
    }
    if (command == u"check") {
        if (operands < 1)
            return usage(QStringLiteral("check takes one or more files"));
        CommandResult all;
        for (const QString& in : arguments.sliced(1)) {
            CommandResult one;
            try {
                one = check(in);
            } catch (const std::bad_alloc&) {
                one = outOfMemory(in);
            }
            all.standardOutput += one.standardOutput;
            all.messages += one.messages;
            all.exitCode = std::max(all.exitCode, one.exitCode);
        }
        return all;
    }
    if (command == u"gtfs")
        return gtfs(arguments.sliced(1));
    const bool build = command == u"build";
    const bool triangle = command == u"triangle";
    const bool tape = command == u"tape";
    if (!build && !triangle && !tape)
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    if (operands != 2)
        return usage(QStringLiteral("%1 takes an input and an output file").arg(command));
    const QString& in = arguments[1];
    const QString& out = arguments[2];
    try {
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
    if (auto reason = writeAll(outFd, result.standardOutput)) {
        errors += QStringLiteral("standard output: write error: %1\n").arg(*reason).toUtf8();
        exitCode = std::max<int>(exitCode, ExitBadInput);
    }
    // Nowhere is left to report a failure of the error stream itself.
    (void)writeAll(errFd, errors);
    return exitCode;
}

} // namespace hy3
