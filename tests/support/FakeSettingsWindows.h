// Test doubles of the windows the settings transfers talk to: the operation
// panel's persisted state, the main window's position and the hooks of the
// option restore. Each records its calls in one log so that order shows.
#pragma once

#include "settings/Transfers.h"

#include <QString>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

class FakeCtrlPanel final : public CtrlPanelState
{
public:
    explicit FakeCtrlPanel(CallLog& log) : m_log(log) {}

    QPointF windowPos() const override { return pos; }
    void moveWindowLeft(int px) override
    {
        pos.setX(px);
        note("left", px);
    }
    void moveWindowTop(int px) override
    {
        pos.setY(px);
        note("top", px);
    }
    int16_t sliderValue(int index) const override { return sliders[index]; }
    void setSliderValue(int index, int16_t value) override
    {
        // A slider's change handling runs only for a different value.
        if (sliders[index] == value)
            return;
        sliders[index] = value;
        note(index == 0 ? "speed" : "wait", value);
    }
    int16_t entryMode() const override { return entry; }
    void setEntryMode(int16_t value) override
    {
        entry = value;
        note("entryMode", value);
    }
    int16_t nightFare() const override { return night; }
    void setNightFare(int16_t value) override
    {
        night = value;
        note("night", value);
    }
    int16_t previewOpen() const override { return preview; }
    void setPreviewOpen(int16_t value) override
    {
        preview = value;
        note("preview", value);
    }
    void entryFrameDoubleClick(int16_t index) override
    {
        if (index == 0 || index == 1)
            entry = index;
        note("doubleClick", index);
    }

    QPointF pos;
    int16_t sliders[2]{1, 0};
    int16_t entry = 0;
    int16_t night = 0;
    int16_t preview = 0;

private:
    void note(const char* what, int value)
    {
        m_log.push_back(what + (":" + std::to_string(value)));
    }
    CallLog& m_log;
};

class FakeMainWindow final : public MainWindowState
{
public:
    explicit FakeMainWindow(CallLog& log) : m_log(log) {}

    QPointF windowPos() const override { return pos; }
    void moveTo(int leftPx, int topPx) override
    {
        pos = QPointF(leftPx, topPx);
        m_log.push_back("moveTo:" + std::to_string(leftPx) + "," + std::to_string(topPx));
    }

    QPointF pos;

private:
    CallLog& m_log;
};

// Hooks that log each call.
inline OptionHooks recordingOptionHooks(CallLog& log)
{
    return {[&log] { log.push_back("reapplyBacklight"); },
            [&log] { log.push_back("previewColours"); },
            [&log](const QString& path) { log.push_back("SetPlgin:" + path.toStdString()); }};
}
