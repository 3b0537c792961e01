// Remote control of the real executable on a private session bus (the test
// runs under dbus-run-session): gdbus and busctl, clients of other makers, and
// our own vanta-ctl key a route, step, switch night fare and display clear and
// play the tape; each result is read off the screen and off the properties.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"
#include "PanelScreen.h"
#include "text/Sjis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace panelscreen;
using namespace std::chrono_literals;

// Bus name, object path and interface go into each gdbus and busctl call below; the error names
// checked in the tests also begin with the interface name.
const QString kName = QStringLiteral("io.github.faredisplay.Vanta_000");
const QString kPath = QStringLiteral("/io/github/faredisplay/Board");
const QString kIface = QStringLiteral("io.github.faredisplay.Board1");
const QString kCtlTitle = QStringLiteral("集中操作盤");

struct Result
{
    // Stays -1 when the command did not finish in time, so it can't be taken for an exit code of
    // 0, 1, 2 or 3.
    int code = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// Runs a command to its end and blocks the test meanwhile. A test that has to look at the screen
// while a call is still open starts its own QProcess instead.
Result run(const QString& program, const QStringList& args, int timeoutMs = 20000)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process end before p goes out of scope; a QProcess
        // should not be destroyed while its process runs.
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.ms = t.elapsed();
    // After a crash exitCode() means nothing, so a crash is reported as -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Kept apart from gdbus() because the lamp test cases pass the same arguments to a process in the
// background. The method is given in full, for example io.github.faredisplay.Board1.SetRoute, and
// its own arguments come last.
QStringList gdbusArgs(const QString& method, const QStringList& args)
{
    return QStringList{QStringLiteral("call"),          QStringLiteral("--session"),
                       QStringLiteral("--dest"),        kName,
                       QStringLiteral("--object-path"), kPath,
                       QStringLiteral("--method"),      kIface + u'.' + method} +
           args;
}

Result gdbus(const QString& method, const QStringList& args = {})
{
    return run(QStringLiteral("gdbus"), gdbusArgs(method, args));
}

Result busctl(const QStringList& args)
{
    // For busctl --user selects the session bus, the same one gdbus reaches with --session.
    return run(QStringLiteral("busctl"), QStringList{QStringLiteral("--user")} + args);
}

// A property as busctl reads it: {"type": ..., "data": ...}.
QJsonValue property(const QString& name)
{
    // When the call fails there is no JSON to parse and the result is an undefined value:
    // isString() is false, toInt() gives 0. SetUp and TearDown use this to tell whether the
    // program holds the name.
    const Result r = busctl({QStringLiteral("--json=short"), QStringLiteral("get-property"), kName,
                             kPath, kIface, name});
    return QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("data"));
}

Result ctl(const QStringList& args)
{
    return run(QStringLiteral(VANTA_CTL_EXE), args);
}

// A command started in the background whose stdout lines are read as they come.
struct Lines
{
    QProcess process;
    QElapsedTimer clock;
    // The times belong to this object's own clock, so only times from the same Lines may be
    // subtracted from one another.
    std::vector<std::pair<qint64, QString>> seen; // ms since start, line

    explicit Lines(const QStringList& args)
    {
        // The clock and the connection come before start(), so no output can arrive before there
        // is a time for it and a slot to take it.
        clock.start();
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            // Only whole lines are taken. A line that arrives in two pieces stays in the buffer
            // until its newline comes, and then gets the time of that moment.
            while (process.canReadLine())
                seen.emplace_back(clock.elapsed(), QString::fromUtf8(process.readLine()).trimmed());
        });
        process.start(QStringLiteral(VANTA_CTL_EXE), args);
        process.waitForStarted();
    }
    ~Lines()
    {
        // Commands such as watch run until something stops them, so they are ended here if the
        // test left them running.
        process.kill();
        process.waitForFinished();
    }
    // When the first line holding what came, or -1.
    qint64 when(const QString& what, std::chrono::milliseconds timeout = 10s)
    {
        // The search begins at the oldest line on every poll. A line that came before the call is
        // therefore found at once, with the time it arrived, and a text that occurs twice gives
        // its first time.
        qint64 at = -1;
        waitUntil(
            [&] {
                for (const auto& [ms, line] : seen)
                    if (line.contains(what)) {
                        at = ms;
                        return true;
                    }
                return false;
            },
            timeout);
        return at;
    }
    // Puts back the newline that trimmed() took off, after the last line too; the check for "trip
    // ended\n" at the end of the output relies on that.
    QString all() const
    {
        QString text;
        for (const auto& l : seen)
            text += l.second + u'\n';
        return text;
    }
};

