// The settings file on the real executable under Xvfb: a file beside the
// executable places both windows and sets the labels, the digit colours, the
// fare folder, the sliders and the night fare; closing with Yes writes the
// same bytes back.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"
#include "PanelScreen.h"
#include "SettingsLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/keysym.h>
#include <algorithm>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

using namespace panelscreen;

const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");
const QString kCtlTitle = QStringLiteral("集中操作盤");
const QString kExitTitle = QStringLiteral("ミルテの終了確認");
const QPoint kPanelAt(40, 60);
const QPoint kCtlAt(700, 400); // clear of the panel, with a frame too
constexpr uint32_t kLabelRed = 0x0000FF;
constexpr uint32_t kLitGreen = 0x00FF00;

// The first-start settings with the panels moved and a few settings changed.
SettingsRecords storedSettings(const QString& fareFolder)
{
    SettingsRecords r;
    OptionInfo& o = r.optionInfo;
    o.FareDataDir = fareFolder;
    o.SeiriAutoDisp = 1;
    o.SeiriNumColor0 = kLabelRed;
    o.SeiriNumColor1 = 0xC0FFC0;
    o.SeiriNumColor2 = 0x80C0FF;
    o.PanelMode0 = -1;
    o.PanelBuiltIn0 = -1;
    o.PanelBuiltIn1 = -1;
    o.PanelBuiltIn2 = -1;
    o.DegitBackColor = 0x808080;
    o.DegitBaseColor = 0x969696;
    o.DegitLitColor = kLitGreen;
    o.ChimeiBackColor = 0x808080;
    o.ChimeiForeColor = 0x00FFFF;
    o.ChimeiFontMode = 2;
    o.StepSoundAlways = -1;
    o.StepSoundAsync = -1;
    o.TapeSoundAlways = -1;
    o.TapeSoundSync = -1;
    o.SeiriDateAtPrint = -1;
    o.SeiriFixedDate = QStringLiteral("2024/04/01");
    r.ctrlDataInfo = {0, 37, 1234, 1, 0, kCtlAt.x() * 15, kCtlAt.y() * 15};
    r.formInfo = {kPanelAt.x() * 15, kPanelAt.y() * 15};
    for (size_t i = 0; i < r.CustomColors.size(); ++i)
        r.CustomColors[i] = 0x00102030u + static_cast<uint32_t>(i);
    return r;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On a bare X server and under openbox.
class SettingsE2e : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        const std::vector<StopRecord> route = distinctFareRoute(2);
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(route)));
        fares = route.front();

        stored = layoutOf(records());
        ASSERT_TRUE(session.ok());
        x = &session.x();
        program = std::make_unique<ProgramUnderTest>(
            session.display(), QString(), [this](const QString& folder) {
                settingsPath = folder + QStringLiteral("/Vanta_000.in4");
                QFile f(settingsPath);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(stored) == stored.size());
            });
        ASSERT_TRUE(program->started());
        auto panel = x->waitForWindow(kPanelTitle);
        auto ctl = x->waitForWindow(kCtlTitle);
        ASSERT_TRUE(panel && ctl) << "windows did not appear";
        panelWindow = *panel;
        ctlWindow = *ctl;
        waitUntil([] { return false; }, std::chrono::milliseconds(500));
    }

    virtual SettingsRecords records() { return storedSettings(data.path()); }

    void press(QPoint onCtl)
    {
        x->click(kCtlAt + onCtl);
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    QTemporaryDir data;
    StopRecord fares;
    QByteArray stored;
    QString settingsPath;
    DesktopSession session{GetParam()};
    X11Client* x = nullptr;
    std::unique_ptr<ProgramUnderTest> program;
    XWindowId panelWindow = 0;
    XWindowId ctlWindow = 0;
};

