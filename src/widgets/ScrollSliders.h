// Frame6 of the operation panel: the two sliders that tune the stop-name
// scroll ("ｽｸﾛｰﾙ速度", "ｽｸﾛｰﾙ間隔") with their value labels. The night-fare box
// that also sits in the frame belongs to the route controls.
#pragma once

#include <QFrame>
#include <array>

class ChimeiCtl_B;
class QLabel;
class QScrollBar;

class ScrollSliders : public QFrame
{
    Q_OBJECT
public:
    // stopNameCtl receives Speed and ScrollStartWait on every change; it must outlive the frame.
    explicit ScrollSliders(ChimeiCtl_B& stopNameCtl, QWidget* parent = nullptr);

    // index 0: speed 1..2000, index 1: pause 0..3000 ms. A value outside the
    // range is brought to its end; a different value runs the change handling.
    int value(int index) const;
    void setValue(int index, int value);

private:
    void HScroll1_Change(int index);
    QScrollBar* HScroll1(int index) const { return m_scroll.at(static_cast<size_t>(index)); }

    ChimeiCtl_B& m_stopNameCtl;
    std::array<QScrollBar*, 2> m_scroll{};
    std::array<QLabel*, 2> m_value{};
};
