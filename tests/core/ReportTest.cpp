// A handler's region reports whatever it throws once, as a plain message.
#include "core/Report.h"

#include "RecordingPrompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// Each region either ends normally, giving true and no prompt, or throws, giving false and exactly
// one prompt with the description of the mapped number.
TEST(ReportFailures, EachKindOfFailureBecomesOneMessage)
{
    struct Case
    {
        const char* name;
        std::function<void()> region;
        int number; // 0: the region ends normally
    };
    // The runtime_error's own "x" must not reach the user, since the text expected is the one for
    // err::Internal. The thrown int is no std::exception, so only a catch-all handler can stop it.
    const Case cases[] = {
        {"nothing thrown", [] {}, 0},
        {"an error with its number", [] { throw AppError(err::FileNotFound); }, err::FileNotFound},
        {"out of memory", [] { throw std::bad_alloc(); }, err::OutOfMemory},
        {"any other exception", [] { throw std::runtime_error("x"); }, err::Internal},
        {"not even an exception", [] { throw 42; }, err::Internal},
    };
    for (const Case& c : cases) {
        // A fresh prompter for each case keeps the count of one from including earlier prompts.
        RecordingPrompter prompter;
        const bool completed = report::reportFailures(prompter, c.region);
        EXPECT_EQ(completed, c.number == 0) << c.name;
        if (c.number == 0) {
            EXPECT_TRUE(prompter.prompts.empty()) << c.name;
            continue;
        }
        // An ASSERT, because the lines below index prompts[0].
        ASSERT_EQ(prompter.prompts.size(), 1u) << c.name;
        EXPECT_EQ(prompter.prompts[0].text, err::description(c.number)) << c.name;
        EXPECT_EQ(prompter.prompts[0].caption, appTitle()) << c.name;
        EXPECT_EQ(prompter.prompts[0].buttons, PromptButtons::Ok) << c.name;
        EXPECT_EQ(prompter.prompts[0].icon, PromptIcon::None) << c.name;
    }
}

TEST(ReportFailures, ARegionMayNameItsOwnText)
{
    RecordingPrompter prompter;
    // The optional third argument turns the AppError into the message text. FileNotFound is 53,
    // hence "own 53" in place of the table's description.
    report::reportFailures(
        prompter, [] { throw AppError(err::FileNotFound); },
        [](const AppError& e) { return QStringLiteral("own %1").arg(e.number()); });
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("own 53")});
}
