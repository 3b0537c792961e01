// RemoteBoard on the real windows: the fare cells and the stop-name strip of
// the main panel, and the operation panel's buttons, found by their object
// names. A press is the button's click(), so it runs the same handler a mouse
// click runs, and a disabled button is never pressed.
#pragma once

#include "core/Constants.h"
#include "remote/RemoteBoard.h"

#include <QObject>
#include <array>
#include <functional>

class ChimeiCtl_B;
class NoticingPrompter;
class Q_Degit;
class QAbstractButton;
class QWidget;

// The route operation's own state, which no widget shows.
struct RouteFacts
{
    QString routeNo;
    int sectionNo = 0;
    int stopIndex = 0;
    int stopCount = 0;
    bool settingRoute = false; // a route setting runs now
};

class WidgetBoard final : public QObject, public RemoteBoard
{
public:
    // panel holds Degit_1..Degit_24 and ChimeiCtl; console the buttons. Both
    // windows and messages must outlive the board.
    WidgetBoard(QWidget& panel, QWidget& console, std::function<RouteFacts()> route,
                NoticingPrompter& messages);

    BoardState state() const override;
    bool enabled(BoardButton button) const override;
    bool checked(BoardButton button) const override;
    void press(BoardButton button) override;
    bool busy() const override;
    bool modalOpen() const override;
    void setMessageHandler(std::function<void(const QString&)> handler) override;
    // Told of every click and toggle of a console button, by anyone.
    void setChangeHandler(std::function<void()> handler) override;

    // True when every button and display part was found.
    bool complete() const;

private:
    QAbstractButton* button(BoardButton b) const;

    // Found once: the windows keep their controls for the whole run.
    std::array<QAbstractButton*, static_cast<size_t>(BoardButton::BacklightOn2) + 1> m_buttons{};
    std::array<const Q_Degit*, panel::kFareCells> m_cells{};
    const ChimeiCtl_B* m_strip = nullptr;
    QWidget& m_console;
    std::function<RouteFacts()> m_route;
    NoticingPrompter& m_messages;
    std::function<void()> m_changed;
};