// Another copy of the program with env, in a folder of its own; stderr is kept.
struct OtherInstance
{
    // A folder per instance keeps this copy's files apart from those of the fixture's program.
    QTemporaryDir dir;
    QProcess process;

    // env is taken by value because the display and platform entries are written over it; the
    // caller decides what the program finds out about the bus and the locale.
    OtherInstance(const QString& display, QProcessEnvironment env)
    {
        const QString exe = dir.filePath(QStringLiteral("Vanta_000"));
        // QFile::copy also copies the permissions, so the copy can be executed.
        QFile::copy(QStringLiteral(VANTA_EXE), exe);
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(exe, {});
    }
    ~OtherInstance()
    {
        process.kill();
        process.waitForFinished();
    }
    // Waits for the first line on stderr that contains what.
    QString stderrLine(const QString& what)
    {
        // Each read returns only what is new, so the pieces are gathered until together they hold
        // what. On a timeout the text so far is returned, which lets the failed check print it.
        QString all;
        waitUntil(
            [&] {
                all += QString::fromUtf8(process.readAllStandardError());
                return all.contains(what);
            },
            10s);
        return all;
    }
};

// One X server serves the whole suite, but each test gets a program and a data folder of its own.
// The bus name has one owner at a time, so the programs must follow one another: SetUp waits until
// the name answers, TearDown until it no longer does.
class RemoteE2e : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { xvfb = new XvfbServer(); }
    static void TearDownTestSuite()
    {
        delete xvfb;
        xvfb = nullptr;
    }

    void SetUp() override
    {
        // Without a session bus no call below could be answered, so the test stops here with a
        // message that says how to run it.
        ASSERT_TRUE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            << "run under dbus-run-session";
        ASSERT_TRUE(data.isValid());
        // The route is kept in the fixture as well as written to 7.hy3, so that fares() can tell
        // what the screen has to show. All files are in place before the program starts.
        route = distinctFareRoute();
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(route)));
        // Two tape entries in Shift-JIS. The 0 after the first text makes it speak only; the 1
        // after the second links it, so playing it also steps the display.
        ASSERT_TRUE(
            writeBytes(data.filePath(QStringLiteral("7tp.csv")),
                       sjis::fromUnicode(QStringLiteral("ご乗車ありがとうございます。,0,0\r\n"
                                                        "次は、停留所2です。,1,0\r\n"))));
        ASSERT_TRUE(xvfb->ok());
        x = std::make_unique<X11Client>(xvfb->display());
        program = std::make_unique<ProgramUnderTest>(xvfb->display(), data.path());
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(x->waitForWindow(kCtlTitle));
        // The name is taken once start-up has ended.
        ASSERT_TRUE(
            waitUntil([] { return property(QStringLiteral("Backlight")).isString(); }, 10s));
    }

    void TearDown() override
    {
        // A test may have ended the program itself; resetting the empty pointer again does
        // nothing, and the wait below then ends at once.
        program.reset();
        // The next test's program takes the name only when this one has let it go.
        waitUntil([] { return !property(QStringLiteral("Backlight")).isString(); }, 5s);
    }

    // Maps a cell number 1 to 24 to the fare of a stop, with row counted from 1 as in the Row
    // property. A factor of 2 gives the night fare. The function returned refers to the fixture
    // and must not outlive it.
    std::function<int(int)> fares(int row, int factor = 1) const
    {
        return [this, row, factor](int k) {
            return factor * route[static_cast<size_t>(row - 1)].fare(k);
        };
    }

    // True when every fare cell on screen lights exactly the segments of value(k).
    bool panelShows(const std::function<int(int)>& value, QString* why)
    {
        *why = cellsDiffer(x->grab(QRect(0, 0, 630, 240)), lit, value);
        // why keeps the reason from the last look only, so after a timeout the message tells what
        // was still wrong at the end.
        return why->isEmpty();
    }

    // Grabs the main panel's 630 x 240 pixels at the screen's top-left corner, where the cell
    // positions of PanelScreen.h apply.
    bool panelBlank() { return cellsBlank(x->grab(QRect(0, 0, 630, 240)), lit); }

    void expectPanel(const std::function<int(int)>& value)
    {
        // Polls because the screen is painted some time after a call returns. A wrong picture
        // therefore fails only after 10 seconds.
        QString why;
        EXPECT_TRUE(waitUntil([&] { return panelShows(value, &why); }, 10s)) << why.toStdString();
    }

    // The Fares property as numbers.
    static std::vector<int> faresProperty()
    {
        std::vector<int> out;
        // An empty text, a dark cell, becomes -1 and so differs from a fare of 0. If the property
        // can't be read the list is empty and does not equal 24 wanted values.
        for (const QJsonValue v : property(QStringLiteral("Fares")).toArray())
            out.push_back(v.toString().isEmpty() ? -1 : v.toString().toInt());
        return out;
    }

    void expectFaresProperty(const std::function<int(int)>& value)
    {
        std::vector<int> want;
        for (int k = 1; k <= 24; ++k)
            want.push_back(value(k));
        EXPECT_EQ(faresProperty(), want);
    }

    // Static because it outlives the single tests: the suite's set-up creates it and its tear-down
    // deletes it.
    static inline XvfbServer* xvfb = nullptr;
    // Declared before program, so the folder is removed only after the program that works in it is
    // gone.
    QTemporaryDir data;
    std::vector<StopRecord> route;
    // The value is in 0x00BBGGRR order: red F8, green D2, blue 72. The cells are compared with
    // exactly this colour.
    const QRgb lit = argbFromColorref(0x72D2F8);
    std::unique_ptr<X11Client> x;
    std::unique_ptr<ProgramUnderTest> program;
};

