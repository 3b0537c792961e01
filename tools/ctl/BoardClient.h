// vanta-ctl's side of the session bus: calls to the board's interface, its
// properties, and its PropertiesChanged signal.
#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QVariantMap>
#include <functional>

class BoardClient : public QObject
{
    Q_OBJECT
public:
    explicit BoardClient(QDBusConnection bus);

    struct Reply
    {
        bool ok = false;
        QString errorName;
        QString errorText;
    };

    Reply call(const QString& method, const QVariantList& args);
    // Every property, or nothing (error set) when the board does not answer.
    std::optional<QVariantMap> properties(Reply* error = nullptr);
    // handler gets the changed properties; gone is called when the program ends.
    bool watch(std::function<void(const QVariantMap&)> handler, std::function<void()> gone);

    // The exit status and the one-line message for a failed reply.
    static int exitStatus(const Reply& r);
    static QString describe(const Reply& r);

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    QDBusConnection m_bus;
    std::function<void(const QVariantMap&)> m_handler;
};
