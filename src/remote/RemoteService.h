// The board on the session bus: io.github.faredisplay.Vanta_000, object
// /io/github/faredisplay/Board, interface io.github.faredisplay.Board1 with
// the methods and properties the README lists, and PropertiesChanged on every
// change. Only the session bus: nothing listens on the network or the system bus.
#pragma once

#include "remote/BoardControl.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <memory>

class RemoteBoard;

// The exported object; its public slots are the interface's methods.
class RemoteService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.faredisplay.Board1")
    Q_PROPERTY(QString Route READ Route)
    Q_PROPERTY(int Section READ Section)
    Q_PROPERTY(int Row READ Row)
    Q_PROPERTY(int StopCount READ StopCount)
    Q_PROPERTY(QString StopName READ StopName)
    Q_PROPERTY(QStringList Fares READ Fares)
    Q_PROPERTY(bool NightFare READ NightFare)
    Q_PROPERTY(bool DisplayCleared READ DisplayCleared)
    Q_PROPERTY(bool TapeAvailable READ TapeAvailable)
    Q_PROPERTY(QString Backlight READ Backlight)

public:
    RemoteService(RemoteBoard& board, const QDBusConnection& bus, QObject* parent = nullptr);

    remote::BoardControl& control() { return m_control; }

    QString Route() const { return m_board.state().route; }
    int Section() const { return m_board.state().section; }
    int Row() const { return m_board.state().row; }
    int StopCount() const { return m_board.state().stopCount; }
    QString StopName() const { return m_board.state().stopName; }
    QStringList Fares() const { return m_board.state().fares; }
    bool NightFare() const { return m_board.state().nightFare; }
    bool DisplayCleared() const { return m_board.state().displayCleared; }
    bool TapeAvailable() const { return m_board.state().tapeAvailable; }
    QString Backlight() const { return m_board.state().backlight; }

public slots:
    void SetRoute(const QString& route, const QString& section, const QDBusMessage& message);
    void Forward(const QDBusMessage& message);
    void Back(const QDBusMessage& message);
    void SetDisplayClear(bool on, const QDBusMessage& message);
    void SetNightFare(bool on, const QDBusMessage& message);
    void TapeNext(const QDBusMessage& message);
    void TapeBack(const QDBusMessage& message);
    void TapeStop(const QDBusMessage& message);
    void SetBacklight(const QString& state, const QDBusMessage& message);

private:
    void submit(const remote::Request& request, const QDBusMessage& message);
    void sendPropertiesChanged(const QStringList& names, const BoardState& now);

    RemoteBoard& m_board;
    QDBusConnection m_bus;
    remote::BoardControl m_control;
};

// The service with its name on the session bus.
class RemoteControl
{
public:
    ~RemoteControl();
    RemoteControl(const RemoteControl&) = delete;
    RemoteControl& operator=(const RemoteControl&) = delete;

    // Exports board and takes the bus name. When there is no session bus or
    // the name is taken, says so in one line on standard error and returns
    // nothing: the program runs on without remote control.
    static std::unique_ptr<RemoteControl> start(RemoteBoard& board);

    RemoteService& service() { return *m_service; }

private:
    RemoteControl(QDBusConnection bus, std::unique_ptr<RemoteService> service);

    QDBusConnection m_bus;
    std::unique_ptr<RemoteService> m_service;
};
