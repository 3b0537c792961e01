// Speech is made ready in the background once the display shows: the speech
// module, espeak-ng and MeCab are loaded before any announcement is asked for,
// and the program is idle again afterwards.
#include "X11Harness.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray mapsOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// User and system time of the process, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? f[11].toLongLong() + f[12].toLongLong() : -1;
}

} // namespace

TEST(SpeechE2e, TheEngineLoadsAfterTheFirstPaintWithoutAPressAndThenIdles)
{
    DesktopSession session{Desktop::Bare};
    ASSERT_TRUE(session.ok());
    ProgramUnderTest program(session.display());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(session.x().waitForWindow(QStringLiteral("集中操作盤")));
    const qint64 pid = program.process().processId();
    // Nothing is pressed: the module and MeCab's dictionary arrive by themselves.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QByteArray maps = mapsOf(pid);
            return maps.contains("libvanta_speech_module") && maps.contains("libmecab");
        },
        std::chrono::seconds(10)))
        << "the speech engine was not loaded in the background";
    // Loaded, the program waits without using the processor (the sound
    // output closes after 3 s of silence).
    waitUntil([] { return false; }, std::chrono::milliseconds(3500));
    const long long before = cpuTicks(pid);
    waitUntil([] { return false; }, std::chrono::seconds(2));
    const long long after = cpuTicks(pid);
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, sysconf(_SC_CLK_TCK) / 20) << "more than 50 ms of processor in 2 s";
}
