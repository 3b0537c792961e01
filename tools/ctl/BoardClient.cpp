/*
 * Sends method calls to the board over D-Bus and turns what comes back into plain Qt values, exit
 * statuses and messages. Calls block until a reply or the timeout; a failure keeps its D-Bus error
 * name, which exitStatus sorts and describe puts into words. Property maps, whether fetched whole
 * or received as a change, go through plainMap before the caller sees them. Changes reach the
 * handler given to watch and need a running event loop.
 */
#include "tools/ctl/BoardClient.h"

#include "remote/BoardControl.h"
#include "tools/ctl/CtlCommand.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

// Route setting holds the reply for its three-second lamp test, and a
// synchronous sound can hold a step: wait well beyond both.
constexpr int kCallTimeoutMs = 60000;

const QString kService = QLatin1String(remote::kServiceName);
const QString kPath = QLatin1String(remote::kObjectPath);
const QString kInterface = QLatin1String(remote::kInterface);
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

BoardClient::Reply replyOf(const QDBusMessage& m)
{
    if (m.type() == QDBusMessage::ErrorMessage)
        return {false, m.errorName(), m.errorMessage()};
    return {true, {}, {}};
}

// Values inside variants arrive as QDBusArgument where they are arrays.
QVariant plainValue(const QVariant& v)
{
    if (v.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = v.value<QDBusArgument>();
        // Only a string list is unpacked; an argument of another signature falls through and is
        // returned still packed.
        if (arg.currentSignature() == u"as")
            return qdbus_cast<QStringList>(arg);
    }
    // Unwraps by recursion, so a string list inside a nested variant is unpacked too.
    if (v.canConvert<QDBusVariant>())
        return plainValue(v.value<QDBusVariant>().variant());
    return v;
}

QVariantMap plainMap(const QVariantMap& in)
{
    QVariantMap out;
    for (auto it = in.begin(); it != in.end(); ++it)
        out.insert(it.key(), plainValue(it.value()));
    return out;
}

} // namespace

BoardClient::BoardClient(QDBusConnection bus) : m_bus(std::move(bus)) {}

BoardClient::Reply BoardClient::call(const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    m.setArguments(args);
    return replyOf(m_bus.call(m, QDBus::Block, kCallTimeoutMs));
}

std::optional<QVariantMap> BoardClient::properties(Reply* error)
{
    QDBusMessage m =
        QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
    // GetAll takes the interface name as its one argument; the call itself goes to the standard
    // Properties interface.
    m << kInterface;
    const QDBusMessage reply = m_bus.call(m, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = replyOf(reply);
        return std::nullopt;
    }
    return plainMap(qdbus_cast<QVariantMap>(reply.arguments().first()));
}

bool BoardClient::watch(std::function<void(const QVariantMap&)> handler, std::function<void()> gone)
{
    // Stored before the signal is connected, so the first change already finds its handler. A
    // second call would replace the handler but add another watcher.
    m_handler = std::move(handler);
    auto* watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    // gone is called without a check and must not be empty, whereas an empty handler is skipped in
    // onPropertiesChanged.
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [gone] { gone(); });
    // The slot is looked up by this text at run time, so its name and parameter types must match
    // the declaration in the class.
    return m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

void BoardClient::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList&)
{
    // The signal names the interface that changed, and others at the same path are dropped.
    // Invalidated names carry no values and are not passed on.
    if (interface == kInterface && m_handler)
        m_handler(plainMap(changed));
}

// Expects a failed reply: ok is not looked at, and an empty error name would end as kRefused.
int BoardClient::exitStatus(const Reply& r)
{
    const QString& e = r.errorName;
    if (e == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
        e == u"org.freedesktop.DBus.Error.NameHasNoOwner" ||
        e == u"org.freedesktop.DBus.Error.NoServer" ||
        e == u"org.freedesktop.DBus.Error.Disconnected" ||
        e == u"org.freedesktop.DBus.Error.UnknownObject")
        return ctl::kNoProgram;
    // The program ended while the call was on its way.
    if (e == u"org.freedesktop.DBus.Error.NoReply" && r.errorText.contains(u"disconnected"))
        return ctl::kNoProgram;
    if (e == u"org.freedesktop.DBus.Error.InvalidArgs")
        return ctl::kBadArguments;
    return ctl::kRefused;
}

QString BoardClient::describe(const Reply& r)
{
    switch (exitStatus(r)) {
    case ctl::kNoProgram:
        return QStringLiteral("no Vanta_000 is running on the session bus");
    case ctl::kBadArguments:
        return QStringLiteral("bad arguments: %1").arg(r.errorText);
    default:
        break;
    }
    const QString prefix = kInterface + QStringLiteral(".Error.");
    // The board's own errors lose the interface prefix, so <interface>.Error.X prints as X; other
    // names stay whole.
    const QString name =
        r.errorName.startsWith(prefix) ? r.errorName.mid(prefix.size()) : r.errorName;
    return QStringLiteral("refused (%1): %2").arg(name, r.errorText);
}
