/*
 * Runs the end-to-end tests' world: a private Xvfb, optionally openbox on it, the program under
 * test as a child process, and an X client that watches and drives its windows. The server must be
 * up first, since its display number is handed to the window manager, the client and the program.
 * Children are tied to the test process by a parent-death signal and are also ended in
 * destructors. Nothing here is told when a window appears or changes, so the waits poll through
 * waitUntil, and a failed start shows as a state to query, not as an exception.
 */
#include "X11Harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// Starts the server and blocks until it reports a display number or exits. On failure m_display
// stays empty, whether the pipe, the fork or the server itself failed.
XvfbServer::XvfbServer(QSize screen) : m_size(screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // Everything the child needs is built before fork: it only execs.
    const std::string fd = std::to_string(fds[1]);
    // A 1280 by 1024 screen gives "1280x1024x24"; the depth of 24 is what grab relies on when it
    // splits pixels into colours.
    const std::string geometry =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    // Taken before the fork, so the child has the real parent's id to compare with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A test that crashes or is killed by its timeout takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal will ever come. The child has
        // then been handed to another parent, so the ids differ and it ends itself.
        if (getppid() != parent)
            _exit(127);
        close(fds[0]);
        // Only standard output and error are silenced. The pipe's write end stays open across
        // exec, because the server needs that descriptor for -displayfd.
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // With -displayfd the server picks a free display number itself, so tests running side by
        // side do not clash. -br makes the root black, the colour the corner test compares with,
        // and -noreset keeps the server from resetting when its last client disconnects.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(),
               "-nolisten", "tcp", "-br", "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit skips the exit handlers and static destructors
        // copied from the test process.
        _exit(127);
    }
    // The parent must drop its copy of the write end: otherwise a server that dies early would
    // never produce end of file, and the read loop below would hang.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // Stored before the wait for the number, so the destructor also ends a server that never
    // reported one.
    m_pid = pid;
    // The server writes its display number once it accepts connections.
    std::string number;
    // Read byte by byte up to the newline: "99\n" becomes ":99". End of file before any digit
    // leaves the display empty.
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        m_display = QStringLiteral(":") + QString::fromStdString(number);
}

XvfbServer::~XvfbServer()
{
    // The check matters because kill with 0 or a negative id addresses whole groups of processes.
    // Waiting after the signal reaps the child and leaves no zombie.
    if (m_pid > 0) {
        kill(static_cast<pid_t>(m_pid), SIGTERM);
        int status = 0;
        waitpid(static_cast<pid_t>(m_pid), &status, 0);
    }
}

