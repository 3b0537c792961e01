/*
 * Turns a text, or the entries of an announcement file, into kana with MeCab and the reading
 * dictionaries, and checks dictionary files for bad lines. readingCommand parses its arguments,
 * opens the ReadingStep, gathers the dictionaries through dictionaryFor and hands them to each
 * read call. Output and messages are collected in a CommandResult, so nothing is printed here. The
 * same dictionary problems are warnings when a text is read but a failure when the dictionary
 * itself is checked.
 */
#include "tools/ReadingTool.h"
#include "tools/ToolText.h"

#include "reading/ReadingStep.h"
#include "sound/TapeData.h"
#include "text/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace hy3 {

namespace {

CommandResult failed(int code, const QString& message)
{
    CommandResult r;
    r.exitCode = code;
    r.messages << message;
    return r;
}

CommandResult usageOf(const QString& what)
{
    return failed(ExitUsage, ToolText::tr("vanta-hy3: %1; see vanta-hy3 --help").arg(what));
}

// The folder and the route an announcement file belongs to (NNNtp.csv).
std::optional<QString> routeOfTapeFile(const QString& path)
{
    // At least one digit is required: "120tp.csv" gives "120" and "120TP.CSV" does too, while
    // "tp.csv" gives nothing. The digits stay text, so leading zeros survive into the dictionary's
    // file name.
    static const QRegularExpression name(QStringLiteral("^([0-9]+)tp\\.csv$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = name.match(QFileInfo(path).fileName());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// The dictionaries the display would use, and each of their bad lines as a warning.
ReadingDictionary dictionaryFor(const QString& folder, const QString& route, QStringList& warnings)
{
    const QString dir = paths::withSeparator(folder);
    QStringList files{paths::resolveIgnoringCase(dir, ReadingDictionary::sharedFileName())};
    // An empty route means that the shared dictionary is used alone.
    if (!route.isEmpty())
        files << paths::resolveIgnoringCase(dir, ReadingDictionary::routeFileName(route));
    ReadingDictionary all;
    for (const QString& file : files) {
        std::vector<ReadingDictionaryProblem> problems;
        // Files are merged in list order, shared first and route second. Keep that order when
        // adding a source.
        all.merge(ReadingDictionary::read(file, &problems));
        for (const auto& p : problems)
            warnings << (p.line > 0 ? ToolText::tr("%1:%2: warning: %3; the line is skipped")
                                          .arg(file)
                                          .arg(p.line)
                                          .arg(p.what)
                                    : ToolText::tr("%1: warning: %2").arg(file, p.what));
    }
    return all;
}

// Lists the parts of a reading, one indented line each, for --why. A part that is a single space
// is left out, and one without kana is shown as not spoken rather than as an empty column.
QString reasons(const Reading& r)
{
    QString out;
    for (const ReadingPart& p : r.parts) {
        if (p.written == u" ")
            continue;
        // The three texts go in through one arg call, so a "%2" inside the written text is not
        // taken for a placeholder.
        out += QStringLiteral("  %1\t%2\t%3\n")
                   .arg(p.written, p.kana.isEmpty() ? ToolText::tr("(not spoken)") : p.kana,
                        sourceText(p));
    }
    return out;
}

} // namespace

bool isReadingDictionaryName(const QString& path)
{
    // Unlike the pattern for announcement files, the digits may be absent, because the shared
    // yomi.csv counts as well as 120yomi.csv.
    static const QRegularExpression name(QStringLiteral("^[0-9]*yomi\\.csv$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(QFileInfo(path).fileName()).hasMatch();
}

CommandResult checkReadingDictionary(const QString& path)
{
    std::vector<ReadingDictionaryProblem> problems;
    const ReadingDictionary d = ReadingDictionary::read(path, &problems);
    CommandResult r;
    // For a path that does not exist, this one message replaces whatever problems the read above
    // collected.
    if (!QFileInfo::exists(path))
        return failed(ExitBadInput, ToolText::tr("%1: no such file").arg(path));
    for (const auto& p : problems) {
        r.messages << (p.line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(p.line).arg(p.what)
                                  : QStringLiteral("%1: %2").arg(path, p.what));
    }
    // One bad line is enough for exit code 1, yet the summary below is still printed with the
    // number of readings that were accepted.
    if (!problems.empty())
        r.exitCode = ExitBadInput;
    r.standardOutput =
        ToolText::tr("%1: a reading dictionary: %2 reading(s)%3\n")
            .arg(path)
            .arg(d.size())
            .arg(problems.empty() ? QString()
                                  : ToolText::tr(", %1 bad line(s) skipped").arg(problems.size()))
            .toUtf8();
    return r;
}

CommandResult readingCommand(const QStringList& arguments)
{
    bool why = false;
    std::optional<QString> file, folder, route;
    QStringList texts;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Points at the variable the option fills, or is null for anything else. With "--route
        // 120", option is &route and the ++i below consumes "120", so the loop does not see it as
        // a TEXT.
        std::optional<QString>* option = a == u"--file"     ? &file
                                         : a == u"--folder" ? &folder
                                         : a == u"--route"  ? &route
                                                            : nullptr;
        if (a == u"--why") {
            why = true;
        } else if (option) {
            if (i + 1 >= arguments.size())
                return usageOf(ToolText::tr("%1 needs a value").arg(a));
            *option = arguments[++i];
        } else if (a.startsWith(u"--") && a != u"--") {
            return usageOf(ToolText::tr("reading has no option %1").arg(a));
        } else {
            // "--" lets a TEXT begin with dashes: "-- --why" reads the text "--why". It covers
            // just the next argument, and a "--" at the very end is itself the text.
            texts << (a == u"--" && i + 1 < arguments.size() ? arguments[++i] : a);
        }
    }
    // The equality is true when both a file and a text are given or when neither is, so exactly
    // one source gets through.
    if (file.has_value() == !texts.isEmpty() || texts.size() > 1)
        return usageOf(ToolText::tr("reading takes one TEXT or --file NNNtp.csv"));
    if (file && (folder || route))
        return usageOf(ToolText::tr("--file takes the folder and route from the file's name"));

    // Opened after the arguments are checked, so a usage mistake gives exit code 2 even where the
    // MeCab dictionary is not installed.
    const auto step = ReadingStep::open();
    if (!step)
        return failed(ExitBadInput, ToolText::tr("vanta-hy3: MeCab's IPA dictionary "
                                                 "(mecab-ipadic-utf8) does not open"));
    CommandResult r;
    if (!file) {
        // Warnings about bad dictionary lines go straight into r.messages; the exit code stays 0.
        const ReadingDictionary dict = dictionaryFor(folder.value_or(QStringLiteral(".")),
                                                     route.value_or(QString()), r.messages);
        const Reading reading = step->read(texts.front(), dict);
        QString out = reading.kana + u'\n';
        if (why)
            out += reasons(reading);
        r.standardOutput = out.toUtf8();
        return r;
    }

    const QString tapeRoute = routeOfTapeFile(*file).value_or(QString());
    if (tapeRoute.isEmpty())
        r.messages << ToolText::tr("%1: warning: not named NNNtp.csv; only the shared %2 "
                                   "applies")
                          .arg(*file, ReadingDictionary::sharedFileName());
    // A tape that cannot be read ends the command before any dictionary is loaded, with no
    // standard output. A warning about the file's name, added above, stays in the messages.
    const TapeData tape = TapeData::read(*file);
    if (!tape.ok()) {
        const TapeDataError& e = *tape.error;
        r.exitCode = ExitBadInput;
        r.messages << (e.line > 0 ? ToolText::tr("%1:%2: %3; the display switches the tape off")
                                        .arg(*file)
                                        .arg(e.line)
                                        .arg(e.what)
                                  : QStringLiteral("%1: %2").arg(*file, e.what));
        return r;
    }
    // For a bare file name path() is ".", so the dictionaries are then looked up in the current
    // folder.
    const QString dir = QFileInfo(*file).path();
    const ReadingDictionary dict = dictionaryFor(dir, tapeRoute, r.messages);
    QString out;
    int n = 0;
    for (const TapeEntry& e : tape.entries) {
        const Reading reading = step->read(e.Text, dict);
        // The number is filled in first and the two texts together, so a "%3" inside an
        // announcement is printed as it stands.
        out += QStringLiteral("%1\t%2\t%3\n").arg(++n).arg(e.Text, reading.kana);
        if (why)
            out += reasons(reading);
    }
    r.standardOutput = out.toUtf8();
    return r;
}

// The defaults named here are those that readingCommand falls back to; change the two together.
QString readingHelp()
{
    return ToolText::tr(
        "  vanta-hy3 reading [--why] [--folder DIR] [--route NUMBER] TEXT\n"
        "  vanta-hy3 reading [--why] --file NNNtp.csv\n"
        "      Prints the kana the announcement voice will be given for TEXT on the first\n"
        "      line, and with --why each part with its reading and what chose it (the\n"
        "      reading dictionary and its line, a rule, MeCab). The dictionaries are\n"
        "      yomi.csv and, with --route, NUMBERyomi.csv in DIR (default: this folder).\n"
        "      --file prints \"N, text, kana\" (tab-separated) for every entry of an\n"
        "      announcement file, with the dictionaries beside it.\n"
        "      Example: vanta-hy3 reading --why 120系統 御崎公園前\n"
        "\n");
}

} // namespace hy3
