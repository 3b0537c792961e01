// The installed program as a person starts it, for the check of the Debian
// package on a fresh system (packaging/check-clean-install): started where it
// lies, in the sample folder, it finds the sample route 120, and closing with
// Yes writes its settings into the user's configuration folder, not beside
// the executable. Not part of the test suite: it needs the package installed.
//
//   installed_e2e [EXECUTABLE [SAMPLE_FOLDER]]   (/usr/bin/Vanta_000,
//                                                 /usr/share/Vanta_000/sample)
#include "X11Harness.h"

#include "PanelScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

QString g_executable = QStringLiteral("/usr/bin/Vanta_000");
QString g_samples = QStringLiteral("/usr/share/Vanta_000/sample");

using panelscreen::kCtlOrigin;

TEST(InstalledProgram, FindsTheSampleRoutesAndSavesIntoTheConfigurationFolder)
{
    QTemporaryDir home; // a user who never ran it
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.ok());
    X11Client x(xvfb.display());
    ProgramUnderTest program(xvfb.display(), g_samples, ProgramUnderTest::InPlace{g_executable});
    ASSERT_TRUE(program.started());
    const auto ctl = x.waitForWindow(QStringLiteral("集中操作盤"));
    ASSERT_TRUE(ctl);
    waitUntil([] { return false; }, std::chrono::milliseconds(500));

    const auto press = [&](QPoint p) {
        x.click(kCtlOrigin + p);
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
    };
    for (int key : {10, 1, 2, 0, 11, 1})
        press(panelscreen::keyCentre(key));
    press(panelscreen::kReset);
    // The first stop's fare lights cell 1 in the lit colour once the lamp test is over.
    const QRgb lit = argbFromColorref(0x72D2F8);
    const bool shown = waitUntil(
        [&] {
            const QImage cell = x.grab(panelscreen::cellRect(1));
            for (int py = 0; py < cell.height(); ++py)
                for (int px = 0; px < cell.width(); ++px)
                    if (cell.pixel(px, py) == lit)
                        return !x.windowExists(QStringLiteral("ミルテRev4"));
            return false;
        },
        std::chrono::seconds(12));
    EXPECT_TRUE(shown) << "route 120 was not found in " << g_samples.toStdString();

    x.requestClose(*ctl);
    const auto question = x.waitForWindow(QStringLiteral("ミルテの終了確認"));
    ASSERT_TRUE(question);
    x.pressKey(*question, XK_Return);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(15)), std::optional<int>(0));

    const QFileInfo saved(home.filePath(QStringLiteral(".config/Vanta_000/Vanta_000.in4")));
    EXPECT_TRUE(saved.isFile()) << saved.filePath().toStdString();
    EXPECT_GE(saved.size(), 382 + 10);
    const QString beside = QFileInfo(g_executable).dir().filePath(QStringLiteral("Vanta_000.in4"));
    EXPECT_FALSE(QFileInfo::exists(beside)) << "the system folder was written";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        g_executable = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        g_samples = QString::fromLocal8Bit(argv[2]);
    return RUN_ALL_TESTS();
}
