/*
 * Translates D-Bus calls into requests for m_control and its outcomes back into messages. Each
 * slot packs its arguments into a Request, and the reply goes out when the control calls the
 * lambda made in submit. State changes take a separate path, from the control's changed signal to
 * sendPropertiesChanged. RemoteControl::start builds the service, exports it and then claims the
 * name; the destructor gives both up.
 */
#include "remote/RemoteService.h"

#include "remote/RemoteBoard.h"

#include "core/ProgramText.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QVariantMap>
#include <cstdio>

using remote::Request;
using Kind = remote::Request::Kind;

RemoteService::RemoteService(RemoteBoard& board, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_board(board), m_bus(bus), m_control(board)
{
    connect(&m_control, &remote::BoardControl::changed, this,
            [this](const QStringList& names, const BoardState& now) {
                sendPropertiesChanged(names, now);
            });
}

void RemoteService::submit(const Request& request, const QDBusMessage& message)
{
    // Stops QtDBus from sending its own empty reply when the slot returns, which can be before the
    // request has run. The lambda keeps copies of bus and message because it can outlive this
    // call.
    message.setDelayedReply(true);
    QDBusConnection bus = m_bus;
    m_control.submit(request, [bus, message](const remote::Outcome& outcome) mutable {
        if (outcome.ok())
            bus.send(message.createReply());
        else
            bus.send(message.createErrorReply(outcome.error, outcome.text));
    });
}

void RemoteService::sendPropertiesChanged(const QStringList& names, const BoardState& now)
{
    QVariantMap values;
    for (const QString& name : names)
        values.insert(name, remote::propertyValue(now, name));
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(remote::kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The last argument is for names sent without their value; it is empty because the map holds a
    // value for each changed name.
    signal << QLatin1String(remote::kInterface) << values << QStringList();
    m_bus.send(signal);
}

// QtDBus fills the trailing QDBusMessage with the call itself, so callers pass just the two
// strings. They stay text so that "007" keys three digits.
void RemoteService::SetRoute(const QString& route, const QString& section, const QDBusMessage& m)
{
    submit({Kind::SetRoute, route, section}, m);
}

void RemoteService::Forward(const QDBusMessage& m)
{
    submit({Kind::Forward}, m);
}

void RemoteService::Back(const QDBusMessage& m)
{
    submit({Kind::Back}, m);
}

void RemoteService::SetDisplayClear(bool on, const QDBusMessage& m)
{
    // on is the wanted state, not a press; the empty braces skip route and section.
    submit({Kind::DisplayClear, {}, {}, on}, m);
}

void RemoteService::SetNightFare(bool on, const QDBusMessage& m)
{
    submit({Kind::NightFare, {}, {}, on}, m);
}

void RemoteService::TapeNext(const QDBusMessage& m)
{
    submit({Kind::TapeNext}, m);
}

void RemoteService::TapeBack(const QDBusMessage& m)
{
    submit({Kind::TapeBack}, m);
}

void RemoteService::TapeStop(const QDBusMessage& m)
{
    submit({Kind::TapeStop}, m);
}

void RemoteService::SetBacklight(const QString& state, const QDBusMessage& m)
{
    submit({Kind::Backlight, {}, {}, false, state}, m);
}

RemoteControl::RemoteControl(QDBusConnection bus, std::unique_ptr<RemoteService> service)
    : m_bus(std::move(bus)), m_service(std::move(service))
{
}

RemoteControl::~RemoteControl()
{
    // The name goes first, while m_service still exists, so that nobody finds the name without its
    // object behind it.
    m_bus.unregisterService(QLatin1String(remote::kServiceName));
    m_bus.unregisterObject(QLatin1String(remote::kObjectPath));
}

namespace {
void sayOff(const QString& why)
{
    const QString line = ProgramText::tr("%1: remote control is off: %2")
                             .arg(QCoreApplication::applicationName(), why);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}
} // namespace

std::unique_ptr<RemoteControl> RemoteControl::start(RemoteBoard& board)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        sayOff(ProgramText::tr("there is no session bus"));
        return nullptr;
    }
    auto service = std::make_unique<RemoteService>(board, bus);
    const QString path = QLatin1String(remote::kObjectPath);
    // Exported before the name is claimed, so that a caller who finds the name also finds the
    // object.
    if (!bus.registerObject(path, service.get(),
                            QDBusConnection::ExportAllSlots |
                                QDBusConnection::ExportAllProperties)) {
        sayOff(ProgramText::tr("its object cannot be exported"));
        return nullptr;
    }
    // DontQueueService makes a taken name fail now instead of being granted later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(remote::kServiceName),
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // The session connection is shared and outlives this function, so the export is withdrawn
        // by hand.
        bus.unregisterObject(path);
        sayOff(ProgramText::tr("the name %1 is taken (another instance runs)")
                   .arg(QLatin1String(remote::kServiceName)));
        return nullptr;
    }
    return std::unique_ptr<RemoteControl>(new RemoteControl(bus, std::move(service)));
}