namespace {

// Forks and execs argv with the environment additions env (NAME=VALUE); the
// child ends with its parent. Everything is built before fork: the child only execs.
pid_t spawnQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    // These pointers refer to the strings in argv and env, which the caller keeps alive through
    // the fork; exec takes non-const pointers but does not change the text.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment: ours, with the names env gives replaced.
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        // The '=' is kept in the name, so a given "HOME=/x" replaces "HOME=/root" but leaves
        // "HOMEPAGE=y" alone.
        const auto name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env)
            replaced = replaced || std::string_view(given).substr(0, name.size()) == name;
        if (!replaced)
            envp.push_back(*e);
    }
    for (const std::string& given : env)
        envp.push_back(const_cast<char*>(given.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // The executable is looked up in the PATH of the calling process, not in the one inside
        // envp.
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    // Negative when the fork failed. A failed exec still returns a positive id, so the caller has
    // to notice it by other means, as Openbox does with its readiness wait.
    return pid;
}

// The window _NET_SUPPORTING_WM_CHECK names on w, or 0.
Window supportingWmCheck(Display* dpy, Window w)
{
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(dpy, w, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Xlib hands over format 32 items as longs, also where a long has 64 bits, so one item can
        // be read as a Window.
        if (items == 1 && format == 32)
            found = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return found;
}

} // namespace

// Gives openbox an empty home and empty XDG folders, so the user's own settings cannot change
// frames or placement in the tests.
Openbox::Openbox(const QString& display)
{
    if (!m_home.isValid())
        return;
    const std::string home = m_home.path().toStdString();
    const std::vector<std::string> env = {
        "DISPLAY=" + display.toStdString(), "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
        "XDG_DATA_HOME=" + home + "/data", "XDG_STATE_HOME=" + home + "/state"};
    const pid_t pid = spawnQuietly({"openbox"}, env);
    if (pid <= 0)
        return;
    // Stored before the remaining steps, so the destructor ends openbox even when the display
    // cannot be opened or readiness times out.
    m_pid = pid;
    Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
    if (!dpy)
        return;
    // Ready when the root names a check window that names itself, as EWMH asks.
    m_ready = waitUntil(
        [&] {
            const Window check = supportingWmCheck(dpy, DefaultRootWindow(dpy));
            return check != 0 && supportingWmCheck(dpy, check) == check;
        },
        std::chrono::seconds(10));
    XCloseDisplay(dpy);
}

Openbox::~Openbox()
{
    if (m_pid > 0) {
        kill(static_cast<pid_t>(m_pid), SIGTERM);
        int status = 0;
        waitpid(static_cast<pid_t>(m_pid), &status, 0);
    }
}

// The result becomes part of the parameterised tests' names, where gtest accepts only letters,
// digits and underscores.
const char* desktopName(Desktop desktop)
{
    return desktop == Desktop::Openbox ? "Openbox" : "Bare";
}

// Builds in order of need: server, window manager, then client. Openbox's constructor waits until
// it manages the display, so windows opened afterwards get their frames from the start.
DesktopSession::DesktopSession(Desktop desktop, QSize screen)
    : m_desktop(desktop), m_xvfb(screen)
{
    if (!m_xvfb.ok())
        return;
    if (desktop == Desktop::Openbox)
        m_openbox = std::make_unique<Openbox>(m_xvfb.display());
    m_x = std::make_unique<X11Client>(m_xvfb.display());
}

DesktopSession::~DesktopSession() = default;

// A bare session has no Openbox object and passes that check; a session with one also needs it to
// have become ready.
bool DesktopSession::ok() const
{
    return m_xvfb.ok() && m_x && m_x->ok() && (!m_openbox || m_openbox->ok());
}

namespace {
// Windows come and go while the tests walk the tree (a window manager's frames,
// a dialog closing): a request on one that is gone fails, it does not end the test.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. The failed request reports through its own result instead, such as
    // the zero from XGetWindowAttributes.
    return 0;
}
} // namespace

X11Client::X11Client(const QString& display)
{
    // The handler belongs to the whole process, not to this connection, and stays in place after
    // the client is destroyed.
    XSetErrorHandler(ignoreXError);
    m_dpy = XOpenDisplay(display.toLocal8Bit().constData());
}

X11Client::~X11Client()
{
    if (m_dpy)
        XCloseDisplay(m_dpy);
}

namespace {
// Reads only the UTF-8 title. A window without that property, or one already gone, gives an empty
// string.
QString windowTitle(Display* dpy, Window w)
{
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    QString title;
    // The length counts 32-bit units, so 1024 covers 4096 bytes; for UTF-8 text, items then counts
    // bytes.
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<char*>(data), static_cast<qsizetype>(items));
        XFree(data);
    }
    return title;
}

// IsViewable needs every ancestor mapped too, so a window inside a hidden frame counts as not
// shown. A window that is gone gives false.
bool isMapped(Display* dpy, Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

// Searches depth first and returns the first viewable window with the title. Unviewable children
// are not descended into, since nothing below them can be viewable.
std::optional<Window> findTitled(Display* dpy, Window root, const QString& title)
{
    Window rootRet, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, root, &rootRet, &parent, &children, &count))
        return std::nullopt;
    // A window manager reparents the program's windows into frames of its own.
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (windowTitle(dpy, children[i]) == title && isMapped(dpy, children[i]))
            found = children[i];
        else if (isMapped(dpy, children[i]))
            found = findTitled(dpy, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}
} // namespace

// Repeats the search until the title turns up or the time runs out, which returns an empty
// optional.
std::optional<XWindowId> X11Client::waitForWindow(const QString& title,
                                                  std::chrono::milliseconds timeout)
{
    std::optional<XWindowId> found;
    waitUntil(
        [&] {
            found = findTitled(m_dpy, DefaultRootWindow(m_dpy), title);
            return found.has_value();
        },
        timeout);
    return found;
}

// Looks once without waiting. A window that exists but is hidden counts as absent.
bool X11Client::windowExists(const QString& title)
{
    return findTitled(m_dpy, DefaultRootWindow(m_dpy), title).has_value();
}