TEST_F(RemoteE2e, GdbusKeysARouteThroughTheLampTestAndBusctlSteps)
{
    // The reply comes once route setting has ended, lamp test included; meanwhile
    // the screen shows every segment lit.
    QProcess call;
    // Started before gdbus itself, so the time checked below covers the whole call.
    QElapsedTimer t;
    t.start();
    call.start(QStringLiteral("gdbus"),
               gdbusArgs(QStringLiteral("SetRoute"), {QStringLiteral("007"), QStringLiteral("1")}));
    // This has to be seen while the call is still open; with the blocking gdbus() the lamp test
    // would be over before the first look at the screen.
    expectPanel([](int) { return 8888; });
    ASSERT_TRUE(call.waitForFinished(15000));
    EXPECT_EQ(call.exitCode(), 0) << call.readAllStandardError().toStdString();
    // A reply that came back as soon as the route was accepted would arrive well before 3 seconds.
    EXPECT_GE(t.elapsed(), 3000);

    expectPanel(fares(1));
    // The route number reads back as it was keyed, with its leading zeros.
    EXPECT_EQ(property(QStringLiteral("Route")).toString(), QStringLiteral("007"));
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 1);
    EXPECT_EQ(property(QStringLiteral("StopCount")).toInt(), 3);
    EXPECT_EQ(property(QStringLiteral("StopName")).toString(), QStringLiteral("停留所1"));
    // Screen and property are checked separately: one shows what was painted, the other what is
    // published on the bus.
    expectFaresProperty(fares(1));

    const Result step =
        busctl({QStringLiteral("call"), kName, kPath, kIface, QStringLiteral("Forward")});
    EXPECT_EQ(step.code, 0) << step.err.toStdString();
    expectPanel(fares(2));
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 2);
    EXPECT_EQ(property(QStringLiteral("StopName")).toString(), QStringLiteral("停留所2"));
    expectFaresProperty(fares(2));

    EXPECT_EQ(gdbus(QStringLiteral("Back")).code, 0);
    expectPanel(fares(1));
    // At the first stop the button does nothing, as a click would.
    EXPECT_EQ(gdbus(QStringLiteral("Back")).code, 0);
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 1);
}

TEST_F(RemoteE2e, CallsDuringTheLampTestWaitTheirTurn)
{
    QProcess keying;
    keying.start(QStringLiteral("gdbus"),
                 gdbusArgs(QStringLiteral("SetRoute"), {QStringLiteral("7"), QStringLiteral("1")}));
    // Seeing 8888 proves that the lamp test has begun, so the Forward below really arrives during
    // it and not before.
    expectPanel([](int) { return 8888; });
    // Arrives while the program is frozen: it runs after route setting, so the
    // step is not refused for want of a route and is not lost.
    const Result step = gdbus(QStringLiteral("Forward"));
    ASSERT_TRUE(keying.waitForFinished(15000));
    EXPECT_EQ(keying.exitCode(), 0);
    EXPECT_EQ(step.code, 0) << step.err.toStdString();
    // Row 2 can only come from both calls in order: the route setting to row 1, then the step that
    // waited.
    expectPanel(fares(2));
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 2);
}

