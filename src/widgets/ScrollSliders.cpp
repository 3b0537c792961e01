// The sliders have their highest value at the left end. A scroll bar with
// inverted appearance would still step its arrows and trough by the plain
// direction (the left arrow moving the thumb right), so each bar runs 0..span
// from the left and the value is counted back from the maximum.
#include "widgets/ScrollSliders.h"

#include "widgets/ChimeiCtl_B.h"

#include "core/Constants.h"
#include "widgets/PaletteColour.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <array>

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kLabelText(255, 192, 128); // 8438015

// Where each slider's caption, value label and bar stand in the frame.
struct SliderLayout
{
    QRect caption;
    const char16_t* text;
    QRect value;
    QRect slider;
};

const std::array<SliderLayout, slider::kCount> kLayouts{{
    {{4, 10, 65, 14}, u"ｽｸﾛｰﾙ速度", {70, 9, 38, 16}, {8, 27, 96, 12}},
    {{4, 43, 64, 14}, u"ｽｸﾛｰﾙ間隔", {70, 41, 38, 16}, {9, 60, 94, 12}},
}};

} // namespace

ScrollSliders::ScrollSliders(ChimeiCtl_B& stopNameCtl, QWidget* parent)
    : QFrame(parent), m_stopNameCtl(stopNameCtl)
{
    setObjectName(QStringLiteral("Frame6"));
    setFixedSize(115, 94);
    setAutoFillBackground(true);
    setPaletteColour(this, QPalette::Window, kDarkBlue);

    for (int i = 0; i < 2; ++i) {
        const SliderLayout& s = kLayouts[static_cast<size_t>(i)];
        const slider::Range r = slider::range(i);
        auto* caption = new QLabel(QString::fromUtf16(s.text), this);
        caption->setObjectName(QStringLiteral("Label3_%1").arg(i));
        caption->setGeometry(s.caption);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setPaletteColour(caption, QPalette::WindowText, Qt::white);

        auto* value = new QLabel(QString::number(r.initial), this);
        value->setObjectName(QStringLiteral("Label1_%1").arg(i));
        value->setGeometry(s.value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Box);
        value->setLineWidth(1);
        value->setAutoFillBackground(true);
        setPaletteColour(value, QPalette::Window, Qt::black);
        setPaletteColour(value, QPalette::WindowText, kLabelText);
        m_value[static_cast<size_t>(i)] = value;

        auto* slider = new QScrollBar(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("HScroll1_%1").arg(i));
        // What it tunes, not only its half-width caption.
        slider->setAccessibleName(i == 0 ? QStringLiteral("停名のスクロール速度")
                                         : QStringLiteral("停名のスクロール前の待ち時間"));
        slider->setGeometry(s.slider);
        slider->setRange(0, r.maximum - r.minimum);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setValue(r.maximum - r.initial);
        // A drag acts once, on release; arrows, trough and keys still act at once.
        slider->setTracking(false);
        // A scroll bar takes no focus by default: by Tab, the arrow keys move it.
        slider->setFocusPolicy(Qt::TabFocus);
        connect(slider, &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
        m_scroll[static_cast<size_t>(i)] = slider;
    }
}

int ScrollSliders::value(int index) const
{
    return slider::range(index).maximum - HScroll1(index)->value();
}

void ScrollSliders::setValue(int index, int value)
{
    const slider::Range r = slider::range(index);
    HScroll1(index)->setValue(r.maximum - std::clamp<int>(value, r.minimum, r.maximum));
}

void ScrollSliders::HScroll1_Change(int index)
{
    m_value[static_cast<size_t>(index)]->setText(QString::number(value(index)));
    m_stopNameCtl.setSpeed(static_cast<int16_t>(value(0)));
    m_stopNameCtl.setScrollStartWait(value(1));
}