TEST_P(SettingsE2e, AStoredFileSetsThePanelsAndClosingWritesItBack)
{
    EXPECT_EQ(x->geometry(panelWindow), QRect(kPanelAt, QSize(630, 240)));
    EXPECT_EQ(x->geometry(ctlWindow), QRect(kCtlAt, QSize(353, 173)));

    // Ticket-number label 1 ("10") in the stored OFF colour.
    const QImage label = x->grab(QRect(kPanelAt + QPoint(135, 18), QSize(54, 21)));
    int red = 0;
    for (int yy = 0; yy < label.height(); ++yy)
        for (int xx = 0; xx < label.width(); ++xx)
            red += label.pixel(xx, yy) == argbFromColorref(kLabelRed);
    EXPECT_GT(red, 5) << "label 1 is not drawn in the stored colour";

    // Route 7 from the stored fare folder, doubled by the stored night fare,
    // lit in the stored colour.
    press(keyCentre(10)); // 系統
    press(keyCentre(7));
    press(keyCentre(11)); // 区間
    press(keyCentre(1));
    press(kReset);
    QString why;
    const bool shown = waitUntil(
        [&] {
            why = cellsDiffer(x->grab(QRect(kPanelAt, QSize(630, 240))),
                              argbFromColorref(kLitGreen), [&](int k) { return 2 * fares.fare(k); });
            return why.isEmpty();
        },
        std::chrono::seconds(12));
    EXPECT_TRUE(shown) << why.toStdString();

    x->requestClose(ctlWindow);
    const auto box = x->waitForWindow(kExitTitle);
    ASSERT_TRUE(box) << "no exit question";
    x->pressKey(*box, XK_Return);
    const auto status = program->waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
    const QByteArray written = contents(settingsPath);
    EXPECT_EQ(written.size(), stored.size());
    qsizetype at = 0;
    while (at < std::min(written.size(), stored.size()) && written[at] == stored[at])
        ++at;
    EXPECT_TRUE(written == stored) << "the settings written back differ from offset " << at << " ("
                                   << stored.size() - at << " bytes before the end)";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SettingsE2e, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

// A phone's 6000 x 4000 photograph chosen as the OFF state's user panel is
// shown from its top-left corner at start-up, with no error message.
class UserPanelE2e : public SettingsE2e
{
protected:
    SettingsRecords records() override
    {
        const QString photo = data.filePath(QStringLiteral("photo.jpg"));
        QImage picture(6000, 4000, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255)); // never seen: beyond the panel
        for (int y = 0; y < 240; ++y)
            for (int xx = 0; xx < 630; ++xx)
                picture.setPixel(xx, y, qRgb(255, 0, 255));
        EXPECT_TRUE(picture.save(photo, "JPEG", 95));
        SettingsRecords r = storedSettings(data.path());
        r.optionInfo.PanelMode0 = 0;
        r.optionInfo.PanelMode1 = -1;
        r.optionInfo.PanelBuiltIn0 = 0;
        r.optionInfo.PanelUser0 = -1;
        r.optionInfo.PanelPath0 = photo;
        return r;
    }
};

TEST_P(UserPanelE2e, APhotographOfAnySizeIsShownAsAUserPanel)
{
    EXPECT_FALSE(x->waitForWindow(QStringLiteral("エラー"), std::chrono::milliseconds(300)))
        << "the picture was refused";
    const QImage panel = x->grab(QRect(kPanelAt, QSize(630, 240)));
    int magenta = 0, blue = 0;
    for (int yy = 0; yy < panel.height(); ++yy)
        for (int xx = 0; xx < panel.width(); ++xx) {
            const QColor c = panel.pixelColor(xx, yy);
            magenta += c.red() > 230 && c.blue() > 230 && c.green() < 30;
            blue += c.blue() > 230 && c.red() < 30 && c.green() < 30;
        }
    // The cells, labels and the stop-name strip cover part of the picture.
    EXPECT_GT(magenta, 630 * 240 / 4);
    EXPECT_EQ(blue, 0);
}