// The attributes' own position is relative to the parent, which may be a window manager's frame,
// so the origin is translated to root coordinates. A window that is gone gives a null rectangle.
QRect X11Client::geometry(XWindowId window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_dpy, window, &a))
        return {};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(m_dpy, window, DefaultRootWindow(m_dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Widens the client area by the borders the window manager publishes. A 353 by 173 window at (926,
// 846) with borders of 1 left, 1 right, 20 top and 5 bottom gives a frame at (925, 826) of 355 by
// 198, ending at (1279, 1023). Without the property the client area is returned as it is.
QRect X11Client::frameGeometry(XWindowId window)
{
    const QRect client = geometry(window);
    const Atom extents = XInternAtom(m_dpy, "_NET_FRAME_EXTENTS", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    QRect frame = client;
    if (XGetWindowProperty(m_dpy, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        if (items == 4 && format == 32) {
            const long* e = reinterpret_cast<long*>(data); // left, right, top, bottom
            frame = client.adjusted(static_cast<int>(-e[0]), static_cast<int>(-e[2]),
                                    static_cast<int>(e[1]), static_cast<int>(e[3]));
        }
        XFree(data);
    }
    return frame;
}

// Returns the names of up to 64 atoms in the property, or an empty list when the window does not
// have it.
QStringList X11Client::atomProperty(XWindowId window, const char* property)
{
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    QStringList names;
    if (XGetWindowProperty(m_dpy, window, XInternAtom(m_dpy, property, False), 0, 64, False,
                           XA_ATOM, &type, &format, &items, &after, &data) == Success &&
        data) {
        const Atom* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* name = XGetAtomName(m_dpy, atoms[i]);
            if (name) {
                names.append(QString::fromLatin1(name));
                XFree(name);
            }
        }
        XFree(data);
    }
    return names;
}

// Sent to the root, as ICCCM lays down for iconifying, with the event masks a window manager
// listens on. On the bare server no manager is there to act on it.
void X11Client::requestMinimise(XWindowId window)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(m_dpy, "WM_CHANGE_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = IconicState;
    XSendEvent(m_dpy, DefaultRootWindow(m_dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(m_dpy);
}

bool X11Client::isViewable(XWindowId window)
{
    return isMapped(m_dpy, window);
}

// Reads from the root, so the image holds what is visible there, overlapping windows included. The
// area must lie within the screen; otherwise the request fails and a null image is returned.
QImage X11Client::grab(const QRect& area)
{
    XImage* xi = XGetImage(m_dpy, DefaultRootWindow(m_dpy), area.x(), area.y(),
                           static_cast<unsigned>(area.width()),
                           static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!xi)
        return {};
    QImage img(area.width(), area.height(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // Each pixel is 0xRRGGBB: 0xF8D272 splits into red 0xF8, green 0xD2 and blue 0x72.
            const unsigned long p = XGetPixel(xi, x, y);
            img.setPixel(x, y,
                         qRgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)));
        }
    }
    XDestroyImage(xi);
    return img;
}

QImage X11Client::grabScreen()
{
    const Screen* s = DefaultScreenOfDisplay(m_dpy);
    return grab(QRect(0, 0, WidthOfScreen(s), HeightOfScreen(s)));
}

// The position is in root coordinates, and -1 means the screen the pointer is on. The last
// argument is a delay in milliseconds, so the release follows the press by 30.
void X11Client::click(QPoint rootPos, int button)
{
    XTestFakeMotionEvent(m_dpy, -1, rootPos.x(), rootPos.y(), 0);
    XTestFakeButtonEvent(m_dpy, static_cast<unsigned>(button), True, 0);
    XTestFakeButtonEvent(m_dpy, static_cast<unsigned>(button), False, 30);
    XFlush(m_dpy);
}

void X11Client::doubleClick(QPoint rootPos)
{
    XTestFakeMotionEvent(m_dpy, -1, rootPos.x(), rootPos.y(), 0);
    // The delays add up: presses at about 20 and 60 ms, releases at 40 and 80, close enough
    // together to count as one double click.
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(m_dpy, 1, True, 20);
        XTestFakeButtonEvent(m_dpy, 1, False, 20);
    }
    XFlush(m_dpy);
}

// XTest keys go to whichever window has the focus, so it is set first, and the pause gives the
// program time to handle the change. No modifier is pressed, so the keysym must be one its key
// gives unshifted.
void X11Client::pressKey(XWindowId window, unsigned long keysym)
{
    XSetInputFocus(m_dpy, window, RevertToParent, CurrentTime);
    XSync(m_dpy, False);
    QThread::msleep(100);
    const KeyCode code = XKeysymToKeycode(m_dpy, keysym);
    XTestFakeKeyEvent(m_dpy, code, True, 0);
    XTestFakeKeyEvent(m_dpy, code, False, 30);
    XFlush(m_dpy);
}

// Sends the message a window manager sends for its close button, straight to the window, so it
// works on the bare server too. The program may answer with a question instead of closing.
void X11Client::requestClose(XWindowId window)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(m_dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_dpy, window, False, NoEventMask, &ev);
    XFlush(m_dpy);
}

// Returns once the server has handled every request sent so far; False keeps events that have
// arrived in the queue.
void X11Client::sync()
{
    XSync(m_dpy, False);
}

// Gives each test its own copy of the program and its modules, and returns the copy's path, or an
// empty string if the copy failed. beforeStart runs last, when the folder is filled but the
// program is not yet running, so it can add or change files.
QString ProgramUnderTest::copyExecutable(
    const std::function<void(const QString& folder)>& beforeStart)
{
    const QString exe = m_dir.filePath(QStringLiteral(VANTA_EXE_NAME));
    // The folder is fresh, so a failed copy leaves no executable behind.
    if (!QFile::copy(QStringLiteral(VANTA_EXE), exe))
        return QString();
    // The modules the program loads on its first sound and announcement lie
    // beside it in the build tree.
    const QDir built = QFileInfo(QStringLiteral(VANTA_EXE)).dir();
    for (const QString& module : built.entryList({QStringLiteral("libvanta_*.so")}, QDir::Files))
        QFile::copy(built.filePath(module), m_dir.filePath(module));
    if (beforeStart)
        beforeStart(m_dir.path());
    return exe;
}

ProgramUnderTest::ProgramUnderTest(const QString& display, const QString& workDir,
                                   const std::function<void(const QString& folder)>& beforeStart)
{
    const QString exe = copyExecutable(beforeStart);
    if (!exe.isEmpty())
        start(display, workDir, exe);
}

ProgramUnderTest::ProgramUnderTest(const QString& display, const Environment& environment,
                                   const std::function<void(const QString& folder)>& beforeStart)
{
    const QString exe = copyExecutable(beforeStart);
    if (!exe.isEmpty())
        start(display, QString(), exe, environment.extra);
}

// Runs the given executable where it lies; nothing is copied.
ProgramUnderTest::ProgramUnderTest(const QString& display, const QString& workDir,
                                   const InPlace& installed)
{
    start(display, workDir, installed.executable);
}

void ProgramUnderTest::start(const QString& display, const QString& workDir, const QString& exe,
                             const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a session bus of the test's own, a bus that is not there: libdbus
    // would otherwise autolaunch one, forking the program while its threads run
    // (under ASan the child hangs on a lock and holds the test's output open),
    // and leave a dbus-daemon behind.
    if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-session-bus")));
    // The order decides who wins: a test's extra variables can replace the bus address above, but
    // not the display, platform or locale set below.
    env.insert(extra);
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The program ends with the test, also when the test crashes or is killed.
    const pid_t parent = getpid();
    // Runs in the child between fork and exec, so it may only make simple system calls. The
    // parent's id is captured by value beforehand.
    m_process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
    m_process.start(exe, {});
    m_started = m_process.waitForStarted(10000);
}

ProgramUnderTest::~ProgramUnderTest()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Gives a code only for a normal exit. A timeout and an end by a signal both give an empty
// optional.
std::optional<int> ProgramUnderTest::waitForExit(std::chrono::milliseconds timeout)
{
    if (!m_process.waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    if (m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

// Tests the predicate before the clock, so it runs at least once even with a zero timeout. Qt
// events are handled between tries, about 20 ms apart. A predicate that is always false turns this
// into a plain wait.
bool waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    QElapsedTimer t;
    t.start();
    while (true) {
        if (predicate())
            return true;
        if (t.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// Waits the full duration while still handling Qt events. This overload takes a duration; the call
// without arguments is the POSIX one that sleeps until a signal.
void pause(std::chrono::milliseconds duration)
{
    waitUntil([] { return false; }, duration);
}
