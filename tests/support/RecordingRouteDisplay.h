// Test doubles of the route seams: RecordingRouteDisplay stands for the fare
// cells and strip, the tape, the ticket preview and the locked controls at
// once, keeps what each would show, and logs every call in order;
// FakeEntryPanel holds what the entry frames hold.
#pragma once

#include "fare/EntryPanel.h"
#include "fare/FareDisplay.h"
#include "fare/PanelControls.h"
#include "fare/TicketPreview.h"
#include "sound/TapePort.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// Implements four interfaces in one object, so that calls arriving through different ones land in
// a single log and their order can be checked. Beside the log it keeps the latest state of the
// cells, stop name and clock, and a list of the tape routes and ticket drawings. A test steers it
// through clockVisible, tapeOk and tapeLoaded, which the class only reads, and through two hooks
// that let the test act in the middle of a call.
class RecordingRouteDisplay final : public FareDisplay,
                                    public TapePort,
                                    public TicketPreview,
                                    public PanelControls
{
public:
    enum class Look
    {
        Value,
        Lit,
        Blank
    };
    struct Cell
    {
        Look look = Look::Blank;
        QVariant value;
    };

    void setCellValue(int cell, const QVariant& value) override
    {
        // at() throws std::out_of_range for a cell outside 0..24, a negative one included, and
        // then nothing is logged. Cell 3 with value 120 logs "value 3 120".
        cells.at(static_cast<size_t>(cell)) = {Look::Value, value};
        log << QStringLiteral("value %1 %2").arg(cell).arg(value.toString());
    }
    void ResetDegit(int cell, bool lit) override
    {
        // A reset also drops the old value, so a cell that is lit or blank never carries a number
        // from before.
        cells.at(static_cast<size_t>(cell)) = {lit ? Look::Lit : Look::Blank, QVariant()};
        log << QStringLiteral("reset %1 %2").arg(cell).arg(lit ? "lit" : "blank");
    }
    void processPendingEvents() override
    {
        log << QStringLiteral("events");
        // The hook runs after the entry is logged, so whatever it sets off follows "events" in the
        // log.
        if (onEvents)
            onEvents();
    }
    // Shares the onEvents hook with processPendingEvents(); only the log entry tells the two
    // apart.
    void processPendingInput() override
    {
        log << QStringLiteral("input");
        if (onEvents)
            onEvents();
    }
    void SetChimei(const QString& name) override
    {
        stopName = name;
        log << QStringLiteral("stopName ") + name;
    }
    void LoadTapeData(const QString& folder, const QString& route) override
    {
        log << QStringLiteral("tape %1 %2").arg(folder, route);
        tapeRoutes << route;
        // Last on purpose: when the hook throws, the log and tapeRoutes already show the call.
        if (onTape)
            onTape();
    }
    void clearPreview() override { log << QStringLiteral("clearPreview"); }
    void drawPreview(const TicketDraw& draw) override
    {
        log << QStringLiteral("drawPreview");
        draws.push_back(draw);
    }
    void stopClockTimer() override
    {
        timerRunning = false;
        log << QStringLiteral("stopTimer");
    }
    void setClockCellsBlank() override
    {
        // This class never sets the flag back, so a test that waits for a second blanking must
        // clear it first.
        clockBlank = true;
        log << QStringLiteral("clockBlank");
    }
    void startClockTimerIfVisible() override
    {
        // An invisible clock also clears the flag, so a timer that was running before then reads
        // as stopped.
        timerRunning = clockVisible;
        log << QStringLiteral("startTimerIfVisible");
    }
    bool TapeAvailable() const override { return tapeOk; }
    // With the default flags both queries answer no; setting tapeOk alone turns both to yes, and
    // clearing tapeLoaded then leaves the tape available but not usable.
    bool TapeUsable() const override { return tapeOk && tapeLoaded; }
    // Kept as a flag without a log entry, so its place among the other calls is not recorded.
    void setTapeGroupEnabled(bool enabled) override { tapeGroupEnabled = enabled; }

    // Log entries starting with prefix, in order.
    QStringList logOf(const QString& prefix) const
    {
        // The prefix is used as a regular expression without escaping, so characters such as "("
        // or "." act as pattern signs. "value 1" also finds the entries of cells 10 to 19; a space
        // at the end narrows it to cell 1.
        return log.filter(QRegularExpression("^" + prefix));
    }

    std::array<Cell, 25> cells{};
    QString stopName;
    QStringList log;
    QStringList tapeRoutes;
    std::vector<TicketDraw> draws;
    bool timerRunning = false;
    bool clockVisible = false;
    bool clockBlank = false;
    bool tapeOk = false;
    bool tapeLoaded = true;
    bool tapeGroupEnabled = false;
    std::function<void()> onEvents; // runs inside processPendingEvents
    std::function<void()> onTape;   // runs inside LoadTapeData (may throw)
};

// Answers the digit queries from arrays the test fills and keeps the last value given to each
// setter. There is no log here: only the frames sent back keep their order and repeats.
class FakeEntryPanel final : public EntryPanel
{
public:
    // at() throws for an index outside the array: 0..4 here, 0..2 for the section lists.
    int routeListDigit(int i) const override { return routeLists.at(static_cast<size_t>(i)); }
    int sectionListDigit(int i) const override { return sectionLists.at(static_cast<size_t>(i)); }
    void showRouteKeys(const QString& text) override { route = text; }
    void showSectionKeys(const QString& text) override { section = text; }
    void sendFrameToBack(int index) override { frameSentBack.push_back(index); }
    void setEntryFramesEnabled(bool enabled) override { framesEnabled = enabled; }
    void setSteppingEnabled(bool enabled) override { steppingEnabled = enabled; }
    void setDisplayClearEnabled(bool enabled) override { displayClearEnabled = enabled; }
    void setSliderFrameEnabled(bool enabled) override { sliderFrameEnabled = enabled; }
    bool nightFare() const override { return night; }
    void setNightFare(bool on) override { night = on; }

    std::array<int, 5> routeLists{-1, -1, -1, -1, -1};
    std::array<int, 3> sectionLists{-1, -1, -1};
    QString route, section; // what the readouts show
    bool night = false;
    std::vector<int> frameSentBack;
    bool framesEnabled = true;
    bool steppingEnabled = false;
    bool displayClearEnabled = false;
    bool sliderFrameEnabled = true;
};
