// The program's own command line: --help and --version (-h, -V) answer and
// end; anything else is refused, so that a mistyped option or one meant for
// Qt (-platform, -style, ...) never silently starts the program.
#pragma once

#include <string>
#include <vector>

class QTranslator;

struct CommandLineAnswer
{
    enum class Action
    {
        Start,   // no arguments: start the program
        Print,   // print text on standard output, end with status 0
        Refuse,  // print text on standard error, end with status 2
    };
    Action action = Action::Start;
    std::string text; // ends with a line break
};

// program is the name the messages give the program; args excludes argv[0].
// The texts come from translation (context ProgramText), English without one.
CommandLineAnswer answerCommandLine(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const QTranslator* translation = nullptr);

// The one line said when no display can be opened.
std::string noDisplayMessage(const std::string& program,
                             const QTranslator* translation = nullptr);
