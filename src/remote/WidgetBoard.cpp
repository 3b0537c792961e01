/*
 * Reads and drives a set of live Qt windows through their own widgets. The constructor looks up
 * buttons, fare cells and name strip once by object name, and later calls work on those cached
 * pointers, testing them for null before use. A state snapshot joins the facts from the route
 * callback with what the widgets show at that moment. Clicks and toggles travel back through one
 * change handler, while messages reach their listener through the prompter.
 */
#include "remote/WidgetBoard.h"

#include "remote/BoardControl.h"
#include "remote/NoticingPrompter.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace {

// Values up to KeySection carry their own enum number into the name, so reordering those
// enumerators would bind them to other widgets.
QString objectNameOf(BoardButton b)
{
    const int i = static_cast<int>(b);
    if (b <= BoardButton::KeySection)
        return QStringLiteral("CommandButton1_%1").arg(i);
    switch (b) {
    case BoardButton::Reset:
        return QStringLiteral("Command1_1");
    case BoardButton::Back:
        return QStringLiteral("Command2_0");
    case BoardButton::Forward:
        return QStringLiteral("Command2_1");
    case BoardButton::DisplayClear:
        return QStringLiteral("Check1");
    case BoardButton::NightFare:
        return QStringLiteral("Check2");
    case BoardButton::TapeBack:
        return QStringLiteral("cmdTapeBack");
    case BoardButton::TapeNext:
        return QStringLiteral("cmdTapeNext");
    case BoardButton::TapeStop:
        return QStringLiteral("cmdTapeStop");
    case BoardButton::BacklightOff:
        return QStringLiteral("Option4_0");
    case BoardButton::BacklightOn1:
        return QStringLiteral("Option4_1");
    case BoardButton::BacklightOn2:
        return QStringLiteral("Option4_2");
    default:
        return QString();
    }
}

} // namespace

WidgetBoard::WidgetBoard(QWidget& panel, QWidget& console, std::function<RouteFacts()> route,
                         NoticingPrompter& messages)
    : m_console(console), m_route(std::move(route)), m_messages(messages)
{
    // The array position is the enum value, which button() relies on; a control that isn't found
    // leaves nullptr.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] =
            m_console.findChild<QAbstractButton*>(objectNameOf(static_cast<BoardButton>(i)));
    // Object names count from 1, so m_cells[0] is Degit_1.
    for (size_t k = 0; k < m_cells.size(); ++k)
        m_cells[k] = panel.findChild<Q_Degit*>(QStringLiteral("Degit_%1").arg(k + 1));
    m_strip = panel.findChild<ChimeiCtl_B*>(QStringLiteral("ChimeiCtl"));
    // Tests m_changed when a signal arrives, so the handler may be set, replaced or emptied after
    // construction.
    const auto tell = [this] {
        if (m_changed)
            m_changed();
    };
    // One click that flips a checkable button emits both toggled and clicked, so the handler can
    // run twice for it.
    for (QAbstractButton* b : m_console.findChildren<QAbstractButton*>()) {
        connect(b, &QAbstractButton::clicked, this, tell);
        connect(b, &QAbstractButton::toggled, this, tell);
    }
}

// at() throws for a value past BacklightOn2; nullptr means the control wasn't found.
QAbstractButton* WidgetBoard::button(BoardButton b) const
{
    return m_buttons.at(static_cast<size_t>(b));
}

bool WidgetBoard::complete() const
{
    const auto found = [](const auto* w) { return w != nullptr; };
    return std::all_of(m_buttons.begin(), m_buttons.end(), found) &&
           std::all_of(m_cells.begin(), m_cells.end(), found) && m_strip;
}

BoardState WidgetBoard::state() const
{
    const RouteFacts facts = m_route();
    BoardState s;
    s.route = facts.routeNo;
    s.section = facts.sectionNo;
    s.stopCount = facts.stopCount;
    // Rows count from 1 and 0 means no stops: stopIndex 4 gives row 5.
    s.row = facts.stopCount > 0 ? facts.stopIndex + 1 : 0;
    if (m_strip)
        s.stopName = m_strip->shownName();
    s.fares.reserve(static_cast<qsizetype>(m_cells.size()));
    // A missing cell still adds an entry, keeping list positions in step with cell numbers.
    for (const Q_Degit* cell : m_cells)
        s.fares << (cell ? cell->shownText().trimmed() : QString());
    s.nightFare = checked(BoardButton::NightFare);
    s.displayCleared = checked(BoardButton::DisplayClear);
    // As the operator sees it: the group and its button enabled, whatever
    // window happens to be modal.
    if (const QAbstractButton* next = button(BoardButton::TapeNext))
        s.tapeAvailable = next->isEnabledTo(&m_console) && m_console.isEnabled();
    // Needs the three backlight enumerators to be consecutive: i = 1 must reach BacklightOn1.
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

// The change handler runs inside click(), before this returns; a missing button is skipped.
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

void WidgetBoard::setChangeHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}

void WidgetBoard::setMessageHandler(std::function<void(const QString&)> handler)
{
    m_messages.setListener(std::move(handler));
}
