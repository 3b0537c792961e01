// Which key presses which button of the operation panel.
#include "fare/ConsoleKeys.h"

#include <gtest/gtest.h>

namespace {

// The modifier flags decide as much as the key does. Control, Alt or Meta makes a chord that
// presses nothing, even on a key that matches without it, such as 7 or N, whereas Shift leaves N
// working.
TEST(ConsoleKeys, EachButtonHasItsKeysOnTheKeypadAndTheMainKeyboard)
{
    const int keypad = Qt::KeypadModifier;
    const int shift = Qt::ShiftModifier;
    struct Case
    {
        int key;
        int modifiers;
        // nullopt means that the press belongs to no button.
        std::optional<ConsoleKey> expected;
    };
    // Shift appears with * and + because many layouts need it to type them. Qt reports the
    // keypad's Enter as Key_Enter and the main one as Key_Return, so both need a row. The keypad's
    // point key gives Key_Period or, with Num Lock off, Key_Delete; only for Key_Period does the
    // keypad flag decide between display clear and nothing.
    const Case cases[] = {
        {Qt::Key_7, 0, ConsoleKey{ConsoleButton::Digit, 7}},
        {Qt::Key_7, keypad, ConsoleKey{ConsoleButton::Digit, 7}},
        {Qt::Key_0, keypad, ConsoleKey{ConsoleButton::Digit, 0}},
        {Qt::Key_9, 0, ConsoleKey{ConsoleButton::Digit, 9}},
        {Qt::Key_Slash, keypad, ConsoleKey{ConsoleButton::RouteKey}},
        {Qt::Key_Slash, 0, ConsoleKey{ConsoleButton::RouteKey}},
        {Qt::Key_Asterisk, keypad, ConsoleKey{ConsoleButton::SectionKey}},
        {Qt::Key_Asterisk, shift, ConsoleKey{ConsoleButton::SectionKey}},
        {Qt::Key_Enter, keypad, ConsoleKey{ConsoleButton::Reset}},
        {Qt::Key_Return, 0, ConsoleKey{ConsoleButton::Reset}},
        {Qt::Key_Plus, keypad, ConsoleKey{ConsoleButton::Forward}},
        {Qt::Key_Plus, shift, ConsoleKey{ConsoleButton::Forward}},
        {Qt::Key_Minus, keypad, ConsoleKey{ConsoleButton::Back}},
        {Qt::Key_Delete, 0, ConsoleKey{ConsoleButton::DisplayClear}},
        {Qt::Key_Delete, keypad, ConsoleKey{ConsoleButton::DisplayClear}},
        {Qt::Key_Period, keypad, ConsoleKey{ConsoleButton::DisplayClear}},
        {Qt::Key_N, 0, ConsoleKey{ConsoleButton::NightFare}},
        {Qt::Key_N, shift, ConsoleKey{ConsoleButton::NightFare}},
        // No button: the main keyboard's full stop, other keys, and chords.
        {Qt::Key_Period, 0, std::nullopt},
        {Qt::Key_Space, 0, std::nullopt},
        {Qt::Key_Tab, 0, std::nullopt},
        {Qt::Key_Left, keypad, std::nullopt},
        {Qt::Key_A, 0, std::nullopt},
        {Qt::Key_7, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Return, Qt::AltModifier, std::nullopt},
        {Qt::Key_N, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Plus, Qt::MetaModifier | keypad, std::nullopt},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, so the message must identify the row
    // by its key and modifiers.
    for (const Case& c : cases)
        EXPECT_EQ(consoleKeyFor(c.key, c.modifiers), c.expected)
            << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers;
}

TEST(ConsoleKeys, HintsNameTheKeys)
{
    // Only the digit hint depends on the second argument; the other buttons are asked for without
    // one.
    EXPECT_EQ(consoleKeyHint(ConsoleButton::Digit, 4), QStringLiteral("キー: 4"));
    EXPECT_EQ(consoleKeyHint(ConsoleButton::Forward), QStringLiteral("キー: +"));
    EXPECT_EQ(consoleKeyHint(ConsoleButton::Reset), QStringLiteral("キー: Enter"));
}

} // namespace
