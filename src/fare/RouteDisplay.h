// The two seams of route operation. RouteDisplay is what route setting,
// stepping and display clear need of the main panel and of the operation
// panel's other controls; EntryPanel is what they need of the entry frames
// and the stepping buttons. The windows implement them; tests record them.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// The arguments of one ticket-preview drawing, in the plug-in's order. The
// company index and the preview's device are the implementer's to add.
struct SeirikenDraw
{
    QString plgPath;   // SeiriPlgPath
    QString stopName;  // StopName of the row shown
    QString date;      // the ticket date text
    QString time;      // "hh:mm:ss", 24-hour
    int32_t route = 0; // numeric value of RouteNo
    int16_t seiriNum = 0;
    int16_t row = 0;
};

class RouteDisplay
{
public:
    virtual ~RouteDisplay() = default;

    // Value of Degit(cell): 0 is the hidden spare cell, 1..24 the fare cells.
    // Numbers come as int (never cut to 16 bits), route numbers as text.
    virtual void setCellValue(int cell, const QVariant& value) = 0;
    // ResetDegit of fare cell 1..24: lit = every segment on, else blank.
    virtual void ResetDegit(int cell, bool lit) = 0;
    // Handles pending window messages once, so that the panel repaints.
    virtual void processPendingEvents() = 0;
    virtual void SetChimei(const QString& name) = 0;
    // Announcement data of the route; errors it does not handle itself propagate.
    virtual void LoadTapeData(const QString& folder, const QString& route) = 0;

    // Ticket preview: clear picSeirikenPrev; draw into it and refresh it.
    virtual void clearPreview() = 0;
    virtual void drawPreview(const SeirikenDraw& draw) = 0;

    virtual bool nightFare() const = 0; // Check2 "深夜料金" checked

    // Clock and the controls of other subsystems that display clear locks.
    virtual void stopClockTimer() = 0;
    virtual void setClockCellsBlank() = 0; // Value "" on TimeDegit(0) and (1)
    virtual void startClockTimerIfVisible() = 0;
    virtual bool tapeAvailable() const = 0;
    virtual void setTapeGroupEnabled(bool enabled) = 0;   // grpQ_Tape
    virtual void setSliderFrameEnabled(bool enabled) = 0; // Frame6
};

class EntryPanel
{
public:
    virtual ~EntryPanel() = default;

    // Selected digit of List2(i) (i 0..4) or List3(i) (i 0..2); -1 without selection.
    virtual int routeListDigit(int i) const = 0;
    virtual int sectionListDigit(int i) const = 0;

    // Label2(0) and Label2(2), the keypad readout.
    virtual QString routeKeys() const = 0;
    virtual void setRouteKeys(const QString& text) = 0;
    virtual QString sectionKeys() const = 0;
    virtual void setSectionKeys(const QString& text) = 0;

    // Sends Frame1(index) (0 or 1) behind the other.
    virtual void sendFrameToBack(int index) = 0;

    virtual void setEntryFramesEnabled(bool enabled) = 0;  // Frame1(0) and (1)
    virtual void setSteppingEnabled(bool enabled) = 0;     // Command2(0) and (1)
    virtual void setDisplayClearEnabled(bool enabled) = 0; // Check1
};
