/*
 * Turns an argument list into an action and a text, and leaves the printing and the exit status to
 * the caller. answerCommandLine first checks every argument, then answers by the first one alone.
 * It and noDisplayMessage get their translated texts through say, which puts the program's name
 * in; the version line is joined here and is not translated.
 */
#include "shell/CommandLine.h"

#include "core/ProgramText.h"
#include "shell/VersionText.h"

namespace {

// The command line is answered before the application exists, so its texts
// are looked up in the translation directly.
std::string say(const QTranslator* translation, const char* source, const std::string& program)
{
    return ProgramText::early(translation, source).arg(QString::fromStdString(program)).toStdString();
}

// One arg() call for both, so that a "%2" in the program's name stays as it is.
std::string say(const QTranslator* translation, const char* source, const std::string& program,
                const std::string& other)
{
    return ProgramText::early(translation, source)
        .arg(QString::fromStdString(program), QString::fromStdString(other))
        .toStdString();
}

} // namespace

CommandLineAnswer answerCommandLine(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const QTranslator* translation)
{
    using Action = CommandLineAnswer::Action;
    // The empty braces give the struct's defaults: Action::Start and no text.
    if (args.empty())
        return {};
    // Every argument must be known before any is answered: "--help --bogus" is a mistake too.
    for (const std::string& arg : args) {
        // The match is exact and case-sensitive, so "-v" and "--help=1" are refused. The message
        // names the first unknown argument: "-h foo bar" complains about "foo".
        if (arg != "--help" && arg != "-h" && arg != "--version" && arg != "-V")
            return {Action::Refuse,
                    say(translation,
                        QT_TRANSLATE_NOOP("ProgramText", "%1: unknown argument '%2' (the program "
                                                         "takes only --help or --version)\n"),
                        program, arg)};
    }
    // front() needs a non-empty list, which the first return ensures. "-V -h" therefore prints the
    // version and "-h -V" the help.
    const std::string& first = args.front();
    if (first == "--version" || first == "-V")
        return {Action::Print, program + " " + std::to_string(kVersionMajor) + "." +
                                   std::to_string(kVersionMinor) + "." +
                                   std::to_string(kVersionRevision) + "\n"};
    // Only --help and -h can get this far, since the loop has refused everything else.
    return {Action::Print,
            say(translation,
                QT_TRANSLATE_NOOP("ProgramText",
                                  "Usage: %1 [--help | --version]\n"
                                  "The fare display (運賃表示器) of a Japanese route bus and its "
                                  "driver's\n"
                                  "console. Start it in the folder that holds your route data, "
                                  "or choose\n"
                                  "the folders in the options (設定...). It takes no other "
                                  "arguments.\n"
                                  "  -h, --help     show this text and end\n"
                                  "  -V, --version  show the version and end\n"),
                program)};
}

std::string noDisplayMessage(const std::string& program, const QTranslator* translation)
{
    return say(translation,
               QT_TRANSLATE_NOOP("ProgramText",
                                 "%1: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n"),
               program);
}
