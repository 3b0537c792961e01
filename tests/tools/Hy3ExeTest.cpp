// Runs the built vanta-hy3 for its exit codes and its output streams.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProcessRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProcessRun run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VANTA_HY3_EXE), args);
    ProcessRun r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

TEST(Hy3Exe, ExitCodesAndStreams)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    const QString out = dir.filePath(QStringLiteral("120.hy3"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("StopName,SeiriNum,1,2\n\xE9\xA7\x85\xE5\x89\x8D,1,170\nB,2,190,170\n");
        QFile g(bad);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("StopName,SeiriNum\nA,1\nB,x\n");
    }

    const ProcessRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("triangle IN.csv OUT.hy3"));

    EXPECT_EQ(run({}).exitCode, 2);

    const ProcessRun refused = run({QStringLiteral("build"), bad, out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              (bad + QStringLiteral(":3:2: ticket number \"x\" is not a number\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(out));

    EXPECT_EQ(run({QStringLiteral("build"), good, out}).exitCode, 0);
    const ProcessRun dumped = run({QStringLiteral("dump"), out});
    EXPECT_EQ(dumped.exitCode, 0);
    EXPECT_TRUE(dumped.out.contains("\n\xE9\xA7\x85\xE5\x89\x8D,1,170\nB,2,190,170\n"))
        << dumped.out.constData();
    EXPECT_TRUE(dumped.err.isEmpty());
}
