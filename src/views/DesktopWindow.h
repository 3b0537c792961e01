// The program's top-level windows on a real desktop. A window's position is
// saved and restored as its client area's top-left corner, the one geometry
// that is known whether or not a window manager has framed the window yet
// (its frame is added later and differs between desktops).
#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace desktopwindow {

// The frame a window manager put around the window, as it tells it; zero
// before the window is framed and on a desktop without frames.
QMargins frameMargins(const QWidget& window);

QPoint clientPosition(const QWidget& window);
void moveClientTo(QWidget& window, QPoint position);

// Leaves the window where it is while it is reachable on the screens that
// exist now, and otherwise moves it just inside the nearest one; looks again
// once a window manager has had the time to put its frame around it.
void keepReachable(QWidget& window);

// The window stays out of the taskbar (_NET_WM_STATE_SKIP_TASKBAR on X11, set
// each time before it is shown, as a window manager drops it on hiding).
void keepOutOfTaskbar(QWidget& window);

// A window without a minimise button whose minimising would leave the program
// stuck (a modal dialog, or a panel the taskbar does not show) comes back
// at once when a window manager or a taskbar minimises it anyway.
void keepFromMinimising(QWidget& window);

} // namespace desktopwindow
