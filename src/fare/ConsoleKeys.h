// The keyboard of the operation panel: which key presses which button. All of
// it lies on a numeric keypad, where a driver's hand already is for the
// digits: / 系統, * 区間, Enter リセット, + データ送り, - データ戻し, the
// keypad's . (Del) 表示消去; N switches 深夜料金. The main keyboard's keys of
// the same characters do the same.
#pragma once

#include <QString>
#include <optional>

enum class ConsoleButton
{
    Digit,        // keypad key 0..9
    RouteKey,     // 系統
    SectionKey,   // 区間
    Reset,        // リセット of the entry frame in view
    Forward,      // データ送り
    Back,         // データ戻し
    DisplayClear, // 表示消去
    NightFare,    // 深夜料金
};

struct ConsoleKey
{
    ConsoleButton button;
    int digit = -1; // 0..9 for Digit

    bool operator==(const ConsoleKey&) const = default;
};

// The button a key press stands for; nullopt for keys of no button and for
// presses with Ctrl, Alt or Meta, which belong to shortcuts of their own.
// key is a Qt::Key value, modifiers Qt::KeyboardModifiers.
std::optional<ConsoleKey> consoleKeyFor(int key, int modifiers);

// The key named for a button in its tool tip, for example "キー: +".
QString consoleKeyHint(ConsoleButton button, int digit = -1);