TEST_F(RemoteE2e, NightFareDisplayClearAndTheirRefusals)
{
    // Before any route, stepping is refused by name and changes nothing.
    const Result early = gdbus(QStringLiteral("Forward"));
    EXPECT_NE(early.code, 0);
    EXPECT_TRUE(early.err.contains(kIface + QStringLiteral(".Error.NoRoute")))
        << early.err.toStdString();

    ASSERT_EQ(gdbus(QStringLiteral("SetRoute"), {QStringLiteral("7"), QStringLiteral("1")}).code,
              0);
    // busctl needs the argument's type given, here b for a boolean; gdbus gets along with the
    // value alone.
    ASSERT_EQ(busctl({QStringLiteral("call"), kName, kPath, kIface, QStringLiteral("SetNightFare"),
                      QStringLiteral("b"), QStringLiteral("true")})
                  .code,
              0);
    EXPECT_EQ(property(QStringLiteral("NightFare")).toBool(), true);
    // The switch is read at the next display.
    ASSERT_EQ(gdbus(QStringLiteral("Forward")).code, 0);
    // Fares of stop 2 times 2. Stop 1 was displayed before the switch, so the step is what brings
    // the night fares on.
    expectPanel(fares(2, 2));
    expectFaresProperty(fares(2, 2));

    ASSERT_EQ(gdbus(QStringLiteral("SetDisplayClear"), {QStringLiteral("true")}).code, 0);
    EXPECT_TRUE(waitUntil([&] { return panelBlank(); }, 10s));
    EXPECT_EQ(property(QStringLiteral("DisplayCleared")).toBool(), true);
    // While the display is cleared the stop name is published as empty, though Row keeps its
    // value, as checked below.
    EXPECT_EQ(property(QStringLiteral("StopName")).toString(), QString());

    const Result refused = gdbus(QStringLiteral("Forward"));
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains(kIface + QStringLiteral(".Error.DisplayCleared")))
        << refused.err.toStdString();
    // Sent with busctl so that the refusal's text, which names 表示消去, is checked as well as the
    // error name seen through gdbus.
    const Result night =
        busctl({QStringLiteral("call"), kName, kPath, kIface, QStringLiteral("SetNightFare"),
                QStringLiteral("b"), QStringLiteral("false")});
    EXPECT_NE(night.code, 0);
    EXPECT_TRUE(night.err.contains(QStringLiteral("表示消去"))) << night.err.toStdString();
    // The two refused calls must leave no trace: still row 2 with the night fare on. Had the step
    // been carried out, Row would be 3.
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 2);
    EXPECT_EQ(property(QStringLiteral("NightFare")).toBool(), true);
    EXPECT_TRUE(panelBlank());

    ASSERT_EQ(gdbus(QStringLiteral("SetDisplayClear"), {QStringLiteral("false")}).code, 0);
    // Ending the clear brings back the same stop at the doubled fares, with no further step
    // needed.
    expectPanel(fares(2, 2));
    EXPECT_EQ(property(QStringLiteral("StopName")).toString(), QStringLiteral("停留所2"));

    // A value outside the known states gets the general InvalidArgs error, not one of the board's
    // own refusals.
    const Result wrong = gdbus(QStringLiteral("SetBacklight"), {QStringLiteral("ON3")});
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("InvalidArgs"))) << wrong.err.toStdString();
    ASSERT_EQ(gdbus(QStringLiteral("SetBacklight"), {QStringLiteral("ON2")}).code, 0);
    EXPECT_EQ(property(QStringLiteral("Backlight")).toString(), QStringLiteral("ON2"));
}

TEST_F(RemoteE2e, TheTapeSpeaksAndItsLinkedEntryStepsAndChangesAreSignalled)
{
    // No route is set yet, so no tape file belongs to the board and the call is refused.
    const Result none = gdbus(QStringLiteral("TapeNext"));
    EXPECT_TRUE(none.err.contains(QStringLiteral("TapeUnavailable"))) << none.err.toStdString();

    QProcess monitor;
    monitor.start(QStringLiteral("gdbus"),
                  {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   kName, QStringLiteral("--object-path"), kPath});
    ASSERT_TRUE(monitor.waitForStarted());
    // gdbus monitor needs a moment to subscribe; signals sent before that would be missing from
    // its output.
    waitUntil([] { return false; }, 500ms);

    ASSERT_EQ(gdbus(QStringLiteral("SetRoute"), {QStringLiteral("7"), QStringLiteral("1")}).code,
              0);
    EXPECT_EQ(property(QStringLiteral("TapeAvailable")).toBool(), true);
    ASSERT_EQ(gdbus(QStringLiteral("TapeNext")).code, 0); // the greeting, not linked
    // The first entry is not linked, so playing it leaves the row at 1. Only the second one moves
    // it to 2.
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 1);
    ASSERT_EQ(
        busctl({QStringLiteral("call"), kName, kPath, kIface, QStringLiteral("TapeNext")}).code,
        0); // linked: the display steps with it
    expectPanel(fares(2));
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 2);
    EXPECT_EQ(gdbus(QStringLiteral("TapeStop")).code, 0);

    // Gives the last signals time to reach the monitor before it is ended; its output is read in
    // one go afterwards.
    waitUntil([] { return false; }, 300ms);
    monitor.terminate();
    monitor.waitForFinished();
    const QString seen = QString::fromUtf8(monitor.readAllStandardOutput());
    EXPECT_TRUE(seen.contains(QStringLiteral("PropertiesChanged"))) << seen.toStdString();
    // gdbus prints a changed property as its name and the value in angle brackets, so this text
    // stands for a signal that carried row 2.
    EXPECT_TRUE(seen.contains(QStringLiteral("'Row': <2>"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("'TapeAvailable': <true>"))) << seen.toStdString();
}

