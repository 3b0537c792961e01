// Whole-program test support: an Xvfb server of the test's own on a free
// display, the real executable started on it, and the X11 calls to find its
// windows, read the screen and press keys and buttons.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <ostream>

// Readable rectangles and points in test failures.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << p.x() << "," << p.y();
}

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

// openbox on a display, with a home of its own so that no user configuration
// applies; it is ready once it has set _NET_SUPPORTING_WM_CHECK on the root window.
class Openbox
{
public:
    explicit Openbox(const QString& display);
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    bool ok() const { return m_ready; }

private:
    QTemporaryDir m_home;
    long m_pid = -1;
    bool m_ready = false;
};

// Where a whole-program test runs: a bare X server, or one with a window manager.
enum class Desktop
{
    Bare,
    Openbox,
};
const char* desktopName(Desktop desktop); // "Bare", "Openbox": test-name suffixes

// An Xvfb server with or without openbox on it, and a client connection to it.
class DesktopSession
{
public:
    explicit DesktopSession(Desktop desktop, QSize screen = {1280, 1024});
    ~DesktopSession();

    bool ok() const;
    Desktop desktop() const { return m_desktop; }
    const QString& display() const { return m_xvfb.display(); }
    QSize screenSize() const { return m_xvfb.screenSize(); }
    class X11Client& x() { return *m_x; }

private:
    Desktop m_desktop;
    XvfbServer m_xvfb;
    std::unique_ptr<Openbox> m_openbox;
    std::unique_ptr<class X11Client> m_x;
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
    // Geometry of the window's client area in root coordinates.
    QRect geometry(XWindowId window);
    // The client area with the frame the window manager put around it
    // (_NET_FRAME_EXTENTS); the client area itself on a bare server.
    QRect frameGeometry(XWindowId window);
    // The atoms of a property of type ATOM, by name (_NET_WM_STATE, ...).
    QStringList atomProperty(XWindowId window, const char* property);
    // A request to minimise the window, as a taskbar sends it (WM_CHANGE_STATE).
    void requestMinimise(XWindowId window);
    // Whether the window is mapped (not minimised, not withdrawn).
    bool isViewable(XWindowId window);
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
    // Further variables for the program's environment (QT_SCALE_FACTOR, ...),
    // given before the program starts.
    struct Environment
    {
        QProcessEnvironment extra;
    };
    ProgramUnderTest(const QString& display, const Environment& environment,
                     const std::function<void(const QString& folder)>& beforeStart);
    ~ProgramUnderTest();

    bool started() const { return m_started; }
    QProcess& process() { return m_process; }
    QString folder() const { return m_dir.path(); }
    // Waits for the process to end; the exit code, or nullopt on timeout or crash.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    // Copies the program and its modules into the folder, then lets beforeStart
    // put files beside them; the copy's path, or empty when there is none.
    QString copyExecutable(const std::function<void(const QString& folder)>& beforeStart);
    void start(const QString& display, const QString& workDir, const QString& exe,
               const QProcessEnvironment& extra = {});

    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_started = false;
};

// Polls until predicate holds or timeout passes, handling Qt events meanwhile.
bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

// Lets duration pass, handling Qt events meanwhile.
void pause(std::chrono::milliseconds duration);
