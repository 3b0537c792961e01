// The executable's two arguments answer without opening a window; any other
// argument is ignored (checked with Qt's own -platform, which must not apply).
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QString out;
};

Outcome run(const QStringList& args)
{
    QProcess p;
    // No display at all: answering must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTA_EXE), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {true, p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

TEST(CommandLine, VersionComesFromTheBuild)
{
    const Outcome r = run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("Vanta_000 %1\n").arg(QStringLiteral(VANTA_VERSION)));
}

TEST(CommandLine, HelpListsBothArguments)
{
    const Outcome r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: Vanta_000")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("--version")));
}

TEST(CommandLine, OtherArgumentsAreNotHandedToQt)
{
    // With -platform honoured this would start headless and keep running;
    // ignored, the program finds no display and Qt ends it at once.
    const Outcome r = run({QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
}