TEST_F(RemoteE2e, ASecondInstanceAndOneWithoutABusRunWithoutTheService)
{
    // A mark on the first instance: a freshly started one reports OFF, so reading ON1 at the end
    // shows that the first still owns the name.
    ASSERT_EQ(gdbus(QStringLiteral("SetBacklight"), {QStringLiteral("ON1")}).code, 0);

    // This environment still holds the bus address, so the second instance reaches the same bus
    // and finds the name taken.
    OtherInstance second(xvfb->display(), QProcessEnvironment::systemEnvironment());
    const QString said = second.stderrLine(QStringLiteral("remote control is off"));
    EXPECT_TRUE(said.contains(QStringLiteral("Vanta_000: remote control is off: the name ") +
                              kName + QStringLiteral(" is taken")))
        << said.toStdString();

    // Removing the address alone is not enough, since a client may also look for a socket named
    // bus in XDG_RUNTIME_DIR. An empty folder there leaves it nothing to find.
    QTemporaryDir runtime; // no bus socket in it
    QProcessEnvironment alone = QProcessEnvironment::systemEnvironment();
    alone.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    alone.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    OtherInstance noBus(xvfb->display(), alone);
    const QString told = noBus.stderrLine(QStringLiteral("remote control is off"));
    // Counts the message, so that saying it twice fails too.
    EXPECT_EQ(told.count(QStringLiteral("remote control is off")), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("there is no session bus"))) << told.toStdString();

    // Said in the locale's language once the program runs.
    QProcessEnvironment japanese = QProcessEnvironment::systemEnvironment();
    // These three take precedence over LANG when the language of messages is chosen, so they must
    // go for LANG to take effect.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        japanese.remove(QLatin1String(name));
    japanese.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    OtherInstance third(xvfb->display(), japanese);
    const QString inJapanese = third.stderrLine(QStringLiteral("リモート操作は使えません"));
    EXPECT_TRUE(inJapanese.contains(QStringLiteral("Vanta_000: リモート操作は使えません: 名前 ") +
                                    kName + QStringLiteral(" は使用中です")))
        << inJapanese.toStdString();

    // Both keep running, and the first still answers for the board.
    waitUntil([] { return false; }, 1s);
    // Losing remote control must not end a program: all three are still running a second after the
    // last message was read.
    EXPECT_EQ(second.process.state(), QProcess::Running);
    EXPECT_EQ(noBus.process.state(), QProcess::Running);
    EXPECT_EQ(third.process.state(), QProcess::Running);
    EXPECT_EQ(property(QStringLiteral("Backlight")).toString(), QStringLiteral("ON1"));
}

