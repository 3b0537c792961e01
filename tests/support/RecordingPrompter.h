// Test double of Prompter: records every prompt and answers from a queue
// (Yes when the queue is empty).
#pragma once

#include "core/Prompter.h"

#include <QStringList>

#include <deque>
#include <vector>

class RecordingPrompter final : public Prompter
{
public:
    PromptAnswer ask(const Prompt& prompt) override
    {
        prompts.push_back(prompt);
        if (answers.empty())
            return prompt.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Yes;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Prompt& p : prompts)
            out << p.text;
        return out;
    }

    std::vector<Prompt> prompts;
    std::deque<PromptAnswer> answers;
};
