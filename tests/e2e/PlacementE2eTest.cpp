// Window placement on the real executable, on a bare X server and under
// openbox: both windows come back where they were after each of ten restarts,
// and a stored position that a smaller screen or a larger scale leaves out of
// reach is brought just inside the screen.
#include "X11Harness.h"

#include <QFile>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");
const QString kCtlTitle = QStringLiteral("集中操作盤");
const QString kExitTitle = QStringLiteral("ミルテの終了確認");

struct Placed
{
    QRect panel; // client areas in root coordinates
    QRect ctl;
};

// One run of the program: waits for both windows and for the window manager
// to have framed them, reads where they are, then ends it through the exit
// question's Yes (which writes the settings).
class ProgramRun
{
public:
    ProgramRun(DesktopSession& session, ProgramUnderTest& program)
        : m_x(session.x()), m_program(program)
    {
    }

    bool placed(Placed& where)
    {
        if (!m_program.started())
            return false;
        const auto panel = m_x.waitForWindow(kPanelTitle);
        const auto ctl = m_x.waitForWindow(kCtlTitle);
        if (!panel || !ctl)
            return false;
        m_panel = *panel;
        m_ctl = *ctl;
        // The program places once more when the frame is known.
        waitUntil([] { return false; }, std::chrono::milliseconds(900));
        where = {m_x.geometry(m_panel), m_x.geometry(m_ctl)};
        return true;
    }

    QRect frameOf(bool ctl) { return m_x.frameGeometry(ctl ? m_ctl : m_panel); }

    bool endWithYes()
    {
        m_x.requestClose(m_ctl);
        const auto box = m_x.waitForWindow(kExitTitle);
        if (!box)
            return false;
        m_x.pressKey(*box, XK_Return);
        const auto status = m_program.waitForExit(std::chrono::seconds(10));
        return status && *status == 0;
    }

private:
    X11Client& m_x;
    ProgramUnderTest& m_program;
    XWindowId m_panel = 0;
    XWindowId m_ctl = 0;
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void putInt32(QByteArray& bytes, qsizetype at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The stored positions (in 1/1440 inch, 15 per pixel) of the fixed block at
// the end of the file: the operation panel's 230 bytes before the end, the
// main panel's 222.
void storePositions(QByteArray& settings, QPoint panel, QPoint ctl)
{
    const qsizetype end = settings.size();
    putInt32(settings, end - 230, ctl.x() * 15);
    putInt32(settings, end - 226, ctl.y() * 15);
    putInt32(settings, end - 222, panel.x() * 15);
    putInt32(settings, end - 218, panel.y() * 15);
}

class PlacementE2e : public ::testing::TestWithParam<Desktop>
{
protected:
    // The settings file a first run (no file, windows in the corners) writes.
    QByteArray firstRunSettings(DesktopSession& session)
    {
        ProgramUnderTest program(session.display());
        ProgramRun first(session, program);
        Placed where;
        if (!first.placed(where) || !first.endWithYes())
            return {};
        return contents(program.folder() + QStringLiteral("/Vanta_000.in4"));
    }

    std::unique_ptr<ProgramUnderTest> programWith(DesktopSession& session,
                                                  const QByteArray& settings,
                                                  const QProcessEnvironment& extra = {})
    {
        return std::make_unique<ProgramUnderTest>(
            session.display(), ProgramUnderTest::Environment{extra},
            [settings](const QString& folder) {
                ASSERT_TRUE(writeFile(folder + QStringLiteral("/Vanta_000.in4"), settings));
            });
    }
};

TEST_P(PlacementE2e, TenRestartsLeaveBothWindowsWhereTheyStarted)
{
    DesktopSession session(GetParam());
    ASSERT_TRUE(session.ok());
    // The first run places the windows in the corners and saves them.
    ProgramUnderTest initial(session.display());
    Placed start;
    {
        ProgramRun first(session, initial);
        ASSERT_TRUE(first.placed(start));
        ASSERT_TRUE(first.endWithYes());
    }
    ASSERT_TRUE(QFile::exists(initial.folder() + QStringLiteral("/Vanta_000.in4")));
    // Then the same executable and its settings file, as a user has them.
    const ProgramUnderTest::InPlace exe{initial.folder() + QStringLiteral("/Vanta_000")};
    for (int restart = 1; restart <= 10; ++restart) {
        ProgramUnderTest program(session.display(), initial.folder(), exe);
        ProgramRun run(session, program);
        Placed now;
        ASSERT_TRUE(run.placed(now)) << "restart " << restart;
        EXPECT_EQ(now.panel, start.panel) << "restart " << restart << ": the main panel moved";
        EXPECT_EQ(now.ctl, start.ctl) << "restart " << restart << ": the operation panel moved";
        ASSERT_TRUE(run.endWithYes()) << "restart " << restart;
        if (now.panel != start.panel || now.ctl != start.ctl)
            break;
    }
}

TEST_P(PlacementE2e, PositionsOutOfReachComeJustInsideASmallerScreen)
{
    QByteArray settings;
    {
        DesktopSession large(GetParam(), QSize(1600, 1000));
        ASSERT_TRUE(large.ok());
        settings = firstRunSettings(large);
    }
    ASSERT_GT(settings.size(), 244);
    // Saved on the large screen near its bottom-right corner.
    storePositions(settings, QPoint(900, 700), QPoint(1247, 827));

    DesktopSession small(GetParam(), QSize(800, 600));
    ASSERT_TRUE(small.ok());
    const auto program = programWith(small, settings);
    ProgramRun run(small, *program);
    Placed where;
    ASSERT_TRUE(run.placed(where));
    const QRect screen(QPoint(0, 0), small.screenSize());
    for (bool ctl : {false, true}) {
        const QRect frame = run.frameOf(ctl);
        const char* which = ctl ? "operation panel" : "main panel";
        EXPECT_TRUE(screen.contains(frame)) << which << " not wholly on the screen";
        // Just inside: against the edges it went past.
        EXPECT_EQ(frame.bottomRight(), screen.bottomRight()) << which;
    }
    EXPECT_TRUE(run.endWithYes());
}

TEST_P(PlacementE2e, PositionsSavedAtOneTimesScaleStayReachableAtTwice)
{
    const QSize size(1600, 1000);
    QByteArray settings;
    DesktopSession session(GetParam(), size);
    ASSERT_TRUE(session.ok());
    settings = firstRunSettings(session);
    ASSERT_GT(settings.size(), 244);
    storePositions(settings, QPoint(200, 150), QPoint(1247, 827));

    QProcessEnvironment twice;
    twice.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const auto program = programWith(session, settings, twice);
    ProgramRun run(session, *program);
    Placed where;
    ASSERT_TRUE(run.placed(where));
    const QRect screen(QPoint(0, 0), size);
    // The main panel's stored place fits at twice the size: kept, in device pixels.
    EXPECT_EQ(where.panel, QRect(QPoint(400, 300), QSize(1260, 480)));
    const QRect ctl = run.frameOf(true);
    EXPECT_TRUE(screen.contains(ctl)) << "operation panel at " << ctl.x() << "," << ctl.y();
    EXPECT_EQ(where.ctl.size(), QSize(706, 346));
    EXPECT_TRUE(run.endWithYes());
}

INSTANTIATE_TEST_SUITE_P(Desktops, PlacementE2e,
                         ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

} // namespace