// Checks the exit codes scripts depend on: 0 for done, 1 when the board refuses, 2 for arguments
// that make no sense, 3 when no program is there.
TEST_F(RemoteE2e, VantaCtlDrivesTheBoardAndSaysWhatItShows)
{
    Result r = ctl({QStringLiteral("next")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("vanta-ctl: refused (NoRoute)")))
        << r.err.toStdString();
    // Exactly one newline: the refusal is a single line on stderr.
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_EQ(ctl({QStringLiteral("route"), QStringLiteral("123456")}).code, 2);
    EXPECT_EQ(ctl({QStringLiteral("backlight"), QStringLiteral("on9")}).code, 2);

    // Started before the route is keyed so that it also records the lamp test. Waiting for its
    // first state line makes sure it is listening by then.
    Lines watch({QStringLiteral("watch")});
    ASSERT_GE(watch.when(QStringLiteral("backlight=OFF")), 0) << watch.all().toStdString();

    r = ctl({QStringLiteral("route"), QStringLiteral("7"), QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    expectPanel(fares(1));
    r = ctl({QStringLiteral("status")});
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("route 7 section 1\nstop 1/3 停留所1\nfares  110  120")))
        << r.out.toStdString();
    // when() looks within single lines, so the long text below must stand in one line, with its
    // fields side by side: the lamp test's fares are published together with the route, row and
    // stop name.
    EXPECT_GE(watch.when(QStringLiteral("row=1")), 0) << watch.all().toStdString();
    // The lamp test was published as it showed: every cell lit, 系統選別中 on the strip.
    EXPECT_GE(watch.when(QStringLiteral("fares=8888,8888,8888,8888,8888,8888,8888,8888,8888,8888,"
                                        "8888,8888,8888,8888,8888,8888,8888,8888,8888,8888,8888,"
                                        "8888,8888,8888 route=7 row=1 stopCount=3 "
                                        "stopName=系統選別中")),
              0)
        << watch.all().toStdString();

    ASSERT_EQ(ctl({QStringLiteral("clear"), QStringLiteral("on")}).code, 0);
    r = ctl({QStringLiteral("next")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("DisplayCleared"))) << r.err.toStdString();
    ASSERT_EQ(ctl({QStringLiteral("clear"), QStringLiteral("off")}).code, 0);

    ASSERT_EQ(ctl({QStringLiteral("night"), QStringLiteral("on")}).code, 0);
    ASSERT_EQ(ctl({QStringLiteral("next")}).code, 0);
    expectPanel(fares(2, 2));
    // Switching night fare off changes nothing on screen by itself; the step back then displays
    // stop 1 at its plain fares.
    ASSERT_EQ(ctl({QStringLiteral("night"), QStringLiteral("off")}).code, 0);
    ASSERT_EQ(ctl({QStringLiteral("back")}).code, 0);
    expectPanel(fares(1));

    // The tape: the greeting, then the linked entry that steps the display.
    ASSERT_EQ(ctl({QStringLiteral("tape"), QStringLiteral("next")}).code, 0);
    ASSERT_EQ(ctl({QStringLiteral("tape"), QStringLiteral("next")}).code, 0);
    ASSERT_EQ(ctl({QStringLiteral("tape"), QStringLiteral("stop")}).code, 0);
    expectPanel(fares(2));
    ASSERT_EQ(ctl({QStringLiteral("backlight"), QStringLiteral("on2")}).code, 0);

    r = ctl({QStringLiteral("status"), QStringLiteral("--json")});
    const QJsonObject status = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(status.value(QStringLiteral("row")).toInt(), 2);
    EXPECT_EQ(status.value(QStringLiteral("stopName")).toString(), QStringLiteral("停留所2"));
    EXPECT_EQ(status.value(QStringLiteral("backlight")).toString(), QStringLiteral("ON2"));
    // The array counts from 0, so index 23 is fare cell 24.
    EXPECT_EQ(status.value(QStringLiteral("fares")).toArray().at(23).toString(),
              QString::number(fares(2)(24)));
    EXPECT_GE(watch.when(QStringLiteral("row=2 stopName=停留所2")), 0) << watch.all().toStdString();

    // Ends the program while watch still listens: watch has to notice the name going away and stop
    // by itself with code 3.
    program.reset();
    ASSERT_TRUE(watch.process.waitForFinished(5000));
    EXPECT_EQ(watch.process.exitCode(), 3);
    // Until the name is released status could still find an owner, so the last check waits for
    // that.
    waitUntil([] { return !property(QStringLiteral("Backlight")).isString(); }, 5s);
    r = ctl({QStringLiteral("status")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err.toStdString(), "vanta-ctl: no Vanta_000 is running on the session bus\n");
}

// Adds a second route with a timetable to the fixture. writeRoute8() must run before a test sets
// route 8 or starts follow.
class FollowE2e : public RemoteE2e
{
protected:
    // Route 8: five stops, left every 1.5 s at 20 times the timetable's pace.
    void writeRoute8()
    {
        std::vector<StopRecord> stops;
        for (int r = 1; r <= 5; ++r) {
            StopRecord s = stop(QStringLiteral("バス停%1").arg(r), static_cast<int16_t>(r));
            // Fares are 200 times the row plus the cell: 201 to 224 at stop 1, 1001 to 1024 at
            // stop 5. The ranges do not overlap, so a fare tells which stop is displayed.
            for (int k = 1; k <= 24; ++k)
                s.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(200 * r + k);
            stops.push_back(s);
        }
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("8.hy3")), writeFareFile(stops)));
        // The file begins with a UTF-8 byte order mark. The last escape ends at the r of row
        // because r is no hex digit. Stop 4 has no times, so its moment has to be worked out from
        // its neighbours.
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("8tt.csv")),
                               "\xEF\xBB\xBFrow,stop,arrival,departure\n"
                               "1,バス停1,,08:00:00\n"
                               "2,バス停2,08:00:20,08:00:30\n"
                               "3,バス停3,08:00:50,08:01:00\n"
                               "4,バス停4,,\n"
                               "5,バス停5,08:02:00,\n"));
    }
};

