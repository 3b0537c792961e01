// A Prompter that passes every question on and first tells a listener its
// text, so that a remote press can tell its caller that its handler reported a
// failure, while the message is still open.
#pragma once

#include "core/Prompter.h"

#include <functional>

class NoticingPrompter final : public Prompter
{
public:
    explicit NoticingPrompter(Prompter& shown) : m_shown(shown) {}

    PromptAnswer ask(const Prompt& prompt) override
    {
        if (m_listener)
            m_listener(prompt.text);
        return m_shown.ask(prompt);
    }

    void setListener(std::function<void(const QString&)> listener)
    {
        m_listener = std::move(listener);
    }

private:
    Prompter& m_shown;
    std::function<void(const QString&)> m_listener;
};
