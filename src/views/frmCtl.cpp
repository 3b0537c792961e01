/*
 * Assembles the operation panel and joins its controls to the tape and route controllers. The
 * constructor builds the widgets, then the tape, then the route, and binds the handlers last.
 * After that most methods pass a call on to the part that owns the value, so the window keeps no
 * copy of the settings state it reports.
 */
#include "views/frmCtl.h"

#include "fare/RouteControls.h"
#include "panel/BacklightButtons.h"
#include "panel/TicketPreviewPane.h"
#include "sound/TapeGroup.h"
#include "views/DesktopWindow.h"
#include "views/Form1.h"
#include "views/TabOrder.h"
#include "widgets/PaletteColour.h"
#include "widgets/ScrollSliders.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {

// Returns the widget so that a child can be made and positioned within one member initializer.
template <class W> W* placed(W* widget, QPoint at)
{
    widget->move(at);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& text, const QString& name,
                    const QString& accessible, const QRect& geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    b->setGeometry(geometry);
    return b;
}

} // namespace

// Members are built in the order the class declares them, whatever the order written here. The
// tape needs m_tapeGroup, and the route needs m_routeControls, m_tape and m_preview, so moving a
// declaration could hand over something not yet built.
frmCtl::frmCtl(const Services& s, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      // Below the slider frame, clear of every control the other folders place.
      m_command4(button(this, QStringLiteral("設定..."), QStringLiteral("Command4"),
                        QStringLiteral("設定"), {230, 149, 57, 21})),
      m_command8(button(this, QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("Command8"),
                        QStringLiteral("バージョン"), {289, 149, 56, 21})),
      m_sliders(placed(new ScrollSliders(*s.panel.ChimeiCtl(), this), {230, 52})),
      m_routeControls(new RouteControls(this, m_sliders)),
      m_backlight(placed(new BacklightButtons(s.options, s.prompter, s.panel, this, true), {231, 4})),
      m_tapeGroup(new TapeGroup(this, true)), m_preview(new TicketPreviewPane(*this, s.companion)),
      m_tape({s.options, s.sound, s.companion, *m_tapeGroup, *this}, s.createSpeech, s.voiceFolder),
      m_route({s.data, s.options, s.sound, s.clock, s.prompter, s.panel, *m_routeControls, m_tape,
               *m_preview, s.panel})
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    setPaletteColour(this, QPalette::Window, Qt::black);

    connect(m_command4, &QPushButton::clicked, this, &frmCtl::Command4_Click);
    connect(m_command8, &QPushButton::clicked, this, &frmCtl::Command8_Click);
    // Every member exists now: the controls may reach their handlers.
    m_routeControls->bind(m_route);
    m_tapeGroup->bind(m_tape);
    // Tab follows the panel's columns: the entry frame, the stepping column
    // (display clear, back and forward, the tape), the right column
    // (backlight, sliders, night fare, settings, version), the preview's
    // toggle on the right edge, then the preview beyond it.
    taborder::orderByColumns(*this, {135, 230, 340, kClientWidth});
}

// The route is destroyed before the tape it was given, and both go before the child widgets, which
// the QWidget base deletes afterwards.
frmCtl::~frmCtl() = default;

void frmCtl::releaseCaptions()
{
    m_backlight->releaseCaption();
    m_tapeGroup->releaseCaption();
}

// The tape is given this window as its TapeStepping, because m_route does not exist yet when the
// tape is built; its steps reach the route through here.
void frmCtl::Command2_Click(int index)
{
    m_route.Command2_Click(index);
}

// Without a handler the close is accepted.
void frmCtl::closeEvent(QCloseEvent* event)
{
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}

QPointF frmCtl::windowPos() const
{
    return desktopwindow::clientPosition(*this);
}

// The other coordinate is read back from the window, so left and top can be set separately and in
// either order.
void frmCtl::moveWindowLeft(int px)
{
    desktopwindow::moveClientTo(*this, {px, desktopwindow::clientPosition(*this).y()});
}

void frmCtl::moveWindowTop(int px)
{
    desktopwindow::moveClientTo(*this, {desktopwindow::clientPosition(*this).x(), px});
}

int16_t frmCtl::sliderValue(int index) const
{
    return static_cast<int16_t>(m_sliders->value(index));
}

void frmCtl::setSliderValue(int index, int16_t value)
{
    m_sliders->setValue(index, value);
}

int16_t frmCtl::entryMode() const
{
    return m_route.EntryMode();
}

void frmCtl::setEntryMode(int16_t value)
{
    m_route.setEntryMode(value);
}

int16_t frmCtl::nightFare() const
{
    return m_routeControls->nightFare() ? 1 : 0;
}

// Any nonzero value switches it on and reads back as 1, so a stored 5 becomes 1.
void frmCtl::setNightFare(int16_t value)
{
    m_routeControls->setNightFare(value != 0);
}

int16_t frmCtl::previewOpen() const
{
    return m_preview->previewOpen() ? 1 : 0;
}

void frmCtl::setPreviewOpen(int16_t value)
{
    m_preview->setPreviewOpen(value != 0);
}

void frmCtl::entryFrameDoubleClick(int16_t index)
{
    m_route.Frame1_DblClick(index);
}
