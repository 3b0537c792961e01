#include "shell/CommandLine.h"

#include "shell/VersionText.h"

CommandLineAnswer answerCommandLine(const std::string& program,
                                    const std::vector<std::string>& args)
{
    using Action = CommandLineAnswer::Action;
    if (args.empty())
        return {};
    // Every argument must be known before any is answered: "--help --bogus" is a mistake too.
    for (const std::string& arg : args) {
        if (arg != "--help" && arg != "-h" && arg != "--version" && arg != "-V")
            return {Action::Refuse, program + ": unknown argument '" + arg +
                                        "' (the program takes only --help or --version)\n"};
    }
    const std::string& first = args.front();
    if (first == "--version" || first == "-V")
        return {Action::Print, program + " " + std::to_string(kVersionMajor) + "." +
                                   std::to_string(kVersionMinor) + "." +
                                   std::to_string(kVersionRevision) + "\n"};
    return {Action::Print,
            "Usage: " + program + " [--help | --version]\n"
            "The fare display (運賃表示器) of a Japanese route bus and its driver's\n"
            "console. Start it in the folder that holds your route data, or choose\n"
            "the folders in the options (設定...). It takes no other arguments.\n"
            "  -h, --help     show this text and end\n"
            "  -V, --version  show the version and end\n"};
}

std::string noDisplayMessage(const std::string& program)
{
    return program + ": cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
}
