// Whole-program test support: an Xvfb server of the test's own on a free
// display, the real executable started on it, and the X11 calls to find its
// windows, read the screen and press keys and buttons.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct _XDisplay;
using XWindowId = unsigned long;

class XvfbServer
{
public:
    // Starts Xvfb with a free display number chosen by the server (-displayfd).
    explicit XvfbServer(QSize screen = {1280, 1024});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return m_pid > 0 && !m_display.isEmpty(); }
    long pid() const { return m_pid; }
    const QString& display() const { return m_display; } // ":N"
    QSize screenSize() const { return m_size; }

private:
    long m_pid = -1;
    QString m_display;
    QSize m_size;
};

class X11Client
{
public:
    explicit X11Client(const QString& display);
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool ok() const { return m_dpy != nullptr; }

    // A mapped top-level window whose title is title, waiting up to timeout.
    std::optional<XWindowId>
    waitForWindow(const QString& title,
                  std::chrono::milliseconds timeout = std::chrono::seconds(15));
    bool windowExists(const QString& title);
    // Geometry of the window in root coordinates.
    QRect geometry(XWindowId window);
    QImage grabScreen();
    QImage grab(const QRect& area);

    void click(QPoint rootPos, int button = 1);
    void doubleClick(QPoint rootPos);
    // Gives window the input focus, then presses and releases the key.
    void pressKey(XWindowId window, unsigned long keysym);
    // A close request, as a window manager's close button sends it.
    void requestClose(XWindowId window);
    void sync();

private:
    _XDisplay* m_dpy = nullptr;
};

// The program under test, started from a copy of the executable in a folder of its
// own (the settings file lives beside the executable) with workDir as its working folder.
// beforeStart gets that folder before the program starts, to put files beside it.
class ProgramUnderTest
{
public:
    ProgramUnderTest(const QString& display, const QString& workDir = QString(),
                     const std::function<void(const QString& folder)>& beforeStart = {});
    // An installed program run where it lies, as a person starts it.
    struct InPlace
    {
        QString executable;
    };
    ProgramUnderTest(const QString& display, const QString& workDir, const InPlace& installed);
    ~ProgramUnderTest();

    bool started() const { return m_started; }
    QProcess& process() { return m_process; }
    QString folder() const { return m_dir.path(); }
    // Waits for the process to end; the exit code, or nullopt on timeout or crash.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    void start(const QString& display, const QString& workDir, const QString& exe);

    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_started = false;
};

// Polls until predicate holds or timeout passes, handling Qt events meanwhile.
bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);
