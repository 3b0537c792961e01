// The caption rules without windows: the full-width number text, label 1's
// words, and a failure part-way through the writing.
#include "panel/TicketCaptions.h"

#include "core/Errors.h"

#include "RecordingPrompter.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Padding adds a leading zero only below ten: 1 becomes ０１ and 0 becomes ００, while 10 and 100 come
// out the same with or without it.
TEST(TicketCaptions, NumberTextIsFullWidthAndPadsToTwoDigits)
{
    struct Case
    {
        int x;
        bool pad;
        const char16_t* text;
    };
    const Case cases[] = {
        {1, false, u"１"},    {9, false, u"９"},   {10, false, u"１０"},
        {24, false, u"２４"}, {0, true, u"００"},  {1, true, u"０１"},
        {10, true, u"１０"},  {23, true, u"２３"}, {100, true, u"１００"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ticket::numberText(c.x, c.pad), QString::fromUtf16(c.text))
            << c.x << (c.pad ? " padded" : "");
}

// Styles 2 to 9 share four words in pairs; the tested styles on either side of that range give an
// empty text.
TEST(TicketCaptions, FirstLabelWordsUseHalfWidthSpaces)
{
    const std::map<int, QString> words = {
        {-1, QString()},
        {0, QString()},
        {1, QString()},
        {2, QStringLiteral("な し")},
        {3, QStringLiteral("な し")},
        {4, QStringLiteral("無 券")},
        {5, QStringLiteral("無 券")},
        {6, QStringLiteral("券なし")},
        {7, QStringLiteral("券なし")},
        {8, QStringLiteral("券無し")},
        {9, QStringLiteral("券無し")},
        {10, QString()},
        {11, QString()},
        {12, QString()},
    };
    for (const auto& [style, word] : words)
        EXPECT_EQ(ticket::firstLabelWord(static_cast<int16_t>(style)), word) << style;
    // Checks the code point itself, since a full-width space in both the product and the table
    // above would look much the same and still compare equal.
    EXPECT_EQ(ticket::firstLabelWord(2).at(1), QChar(u' '));
}

// Records the writes and throws at the caption write number failAt.
class FailingLabels final : public TicketLabels
{
public:
    // Font and position writes succeed and are not counted, so failAt refers to captions alone.
    void setFontName(int, const QString&) override {}
    void setFontSize(int, int) override {}
    void setTop(int, int) override {}
    void setCaption(int index, const QString& text) override
    {
        // Counting comes before the comparison, so failAt starts at 1 and its default of 0 never
        // matches. The throw comes before the store, so the failing label has no entry in
        // captions.
        if (++writes == failAt)
            throw AppError(err::IndexOutOfRange);
        captions[index] = text;
    }
    int failAt = 0;
    int writes = 0;
    std::map<int, QString> captions;
};

TEST(TicketCaptions, FailureStopsTheWritingAndShowsOneMessage)
{
    FailingLabels labels;
    // Labels 1 to 4 are written and the fifth write throws: five attempts, four stored captions. A
    // count above 5 would mean that writing went on after the failure.
    labels.failAt = 5;
    RecordingPrompter prompter;
    mdlVanta_000::SeirikenNumSet(0, 0, labels, prompter);

    EXPECT_EQ(labels.writes, 5);
    EXPECT_EQ(labels.captions.size(), 4u);
    EXPECT_EQ(labels.captions.at(4), QStringLiteral("４"));
    ASSERT_EQ(prompter.prompts.size(), 1u);
    const Prompt& p = prompter.prompts[0];
    EXPECT_EQ(p.caption, QStringLiteral("エラー！"));
    EXPECT_EQ(p.icon, PromptIcon::Critical);
    EXPECT_EQ(p.buttons, PromptButtons::Ok);
    // SeirikenNumSet catches the error itself and turns it into this one message; an exception
    // that escaped would fail the test before any prompt was checked.
    EXPECT_EQ(p.text, QStringLiteral(
                          "エラーです！\n\nコード：9\n\n内容：インデックスが有効範囲にありません。"
                          "\n\nモジュール：IniIO-SeirikenNumSet( )"));
}

TEST(TicketCaptions, NoMessageWhenEveryWriteSucceeds)
{
    FailingLabels labels;
    RecordingPrompter prompter;
    mdlVanta_000::SeirikenNumSet(7, 1, labels, prompter);
    EXPECT_TRUE(prompter.prompts.empty());
    // Label 1's word, then labels 2..24.
    EXPECT_EQ(labels.writes, 24);
    // Style 7 puts a word on label 1 and lets the others carry their own index, so label 2 reads
    // ０２ and label 24 reads ２４.
    EXPECT_EQ(labels.captions.at(1), QStringLiteral("券なし"));
    EXPECT_EQ(labels.captions.at(2), QStringLiteral("０２"));
    EXPECT_EQ(labels.captions.at(24), QStringLiteral("２４"));
}

} // namespace
