/*
 * Maps key presses to panel buttons, and panel buttons to their tool-tip texts. The two functions
 * are separate switches without shared state, so a key that changes has to change in both.
 */
#include "fare/ConsoleKeys.h"

#include <Qt>

std::optional<ConsoleKey> consoleKeyFor(int key, int modifiers)
{
    // Shift is part of typing + and * on many keyboards; the keypad flag only
    // says where the key lies.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    // Qt numbers Key_0 to Key_9 consecutively, so the difference is the digit: Key_7 - Key_0 gives
    // 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return ConsoleKey{ConsoleButton::Digit, key - Qt::Key_0};
    switch (key) {
    case Qt::Key_Slash:
        return ConsoleKey{ConsoleButton::RouteKey};
    case Qt::Key_Asterisk:
        return ConsoleKey{ConsoleButton::SectionKey};
    // Qt reports the keypad's key as Key_Enter and the main keyboard's as Key_Return.
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return ConsoleKey{ConsoleButton::Reset};
    case Qt::Key_Plus:
        return ConsoleKey{ConsoleButton::Forward};
    case Qt::Key_Minus:
        return ConsoleKey{ConsoleButton::Back};
    // With Num Lock off the keypad's . arrives as Key_Delete, with it on as Key_Period.
    case Qt::Key_Delete:
        return ConsoleKey{ConsoleButton::DisplayClear};
    case Qt::Key_Period:
        // The keypad's . is its Del key; the main keyboard's full stop is no button.
        if (modifiers & Qt::KeypadModifier)
            return ConsoleKey{ConsoleButton::DisplayClear};
        return std::nullopt;
    case Qt::Key_N:
        return ConsoleKey{ConsoleButton::NightFare};
    default:
        return std::nullopt;
    }
}

QString consoleKeyHint(ConsoleButton button, int digit)
{
    switch (button) {
    case ConsoleButton::Digit:
        return QStringLiteral("キー: %1").arg(digit);
    case ConsoleButton::RouteKey:
        return QStringLiteral("キー: /");
    case ConsoleButton::SectionKey:
        return QStringLiteral("キー: *");
    case ConsoleButton::Reset:
        return QStringLiteral("キー: Enter");
    case ConsoleButton::Forward:
        return QStringLiteral("キー: +");
    case ConsoleButton::Back:
        return QStringLiteral("キー: -");
    case ConsoleButton::DisplayClear:
        return QStringLiteral("キー: Delete（テンキーの .）");
    case ConsoleButton::NightFare:
        return QStringLiteral("キー: N");
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // when a new button has no case.
    return {};
}
