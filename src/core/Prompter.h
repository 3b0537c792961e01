// Every message box and yes/no question of the program goes through Prompter,
// so tests can see what was asked and answer it. Implemented by QtPrompter
// (shell/) on message boxes.
#pragma once

#include <QString>

enum class PromptButtons
{
    Ok,
    YesNo
};
enum class PromptIcon
{
    None,
    Question,
    Critical,
    Exclamation,
    Information
};
enum class PromptAnswer
{
    Ok,
    Yes,
    No
};

// Caption of every message box that does not name its own.
inline QString appTitle()
{
    return QStringLiteral("ミルテRev4");
}

struct Prompt
{
    QString text;
    QString caption = appTitle();
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;

    // A plain OK message with the application title and no icon.
    void message(const QString& text) { ask(Prompt{text}); }
};
