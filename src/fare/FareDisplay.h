// What route setting, stepping and display clear do to the main panel: its
// fare cells and its stop-name strip. Implemented by Form1 (views/); tests
// record it.
#pragma once

#include <QString>
#include <QVariant>

class FareDisplay
{
public:
    virtual ~FareDisplay() = default;

    // Value of Degit(cell): 0 is the hidden spare cell, 1..24 the fare cells.
    // Numbers come as int (never cut to 16 bits), route numbers as text.
    virtual void setCellValue(int cell, const QVariant& value) = 0;
    // ResetDegit of fare cell 1..24: lit = every segment on, else blank.
    virtual void ResetDegit(int cell, bool lit) = 0;
    // Handles pending window messages once and paints what they left pending,
    // so that the panel shows the new state.
    virtual void processPendingEvents() = 0;
    // Handles pending window messages once; what is left to paint, by them
    // or by the caller before and after, reaches the screen when the caller
    // returns to the event loop, in one frame.
    virtual void processPendingInput() = 0;
    virtual void SetChimei(const QString& name) = 0;
};
