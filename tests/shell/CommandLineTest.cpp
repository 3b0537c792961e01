// The executable's command line: --help and --version (and -h, -V) answer
// without opening a window, any other argument is refused with one line and
// status 2, and without a display the program says so in one line and ends
// with status 1 instead of aborting.
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome
{
    bool finished = false;
    int exitCode = -1; // -1: ended by a signal
    QString out;
    QString err;
};

Outcome run(const QStringList& args)
{
    QProcess p;
    // No display at all: answering must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTA_EXE), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {true, p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

int lines(const QString& text)
{
    return static_cast<int>(text.count(QLatin1Char('\n')));
}

} // namespace

TEST(CommandLine, VersionComesFromTheBuild)
{
    for (const char* arg : {"--version", "-V"}) {
        const Outcome r = run({QLatin1String(arg)});
        EXPECT_EQ(r.exitCode, 0) << arg;
        EXPECT_EQ(r.out, QStringLiteral("Vanta_000 %1\n").arg(QStringLiteral(VANTA_VERSION)))
            << arg;
        EXPECT_TRUE(r.err.isEmpty()) << arg;
    }
}

TEST(CommandLine, HelpListsBothArgumentsAndTheirShortForms)
{
    for (const char* arg : {"--help", "-h"}) {
        const Outcome r = run({QLatin1String(arg)});
        EXPECT_EQ(r.exitCode, 0) << arg;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: Vanta_000"))) << arg;
        for (const char* listed : {"--version", "-V", "--help", "-h"})
            EXPECT_TRUE(r.out.contains(QLatin1String(listed))) << arg << " lacks " << listed;
    }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithOneLineAndStatusTwo)
{
    // Qt's own options too: honoured, -platform offscreen would start a
    // headless program that keeps running.
    const QStringList cases[] = {
        {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        {QStringLiteral("route.hy3")},
        {QStringLiteral("--verbose")},
        {QStringLiteral("--help"), QStringLiteral("--bogus")},
        {QStringLiteral("--")},
        {QString()},
    };
    for (const QStringList& args : cases) {
        const Outcome r = run(args);
        const std::string what = args.join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(r.finished) << what;
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_EQ(lines(r.err), 1) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Vanta_000: "))) << what;
    }
}

TEST(CommandLine, WithoutADisplayItSaysSoInOneLineAndEndsWithStatusOne)
{
    const Outcome r = run({});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1) << "ended by a signal or with another status";
    EXPECT_EQ(lines(r.err), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("display"))) << r.err.toStdString();
}
