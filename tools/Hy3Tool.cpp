#include "tools/Hy3Tool.h"

#include "core/Errors.h"
#include "fare/FareFile.h"
#include "text/Sjis.h"
#include "tools/RouteCsv.h"

#include <QFile>
#include <QSaveFile>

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

std::optional<QByteArray> readWholeFile(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot open: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: cannot read: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

CommandResult dump(const QString& path)
{
    QString error;
    const auto bytes = readWholeFile(path, error);
    if (!bytes)
        return failure(ExitBadInput, error);

    // Section 0 keeps the display's section rule out of a dump.
    const FareFileResult parsed = parseFareFile(*bytes, 0);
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
        if (parsed.errorRecord == 0)
            return failure(ExitBadInput,
                           QStringLiteral("%1: truncated at byte offset %2: no record count")
                               .arg(path)
                               .arg(parsed.errorOffset));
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
    if (offset < bytes->size())
        r.messages << QStringLiteral("%1: warning: %2 byte(s) after the last record, from byte "
                                     "offset %3, are ignored")
                          .arg(path)
                          .arg(bytes->size() - offset)
                          .arg(offset);
    r.standardOutput = writeStopTable(parsed.records).toUtf8();
    return r;
}

template <typename Reader> CommandResult convert(const QString& in, const QString& out, Reader read)
{
    QString error;
    const auto bytes = readWholeFile(in, error);
    if (!bytes)
        return failure(ExitBadInput, error);
    const auto csv = readCsv(*bytes);
    if (csv.error)
        return failure(ExitBadInput, located(in, *csv.error));
    const auto output = read(csv.value.rows);
    if (output.error)
        return failure(ExitBadInput, located(in, *output.error));
    if (const auto writeError = writeFileAtomically(out, output.value))
        return failure(ExitBadInput, *writeError);
    return {};
}

template <typename ReadRecords> auto fareFileFrom(ReadRecords readRecords)
{
    return [readRecords](const std::vector<CsvRow>& rows) {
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

Parsed<QByteArray> tapeFileFrom(const std::vector<CsvRow>& rows)
{
    Parsed<QByteArray> result;
    const auto lines = readTapeSource(rows);
    if (lines.error)
        result.error = lines.error;
    else
        result.value = writeTapeFile(lines.value);
    return result;
}

CommandResult usage(const QString& what)
{
    return failure(ExitUsage, QStringLiteral("vanta-hy3: %1; see vanta-hy3 --help").arg(what));
}

} // namespace

QString helpText()
{
    return QStringLiteral(
        "vanta-hy3: make and read the fare display's route files\n"
        "\n"
        "  vanta-hy3 dump FILE.hy3\n"
        "      Writes a fare data file as CSV (UTF-8) to standard output: a header line\n"
        "      StopName,SeiriNum,1,2,... then one line per stop with its name, ticket number\n"
        "      and fare columns; zero columns at the end of a line are left off.\n"
        "      Example: vanta-hy3 dump 120.hy3 > route120.csv\n"
        "\n"
        "  vanta-hy3 build IN.csv OUT.hy3\n"
        "      Writes a fare data file from such a CSV. The header names the fare column\n"
        "      (1..150) of each value, so 'StopName,SeiriNum,1,2,3,30' sets columns 1-3 and 30.\n"
        "      Empty cells are 0; a route has 2..301 stops.\n"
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
        "      fare display), sound flag (1..3 chooses a pre-announcement sound).\n"
        "      Example: vanta-hy3 tape announcements120.csv 120tp.csv\n"
        "\n"
        "Input CSV may be UTF-8 (with or without a byte-order mark) or Shift-JIS. Errors\n"
        "read FILE:LINE:COLUMN: what, where COLUMN counts fields from 1; nothing is written\n"
        "then. Exit status: 0 done, 1 refused input or failed write, 2 wrong usage.\n");
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    // commit() alone can rename a short file into place when the disk is full.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("%1: cannot write: %2").arg(path, reason);
    }
    if (!file.commit())
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    return std::nullopt;
}

CommandResult runCommand(const QStringList& arguments)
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
    if (command == u"dump") {
        if (operands != 1)
            return usage(QStringLiteral("dump takes one file"));
        return dump(arguments[1]);
    }
    const bool build = command == u"build";
    const bool triangle = command == u"triangle";
    const bool tape = command == u"tape";
    if (!build && !triangle && !tape)
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    if (operands != 2)
        return usage(QStringLiteral("%1 takes an input and an output file").arg(command));
    const QString& in = arguments[1];
    const QString& out = arguments[2];
    if (build)
        return convert(in, out, fareFileFrom(readStopTable));
    if (triangle)
        return convert(in, out, fareFileFrom(readTriangleRoute));
    return convert(in, out, tapeFileFrom);
}

} // namespace hy3
