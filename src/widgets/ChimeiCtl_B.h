// ChimeiCtl_B: the stop-name strip of the main panel. A name of up to six
// characters stands still; a longer one rises through the window, paced by
// the event loop, and starts again after a pause until another name is set.
#pragma once

#include "widgets/StopNameStrip.h"
#include "widgets/GlyphRenderer.h"
#include "widgets/ScrollState.h"
#include "widgets/ServerStrip.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class ChimeiCtl_B : public QWidget
{
    Q_OBJECT
    // The strip's named settings; colours are 0x00BBGGRR.
    Q_PROPERTY(uint32_t BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint32_t ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int16_t Speed READ Speed WRITE setSpeed)
    Q_PROPERTY(int32_t ScrollStartWait READ ScrollStartWait WRITE setScrollStartWait)
    Q_PROPERTY(int16_t Mode READ Mode WRITE setMode)
    Q_PROPERTY(int16_t Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int16_t FontMode READ FontMode WRITE setFontMode)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
public:
    explicit ChimeiCtl_B(QWidget* parent = nullptr);
    // time paces the scroll; it must outlive the control.
    explicit ChimeiCtl_B(ScrollTime& time, QWidget* parent = nullptr);
    ~ChimeiCtl_B() override;

    // Colours are 0x00BBGGRR.
    uint32_t BackColor() const { return m_backColor; }
    void setBackColor(uint32_t colour); // lays strip and window plain: the name is gone
    uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(uint32_t colour); // for dots drawn from now on
    int16_t Speed() const { return m_speed; }
    void setSpeed(int16_t value) { m_speed = value; }
    int32_t ScrollStartWait() const { return m_scrollStartWait; }
    void setScrollStartWait(int32_t ms) { m_scrollStartWait = ms; }
    int16_t Mode() const { return m_mode; }
    void setMode(int16_t value) { m_mode = value; }
    int16_t Appearance() const { return m_appearance; }
    void setAppearance(int16_t value); // 0 flat, 1 sunken; lays the strip plain
    int16_t FontMode() const { return m_fontMode; }
    void setFontMode(int16_t value) { m_fontMode = value; }
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool value) { m_fontBold = value; }

    // Shows name and returns at once. A non-empty name ends a running scroll;
    // the empty name blanks the strip and lets a running scroll go on.
    void SetChimei(const QString& name);
    // The name last given to SetChimei: what the strip shows or scrolls.
    const QString& shownName() const { return m_name; }
    // Draws one Shift-JIS character unit with its top-left dot at (x, y) of the strip.
    void DrawDot16(int x, int y, const QByteArray& unit);
    void Refresh();

    // Runs the passes and pauses due by now; the frame timer calls it.
    void advanceScroll();

    bool isScrolling() const { return m_scroll.running(); }
    double stripTop() const { return m_top; }
    const StopNameStrip& strip() const { return m_strip; }
    // What the window shows: the strip at its top over the window's background.
    QImage windowImage() const;

    QSize sizeHint() const override { return {35, 192}; }

signals:
    // Each time the window shows a new frame, painted or sent to the server.
    void frameShown();

private:
    class Window;

    ChimeiCtl_B(std::unique_ptr<ElapsedScrollTime> ownTime, ScrollTime* time, QWidget* parent);

    // Draws into strip without repainting.
    void drawUnit(StopNameStrip& strip, int x, int y, const QByteArray& unit);
    void setTop(double top);
    void stripChanged(); // the strip's pixels or background changed: repaint
    void scheduleFrame(qint64 nowNs);
    void paintWindow(QPainter& painter) const;

    // The strip's own X window, when on an X server: frames of a rising
    // strip are copies the server makes, not repaints.
    std::unique_ptr<ServerStrip> m_server;
    std::unique_ptr<ElapsedScrollTime> m_ownTime;
    ScrollTime* m_time;
    GlyphRenderer m_renderer;
    StopNameStrip m_strip;
    ScrollState m_scroll;
    QTimer m_frameTimer;
    Window* m_window;
    double m_top = 0;
    QString m_name;

    uint32_t m_backColor = 8421504;
    uint32_t m_foreColor = 48895;
    int16_t m_speed = 5;
    int32_t m_scrollStartWait = 1500;
    int16_t m_mode = 2;
    int16_t m_appearance = 1;
    int16_t m_fontMode = 0;
    bool m_fontBold = false;

    // The pictures keep their own colours until the properties are written.
    uint32_t m_stripBack = 0x404040;
    uint32_t m_stripFore = 8438015;
    uint32_t m_windowBack = 0x404040;
};