TEST_F(FollowE2e, StepsEveryStopInOrderAtItsMoment)
{
    writeRoute8();
    Lines watch({QStringLiteral("watch")});
    // The watch must be connected before the trip begins, or its first rows would be missed.
    ASSERT_GE(watch.when(QStringLiteral("backlight=")), 0);
    Lines follow({QStringLiteral("follow"), data.filePath(QStringLiteral("8tt.csv")),
                  QStringLiteral("--speed"), QStringLiteral("20")});
    // The trip clock starts when the route is set: the first stop's name after the lamp test.
    const qint64 zero = watch.when(QStringLiteral("stopName=バス停1"));
    ASSERT_GE(zero, 0) << watch.all().toStdString();
    // Leaving 1 at 8:00:00, 2 at 8:00:30, 3 at 8:01:00 and 4 (no times of its
    // own) halfway to 5's 8:02:00: 0, 1.5, 3 and 4.5 seconds at 20 times.
    const std::pair<int, qint64> expected[] = {{2, 0}, {3, 1500}, {4, 3000}, {5, 4500}};
    QString measured;
    for (const auto& [row, ms] : expected) {
        // Both times come from the watch's clock. A row that does not appear gives -1 minus zero,
        // which is negative and fails the lower bound.
        const qint64 at = watch.when(QStringLiteral("row=%1 ").arg(row), 10s) - zero;
        measured += QStringLiteral(" row %1 at %2 ms (due %3);").arg(row).arg(at).arg(ms);
        // Allows 50 ms early and 400 ms late for the way through two processes: row 4, due at 3000
        // ms, passes from 2950 to 3400.
        EXPECT_GE(at, ms - 50) << "row " << row;
        EXPECT_LE(at, ms + 400) << "row " << row;
    }
    std::printf("follow at 20x:%s\n", qPrintable(measured));
    ASSERT_TRUE(follow.process.waitForFinished(10000));
    EXPECT_EQ(follow.process.exitCode(), 0);
    const QString printed = follow.all();
    EXPECT_TRUE(printed.contains(QStringLiteral("08:00:30  left バス停2, next バス停3 (3/5)")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("08:02:00  at バス停5 (5/5)")))
        << printed.toStdString();
    EXPECT_TRUE(printed.endsWith(QStringLiteral("trip ended\n"))) << printed.toStdString();
    // Stop 5 has the fares 200 * 5 + k.
    expectPanel([](int k) { return 1000 + k; });
    // Each row came once, in order.
    QStringList rows;
    // One character after "row=" is enough since the rows here are 0 to 5. Lines without a row,
    // such as a change of name only, are passed over.
    for (const auto& [ms, line] : watch.seen)
        if (const qsizetype i = line.indexOf(QStringLiteral("row=")); i >= 0)
            rows << line.mid(i + 4, 1);
    // Starts with 0, the state before a route is set. A step made twice or skipped would show as a
    // repeated or missing number.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
}

TEST_F(FollowE2e, CtrlCStopsTheTripWhereItIs)
{
    writeRoute8();
    // 08:00:40 lies between leaving stop 2 at 08:00:30 and leaving stop 3 at 08:01:00. With no
    // --speed that leaves 20 seconds in which the trip stays at stop 3, enough to interrupt it
    // there.
    Lines follow({QStringLiteral("follow"), data.filePath(QStringLiteral("8tt.csv")),
                  QStringLiteral("--start"), QStringLiteral("08:00:40")});
    // Joined after leaving stop 2: the board is stepped to 3 at once.
    ASSERT_GE(follow.when(QStringLiteral("at バス停3 (3/5)")), 0) << follow.all().toStdString();
    EXPECT_EQ(property(QStringLiteral("Row")).toInt(), 3);
    ::kill(static_cast<pid_t>(follow.process.processId()), SIGINT); // Ctrl-C
    ASSERT_TRUE(follow.process.waitForFinished(5000));
    // 130 is 128 plus 2, the number of SIGINT, as shells report a command ended by Ctrl-C.
    EXPECT_EQ(follow.process.exitCode(), 130);
    EXPECT_TRUE(follow.all().contains(QStringLiteral("stopped at バス停3 (3/5)")))
        << follow.all().toStdString();
    // An existing file that is not a timetable counts as a wrong argument, and the message names
    // the file pattern expected.
    const Result bad = ctl({QStringLiteral("follow"), data.filePath(QStringLiteral("7.hy3"))});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("NNNtt.csv"))) << bad.err.toStdString();
}

