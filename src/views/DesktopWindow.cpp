#include "views/DesktopWindow.h"

#include "views/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace desktopwindow {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An atom lasts as long as the server: each is asked for once a connection,
// as every question is a round trip the start-up waits for.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    static xcb_connection_t* askedOf = nullptr;
    static std::map<std::string, xcb_atom_t> known;
    if (c != askedOf) {
        known.clear();
        askedOf = c;
    }
    if (const auto it = known.find(name); it != known.end())
        return it->second;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    if (!reply)
        return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

// _NET_FRAME_EXTENTS, which includes the border of the window manager's frame
// window that Qt's frame geometry leaves out; nullopt when there is none.
std::optional<QMargins> frameExtents(const QWidget& window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window.windowHandle())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, id, atom(c, "_NET_FRAME_EXTENTS"),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // Device pixels; the program places in Qt's scaled ones. Rounded up, so that
    // a frame kept inside a screen is inside whole.
    const qreal ratio = std::max<qreal>(window.devicePixelRatioF(), 1);
    const auto logical = [ratio](uint32_t px) {
        return static_cast<int>(std::ceil(static_cast<qreal>(px) / ratio));
    };
    return QMargins(logical(e[0]), logical(e[2]), logical(e[1]), logical(e[3]));
}

QMargins bringWithinReach(QWidget& window)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const QMargins margins = frameMargins(window);
    const QRect client = window.geometry();
    const QPoint reachable = placement::reachablePosition(client, margins, screens);
    if (reachable != client.topLeft())
        moveClientTo(window, reachable);
    return margins;
}

void addSkipTaskbar(QWidget& window)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    // Qt keeps the states it finds on the unmapped window when it maps it.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        if (std::find(atoms, atoms + count, skip) != atoms + count)
            return; // kept from the last time it was shown
    }
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
}

class WindowGuard final : public QObject
{
public:
    enum class Rule
    {
        OutOfTaskbar,
        NeverMinimised,
    };
    WindowGuard(QWidget& window, Rule rule) : QObject(&window), m_window(window), m_rule(rule)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        if (m_rule == Rule::OutOfTaskbar && event->type() == QEvent::Show)
            addSkipTaskbar(m_window); // sent before the window is mapped
        if (m_rule == Rule::NeverMinimised && event->type() == QEvent::WindowStateChange &&
            (m_window.windowState() & Qt::WindowMinimized)) {
            // Not inside the state change itself: Qt is still handling it.
            QTimer::singleShot(0, &m_window, [w = &m_window] {
                if (!(w->windowState() & Qt::WindowMinimized))
                    return;
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                if (w->isVisible()) {
                    w->show();
                    w->raise();
                    w->activateWindow();
                }
            });
        }
        return false;
    }

private:
    QWidget& m_window;
    Rule m_rule;
};

// How long a window manager may take to frame a newly shown window.
constexpr int kFramingMs = 500;

} // namespace

QMargins frameMargins(const QWidget& window)
{
    if (const auto extents = frameExtents(window))
        return *extents;
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QPoint clientPosition(const QWidget& window)
{
    return window.geometry().topLeft();
}

void moveClientTo(QWidget& window, QPoint position)
{
    // setGeometry places the client area; move() would place the frame, whose
    // size is not known until the window manager has framed the window.
    window.setGeometry(QRect(position, window.size()));
}

void keepReachable(QWidget& window)
{
    const QMargins before = bringWithinReach(window);
    QPointer<QWidget> guarded(&window);
    QTimer::singleShot(kFramingMs, &window, [guarded, before] {
        if (guarded && frameMargins(*guarded) != before)
            bringWithinReach(*guarded);
    });
}

void keepOutOfTaskbar(QWidget& window)
{
    new WindowGuard(window, WindowGuard::Rule::OutOfTaskbar);
}

void keepFromMinimising(QWidget& window)
{
    new WindowGuard(window, WindowGuard::Rule::NeverMinimised);
}

} // namespace desktopwindow