// The picture is what this shows, not the window manager.
INSTANTIATE_TEST_SUITE_P(Desktops, UserPanelE2e, ::testing::Values(Desktop::Bare),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

// The ticket preview opened with the barcode sample chosen: at route setting
// the panel shows the ticket of the first stop, whose barcode zbarimg reads
// off the screen; the plug-in edited on disk (now the NW-7 sample, a smaller
// ticket) shows whole at the next stop, without choosing it again.
class TicketPreviewE2e : public SettingsE2e
{
protected:
    inline static const QPoint kOpenCtlAt{600, 400};

    void tap(QPoint onCtl)
    {
        x->click(x->geometry(ctlWindow).topLeft() + onCtl);
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    SettingsRecords records() override
    {
        plugin = data.filePath(QStringLiteral("ticket.4SP"));
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-barcode.4SP"), plugin));
        SettingsRecords r = storedSettings(data.path());
        r.optionInfo.UseSeiriPrev = 1;
        r.optionInfo.SeiriPlgPath = plugin;
        r.ctrlDataInfo.PreviewOpen = 1;
        r.ctrlDataInfo.WinLeft = kOpenCtlAt.x() * 15; // the opened panel on the screen
        return r;
    }

    // What zbarimg reads in the preview as the screen shows it, "" for nothing.
    QString scanPreview()
    {
        const QImage shot =
            x->grab(QRect(x->geometry(ctlWindow).topLeft() + QPoint(361, 26), QSize(220, 112)));
        const QString png = data.filePath(QStringLiteral("preview.png"));
        if (!shot.save(png))
            return QStringLiteral("(not saved)");
        QProcess scan;
        scan.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
        if (!scan.waitForFinished(30000))
            return QStringLiteral("(zbarimg did not end)");
        return QString::fromUtf8(scan.readAllStandardOutput()).trimmed();
    }

    QString plugin;
};

TEST_P(TicketPreviewE2e, ShowsATicketAScannerReadsAndAnEditedPluginWhole)
{
    ASSERT_EQ(x->geometry(ctlWindow), QRect(kOpenCtlAt, QSize(600, 173))) << "the preview is open";
    tap(keyCentre(10)); // 系統 7, 区間 1
    tap(keyCentre(7));
    tap(keyCentre(11));
    tap(keyCentre(1));
    tap(kReset);
    QString read;
    EXPECT_TRUE(waitUntil(
        [&] {
            read = scanPreview();
            return read == u"I2/5:000001";
        },
        std::chrono::seconds(12)))
        << "zbarimg read \"" << read.toStdString() << "\"";

    // The sample's paper below the smaller ticket's bottom edge, for now.
    const QPoint below = x->geometry(ctlWindow).topLeft() + QPoint(361 + 5, 26 + 108);
    EXPECT_EQ(x->grab(QRect(below, QSize(1, 1))).pixel(0, 0), qRgb(0xFF, 0xF6, 0xE6));

    QFile edited(plugin);
    ASSERT_TRUE(edited.remove());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-nw7.4SP"), plugin));
    tap(kForward);
    EXPECT_TRUE(waitUntil(
        [&] {
            read = scanPreview();
            return read == u"Codabar:A0007A";
        },
        std::chrono::seconds(5)))
        << "zbarimg read \"" << read.toStdString() << "\"";
    EXPECT_NE(x->grab(QRect(below, QSize(1, 1))).pixel(0, 0), qRgb(0xFF, 0xF6, 0xE6))
        << "the preview took the edited ticket's height";
}

INSTANTIATE_TEST_SUITE_P(Desktops, TicketPreviewE2e, ::testing::Values(Desktop::Bare),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

// The program installed into a tree of its own wherever that lies (as
// cmake --install --prefix DIR or a package puts it): without a settings file
// beside the executable it keeps its settings in the user's configuration
// folder and never writes the bin folder; with one there it uses that one.
TEST(InstallTreeE2e, SettingsLiveWhereTheTreeSaysWhereverItWasPut)
{
    QTemporaryDir root;
    const QDir tree(root.path());
    ASSERT_TRUE(tree.mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(tree.mkpath(QStringLiteral("prefix/share/Vanta_000")));
    ASSERT_TRUE(tree.mkpath(QStringLiteral("home")));
    const QString bin = tree.filePath(QStringLiteral("prefix/bin"));
    const QString exe = bin + QStringLiteral("/Vanta_000");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTA_EXE), exe));
    const QString home = tree.filePath(QStringLiteral("home"));
    const QString inConfig = home + QStringLiteral("/.config/Vanta_000/Vanta_000.in4");
    const QString beside = bin + QStringLiteral("/Vanta_000.in4");

    // Starts the installed program and ends it through the exit question.
    const auto runAndClose = [&](const char* what) {
        SCOPED_TRACE(what);
        DesktopSession session(Desktop::Bare);
        ASSERT_TRUE(session.ok());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("DISPLAY"), session.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const auto ctl = session.x().waitForWindow(kCtlTitle);
        ASSERT_TRUE(ctl) << "no operation panel";
        session.x().requestClose(*ctl);
        const auto box = session.x().waitForWindow(kExitTitle);
        ASSERT_TRUE(box) << "no exit question";
        session.x().pressKey(*box, XK_Return);
        ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end";
        EXPECT_EQ(program.exitCode(), 0);
    };

    runAndClose("no settings file yet");
    EXPECT_TRUE(QFileInfo(inConfig).isFile());
    EXPECT_FALSE(QFileInfo::exists(beside)) << "the bin folder was written";

    ASSERT_TRUE(QFile::rename(inConfig, beside));
    runAndClose("a settings file beside the executable");
    EXPECT_TRUE(QFileInfo(beside).isFile());
    EXPECT_FALSE(QFileInfo::exists(inConfig)) << "the file beside the executable was not used";
}

// A settings file that is a link to a named pipe: the start reports it, the
// exit's save reports it too and still ends the program, and the pipe stays.
TEST(SettingsLinkE2e, ALinkToAPipeIsReportedAndLeftAlone)
{
    QTemporaryDir elsewhere;
    const QString fifo = elsewhere.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    DesktopSession session(Desktop::Bare);
    ASSERT_TRUE(session.ok());
    X11Client& x = session.x();
    ProgramUnderTest program(session.display(), QString(), [&](const QString& folder) {
        ASSERT_TRUE(QFile::link(fifo, folder + QStringLiteral("/Vanta_000.in4")));
    });
    ASSERT_TRUE(program.started());
    const QString appTitle = QStringLiteral("ミルテRev4");
    auto box = x.waitForWindow(appTitle);
    ASSERT_TRUE(box) << "the start did not report the settings file";
    x.pressKey(*box, XK_Return);
    ASSERT_TRUE(waitUntil([&] { return !x.windowExists(appTitle); }, std::chrono::seconds(10)));

    const auto ctl = x.waitForWindow(kCtlTitle);
    ASSERT_TRUE(ctl);
    x.requestClose(*ctl);
    const auto question = x.waitForWindow(kExitTitle);
    ASSERT_TRUE(question) << "no exit question";
    x.pressKey(*question, XK_Return);
    box = x.waitForWindow(appTitle);
    ASSERT_TRUE(box) << "the save did not report the settings file";
    x.pressKey(*box, XK_Return);
    const auto status = program.waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

} // namespace