// The program's sound recorded by SDL's disk driver, which plays in real time.
class FollowHeardE2e : public FollowE2e
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound.isValid());
        // Both variables must be set before the base SetUp starts the program, and are removed
        // afterwards so that programs started later do not record into this file. A failed
        // assertion in the base SetUp still returns here, so they are removed then too.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", sound.filePath(QStringLiteral("out.raw")).toLocal8Bit());
        FollowE2e::SetUp();
        qunsetenv("SDL_AUDIODRIVER");
        qunsetenv("SDL_DISKAUDIOFILE");
    }

    // Bytes of the recording that are not silence.
    qsizetype soundBytes()
    {
        QFile f(sound.filePath(QStringLiteral("out.raw")));
        // Before the driver has created the file there is no sound to count, so 0 is the right
        // answer.
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray pcm = f.readAll();
        // The number has no meaning as a length of time; it is only compared with an earlier count
        // of the same growing file.
        return std::count_if(pcm.begin(), pcm.end(), [](char b) { return b != 0; });
    }

    // Removed after TearDown has ended the program, so the recording's folder stays there as long
    // as it is written to.
    QTemporaryDir sound;
};

// The announcement and the step come from one action, the linked tape entry. Both are checked: the
// recording must grow, and each row must appear once.
TEST_F(FollowHeardE2e, TheNextStopIsAnnouncedAsTheBusLeavesAndTheTapeStepsTheBoardOnce)
{
    writeRoute8();
    // The announcements vanta-hy3 gtfs writes: "次は、…です。" for each stop after
    // the first, linked, so that 送り steps the board with the announcement.
    ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("8tp.csv")),
                           sjis::fromUnicode(QStringLiteral("次は、バス停2です。,1,0\r\n"
                                                            "次は、バス停3です。,1,0\r\n"
                                                            "次は、バス停4です。,1,0\r\n"
                                                            "次は、バス停5です。,1,0\r\n"))));
    Lines watch({QStringLiteral("watch")});
    ASSERT_GE(watch.when(QStringLiteral("backlight=")), 0);
    // Nothing is heard before the trip: the route setting has no sound of its own here.
    ASSERT_EQ(ctl({QStringLiteral("route"), QStringLiteral("8")}).code, 0);
    ASSERT_EQ(ctl({QStringLiteral("tape"), QStringLiteral("stop")}).code, 0);
    // Lets sound still on its way reach the file, so that it is counted in before and not taken
    // for an announcement of the trip.
    waitUntil([] { return false; }, 500ms);
    const qsizetype before = soundBytes();
    // The board is at the first stop, where stepping back does nothing, so the trip begins from
    // row 1.
    ASSERT_EQ(ctl({QStringLiteral("back")}).code, 0);

    Lines follow({QStringLiteral("follow"), data.filePath(QStringLiteral("8tt.csv")),
                  QStringLiteral("--speed"), QStringLiteral("20")});
    ASSERT_TRUE(follow.process.waitForFinished(30000)) << follow.all().toStdString();
    EXPECT_EQ(follow.process.exitCode(), 0) << follow.all().toStdString();
    EXPECT_GT(soundBytes(), before) << "no announcement was spoken";
    EXPECT_GE(watch.when(QStringLiteral("row=5 ")), 0) << watch.all().toStdString();
    // Each leave stepped the board once: through the linked entry, with no
    // second step of its own on top.
    QStringList rows;
    for (const auto& [ms, line] : watch.seen)
        if (const qsizetype i = line.indexOf(QStringLiteral("row=")); i >= 0)
            rows << line.mid(i + 4, 1);
    // Keying the route by hand has already put rows into the list. Cutting at the last 1 keeps
    // just the trip: 1, 2, 3, 4, 5. A second step on top of the linked entry would skip or repeat
    // a number.
    EXPECT_EQ(rows.mid(rows.lastIndexOf(QStringLiteral("1"))),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5")}))
        << watch.all().toStdString();
    expectPanel([](int k) { return 1000 + k; });
}

} // namespace
