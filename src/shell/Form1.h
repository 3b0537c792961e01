// Form1: the fare display itself. A borderless 630 x 240 panel showing the panel
// picture, 24 fare cells under 24 ticket-number labels, and the stop-name strip.
#pragma once

#include "core/Constants.h"
#include <QImage>
#include <QWidget>
#include <array>

class ChimeiCtl_B;
class QLabel;
class QTimer;
class Q_Degit;
class Clock;

class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(Clock& clock, QWidget* parent = nullptr);

    // 0 is the hidden spare cell, 1..24 the fare cells.
    Q_Degit* Degit(int index) const { return m_degit.at(static_cast<size_t>(index)); }
    std::array<Q_Degit*, panel::kFareCells> fareCells() const;
    Q_Degit* TimeDegit(int index) const { return m_timeDegit.at(static_cast<size_t>(index)); }
    // 0 is the hidden spare label, 1..24 the ticket numbers.
    QLabel* lblSeiriNum(int index) const { return m_lblSeiriNum.at(static_cast<size_t>(index)); }
    ChimeiCtl_B* ChimeiCtl() const { return m_stopNameCtl; }
    QTimer* Timer1() const { return m_timer1; }

    // The picture holders: 0 OFF (built-in picture), 1 ON1, 2 ON2.
    QImage& imgRes(int index) { return m_imgRes.at(static_cast<size_t>(index)); }
    // The window's picture, drawn from the top-left corner at its own size over grey.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    // Cells 1..24: style 1, then blank.
    void InitDegitStyle();
    // The round-rect window region with a 2 x 2 corner ellipse.
    void applyPanelRegion();

    void Timer1_Timer();

signals:
    void DegitDblClick(int index);
    // Once, when the panel has painted its first frame.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Clock& m_clock;
    std::array<Q_Degit*, panel::kCellSlots> m_degit{};
    std::array<Q_Degit*, 2> m_timeDegit{};
    std::array<QLabel*, panel::kCellSlots> m_lblSeiriNum{};
    std::array<QImage, 3> m_imgRes;
    QImage m_picture;
    ChimeiCtl_B* m_stopNameCtl = nullptr;
    QTimer* m_timer1 = nullptr;
    QPoint m_dragOffset;
    bool m_draggingByHand = false;
    bool m_painted = false;
};

// The region of a w x h window whose corners a 2 x 2 ellipse cuts.
QRegion panelRegion(int width, int height);
