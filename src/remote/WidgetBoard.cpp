#include "remote/WidgetBoard.h"

#include "remote/BoardControl.h"
#include "remote/NoticingPrompter.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace {

QString objectNameOf(BoardButton b)
{
    const int i = static_cast<int>(b);
    if (b <= BoardButton::KeySection)
        return QStringLiteral("CommandButton1_%1").arg(i);
    switch (b) {
    case BoardButton::Reset: return QStringLiteral("Command1_1");
    case BoardButton::Back: return QStringLiteral("Command2_0");
    case BoardButton::Forward: return QStringLiteral("Command2_1");
    case BoardButton::DisplayClear: return QStringLiteral("Check1");
    case BoardButton::NightFare: return QStringLiteral("Check2");
    case BoardButton::TapeBack: return QStringLiteral("cmdTapeBack");
    case BoardButton::TapeNext: return QStringLiteral("cmdTapeNext");
    case BoardButton::TapeStop: return QStringLiteral("cmdTapeStop");
    case BoardButton::BacklightOff: return QStringLiteral("Option4_0");
    case BoardButton::BacklightOn1: return QStringLiteral("Option4_1");
    case BoardButton::BacklightOn2: return QStringLiteral("Option4_2");
    default: return QString();
    }
}

} // namespace

WidgetBoard::WidgetBoard(QWidget& panel, QWidget& console, std::function<RouteFacts()> route,
                         NoticingPrompter& messages)
    : m_panel(panel), m_console(console), m_route(std::move(route)),
      m_messages(messages)
{
    for (QAbstractButton* b : m_console.findChildren<QAbstractButton*>()) {
        connect(b, &QAbstractButton::clicked, this, &WidgetBoard::activity);
        connect(b, &QAbstractButton::toggled, this, &WidgetBoard::activity);
    }
}

QAbstractButton* WidgetBoard::button(BoardButton b) const
{
    return m_console.findChild<QAbstractButton*>(objectNameOf(b));
}

bool WidgetBoard::complete() const
{
    for (int i = 0; i <= static_cast<int>(BoardButton::BacklightOn2); ++i)
        if (!button(static_cast<BoardButton>(i)))
            return false;
    for (int k = 1; k <= 24; ++k)
        if (!m_panel.findChild<Q_Degit*>(QStringLiteral("Degit_%1").arg(k)))
            return false;
    return m_panel.findChild<ChimeiCtl_B*>(QStringLiteral("ChimeiCtl")) != nullptr;
}

BoardState WidgetBoard::state() const
{
    const RouteFacts facts = m_route();
    BoardState s;
    s.route = facts.routeNo;
    s.section = facts.sectionNo;
    s.stopCount = facts.stopCount;
    s.row = facts.stopCount > 0 ? facts.stopIndex + 1 : 0;
    if (const auto* strip = m_panel.findChild<ChimeiCtl_B*>(QStringLiteral("ChimeiCtl")))
        s.stopName = strip->shownName();
    s.fares.reserve(24);
    for (int k = 1; k <= 24; ++k) {
        const auto* cell = m_panel.findChild<Q_Degit*>(QStringLiteral("Degit_%1").arg(k));
        s.fares << (cell ? cell->shownText().trimmed() : QString());
    }
    s.nightFare = checked(BoardButton::NightFare);
    s.displayCleared = checked(BoardButton::DisplayClear);
    // As the operator sees it: the group and its button enabled, whatever
    // window happens to be modal.
    if (const QAbstractButton* next = button(BoardButton::TapeNext))
        s.tapeAvailable = next->isEnabledTo(&m_console) && m_console.isEnabled();
    for (int i = 0; i < 3; ++i) {
        const QAbstractButton* b =
            button(static_cast<BoardButton>(static_cast<int>(BoardButton::BacklightOff) + i));
        if (b && b->isChecked())
            s.backlight = remote::backlightName(i);
    }
    return s;
}

bool WidgetBoard::enabled(BoardButton b) const
{
    const QAbstractButton* w = button(b);
    // isEnabled() covers the frame, the group and the window around the button.
    return w && w->isEnabled();
}

bool WidgetBoard::checked(BoardButton b) const
{
    const QAbstractButton* w = button(b);
    return w && w->isCheckable() && w->isChecked();
}

void WidgetBoard::press(BoardButton b)
{
    if (QAbstractButton* w = button(b))
        w->click();
}

bool WidgetBoard::busy() const
{
    return m_route().settingRoute;
}

bool WidgetBoard::modalOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void WidgetBoard::setMessageHandler(std::function<void(const QString&)> handler)
{
    m_messages.setListener(std::move(handler));
}
