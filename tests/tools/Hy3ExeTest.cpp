// Runs the built vanta-hy3 for its exit codes and its output streams.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A default-constructed value stands for a run that gave no usable result. Its exit code of -1
// matches none of the codes 0, 1 and 2 expected below, so such a run fails the exit code check.
struct ProcessRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments go to the program as a list with no shell in between, so paths and texts need no
// quoting. An empty prepare leaves the process with the test's own environment and with both
// streams captured through pipes.
ProcessRun run(const QStringList& args, const std::function<void(QProcess&)>& prepare = {})
{
    QProcess p;
    // This has to come before start(): the environment, a redirected stream and a child modifier
    // take effect only for a process that is started afterwards.
    if (prepare)
        prepare(p);
    p.start(QStringLiteral(VANTA_HY3_EXE), args);
    ProcessRun r;
    // A program that cannot be started, is still running after 30 seconds or dies from a signal
    // gives the default result. In the time-out case the destructor of p kills the process, so a
    // hanging tool does not outlive the test.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    // Empty when prepare has sent standard output to a file, because nothing then reaches the
    // pipe.
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs the tool in the locale lang, whatever the test's own locale variables say.
std::function<void(QProcess&)> withLang(const char* lang)
{
    // The lambda keeps the pointer and not the text, so lang must live until the process is
    // started. String literals, as the callers use, do.
    return [lang](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_MESSAGES take precedence over LANG for messages, and LANGUAGE can override
        // it as a list of preferences. With one of them left in place, the LANG set below might
        // have no effect.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        // This replaces the child's whole environment. That is why env starts as a copy of the
        // system's: the search paths and the rest stay as they were.
        p.setProcessEnvironment(env);
    };
}

// True only if the file opened and took every byte. An existing file is truncated first, and f is
// closed on return, so a process started afterwards can read the content.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A stop table whose dump is longer than a few hundred bytes.
QByteArray longStopTable()
{
    QByteArray csv = "StopName,SeiriNum,1\n";
    // Row i reads "Stop i,i,170", so stop 2 is "Stop 2,2,170". The count of 40 is also expected
    // word for word by the test of check further down.
    for (int i = 1; i <= 40; ++i)
        csv += "Stop " + QByteArray::number(i) + "," + QByteArray::number(i) + ",170\n";
    return csv;
}

} // namespace

TEST(Hy3Exe, ExitCodesAndStreams)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    const QString out = dir.filePath(QStringLiteral("120.hy3"));
    {
        // Both files live in this inner block so that they are closed, and their buffers written
        // out, before the tool reads them.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The escaped bytes are the UTF-8 form of 駅前. The first stop fills only fare column 1 and
        // leaves column 2 out, while B fills both.
        f.write("StopName,SeiriNum,1,2\n\xE9\xA7\x85\xE5\x89\x8D,1,170\nB,2,190,170\n");
        QFile g(bad);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("StopName,SeiriNum\nA,1\nB,x\n");
    }

    const ProcessRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("triangle IN.csv OUT.hy3"));

    // A call without arguments is a usage error and gives 2, which keeps it apart from the 1 given
    // for input that is refused.
    EXPECT_EQ(run({}).exitCode, 2);

    // The refused build has to run before the successful one. Both name the same output, and the
    // check that the file does not exist means something only while nothing has written it.
    const ProcessRun refused = run({QStringLiteral("build"), bad, out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              (bad + QStringLiteral(":3:2: ticket number \"x\" is not a number\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(out));

    EXPECT_EQ(run({QStringLiteral("build"), good, out}).exitCode, 0);
    const ProcessRun dumped = run({QStringLiteral("dump"), out});
    EXPECT_EQ(dumped.exitCode, 0);
    // The check looks for the rows inside the dump, so the header line above them is left open.
    // The leading line break makes sure that the first name starts its line, and the first row
    // must again end after its single fare.
    EXPECT_TRUE(dumped.out.contains("\n\xE9\xA7\x85\xE5\x89\x8D,1,170\nB,2,190,170\n"))
        << dumped.out.constData();
    EXPECT_TRUE(dumped.err.isEmpty());
}

TEST(Hy3Exe, FailedWritesOfStandardOutputAreReportedWithTheReason)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("route.csv"));
    const QString route = dir.filePath(QStringLiteral("1.hy3"));
    // A route file that could not be built would make every case below fail for the wrong reason,
    // so the setup uses ASSERT and stops the test.
    ASSERT_TRUE(writeFile(csv, longStopTable()));
    ASSERT_EQ(run({QStringLiteral("build"), csv, route}).exitCode, 0);
    const QString limited = dir.filePath(QStringLiteral("limited.csv"));

    struct Case
    {
        const char* name;
        // Called in the test's process before the start. Whatever must happen inside the child
        // goes into a child process modifier, which runs there just before the program is
        // executed.
        std::function<void(QProcess&)> prepare;
        // The system's own text for the error of the failed write, expected at the end of the
        // message.
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); },
         "No space left on device"},
        {"closed standard output",
         [](QProcess& p) { p.setChildProcessModifier([] { ::close(STDOUT_FILENO); }); },
         "Bad file descriptor"},
        {"file size limit",
         [&](QProcess& p) {
             // The size limit applies to files and not to pipes, so standard output has to be a
             // file here. Standard error stays a pipe, and the message still gets through.
             p.setStandardOutputFile(limited);
             // Set in the child only, so the test itself keeps its normal limit. Both the limit
             // and the ignored signal survive the execution of the new program.
             p.setChildProcessModifier([] {
                 // By default SIGXFSZ ends the process at the first write past the limit. Ignored,
                 // it lets the write fail with an error that the tool can report and turn into
                 // exit code 1.
                 std::signal(SIGXFSZ, SIG_IGN);
                 // Soft and hard limit are both 100 bytes. The dump of 40 stops is far longer, so
                 // its output cannot fit even if its first part is written.
                 const rlimit small{100, 100};
                 ::setrlimit(RLIMIT_FSIZE, &small);
             });
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        // The help goes through the same cases as the dump, so three conditions and two commands
        // make six runs. Reopening limited.csv for the second run truncates it, so each run starts
        // from an empty file.
        for (const QStringList& args :
             {QStringList{QStringLiteral("dump"), route}, QStringList{QStringLiteral("--help")}}) {
            const ProcessRun r = run(args, c.prepare);
            EXPECT_EQ(r.exitCode, 1) << c.name << " " << args.front().toStdString();
            // The comparison covers all of standard error: one line with the reason, and no second
            // message after it.
            EXPECT_EQ(r.err, QByteArray("standard output: write error: ") + c.reason + '\n')
                << c.name << " " << args.front().toStdString();
        }
    }
}

TEST(Hy3Exe, PipesAndDevicesAsInputAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    // Nobody ever opens the pipe for writing. A tool that simply opened it for reading would wait
    // for a writer that never comes, and /dev/zero below would never reach its end.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = dir.filePath(QStringLiteral("out.hy3"));
    struct Case
    {
        QStringList args;
        QString file;
        const char* kind;
    };
    // The named pipe goes through build, dump and check, the device through build and dump. The
    // file column repeats the refused input because the message has to begin with it.
    const Case cases[] = {
        {{QStringLiteral("build"), fifo, out}, fifo, "a named pipe"},
        {{QStringLiteral("dump"), fifo}, fifo, "a named pipe"},
        {{QStringLiteral("check"), fifo}, fifo, "a named pipe"},
        {{QStringLiteral("build"), QStringLiteral("/dev/zero"), out},
         QStringLiteral("/dev/zero"),
         "a character device"},
        {{QStringLiteral("dump"), QStringLiteral("/dev/zero")},
         QStringLiteral("/dev/zero"),
         "a character device"},
    };
    for (const Case& c : cases) {
        const ProcessRun r = run(c.args); // a blocked read ends in the run's time-out
        EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.err, (c.file + QStringLiteral(": cannot read: it is ") +
                          QString::fromUtf8(c.kind) + QStringLiteral(", not a regular file\n"))
                             .toUtf8());
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Two of the cases are builds that name this output, and neither may leave a file behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(Hy3Exe, RunningOutOfMemoryNamesTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under a data limit";
#else
    QTemporaryDir dir;
    // Sparse, and within the size a source may have: the memory for it is what runs out.
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    // Opening for writing creates the file, and the temporary closes it at once. The resize that
    // follows extends it to 60 MiB, or 62,914,560 bytes, without writing any data.
    ASSERT_TRUE(QFile(big).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(big).resize(60 << 20));
    // The child gets 24 MiB for its data, less than half of what the 60 MiB source would need in
    // memory. On Linux the limit also counts private writable mappings, where large allocations
    // go. The test's own process is not affected.
    const auto limitData = [](QProcess& p) {
        p.setChildProcessModifier([] {
            const rlimit small{24 << 20, 24 << 20};
            ::setrlimit(RLIMIT_DATA, &small);
        });
    };
    const QString out = dir.filePath(QStringLiteral("out.hy3"));
    // The three commands must give the same message, so the name of the file has to be known
    // wherever the allocation fails.
    for (const QStringList& args : {QStringList{QStringLiteral("build"), big, out},
                                    QStringList{QStringLiteral("tape"), big, out},
                                    QStringList{QStringLiteral("check"), big}}) {
        const ProcessRun r = run(args, limitData);
        EXPECT_EQ(r.exitCode, 1) << args.front().toStdString();
        // An exact match shows that the failure is reported as one ordinary line with exit code 1,
        // and not as an abort, which would give the default result of run().
        EXPECT_EQ(r.err, (big + QStringLiteral(": out of memory\n")).toUtf8())
            << args.front().toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
#endif
}

TEST(Hy3Exe, MessagesShowControlCharactersEscapedAndWhole)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("bad.csv"));
    static const char kBad[] = "n,t\nA,1\x00x\x1b]0;owned\x07\nB,2\n";
    // The length is given explicitly, less the closing NUL of the literal. A constructor that
    // looks for the end itself would stop at the NUL inside the data and cut the file off after
    // "A,1".
    ASSERT_TRUE(writeFile(csv, QByteArray(kBad, sizeof kBad - 1)));
    const ProcessRun r = run({QStringLiteral("check"), csv});
    EXPECT_EQ(r.exitCode, 1);
    // The text after the NUL has to appear, so the message is not cut there. Only the three
    // control characters are escaped; the bracket, the semicolon and the letters stay. Unlike
    // build, check adds what it took the file for.
    EXPECT_EQ(r.err,
              (csv + QStringLiteral(":2:2: ticket number \"1\\x00x\\x1b]0;owned\\x07\" is not "
                                    "a number (read as a stop table for build)\n"))
                  .toUtf8());
}

TEST(Hy3Exe, CheckWritesNothingAndReportsOnStandardOutput)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("route.csv"));
    ASSERT_TRUE(writeFile(csv, longStopTable()));
    const ProcessRun r = run({QStringLiteral("check"), csv});
    EXPECT_EQ(r.exitCode, 0);
    // For check the verdict is the result, so it goes to standard output and standard error stays
    // empty.
    EXPECT_EQ(r.out, (csv + QStringLiteral(": a stop table for build: 40 stops\n")).toUtf8());
    EXPECT_TRUE(r.err.isEmpty());
    // Hidden files are listed too, so a temporary file left under a dotted name would also fail
    // the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("route.csv")});
}

TEST(Hy3Exe, GtfsImportReportsOnTheStreamsWithItsExitStatus)
{
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("feed"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(feed) && QDir().mkpath(out));
    // Each call rewrites all six files, so the second feed differs from the first only in its
    // currency. In both, trip T runs from A in zone 1 to B in zone 2, and the single fare F costs
    // 200 for that way.
    const auto writeFeed = [&](const char* currency) {
        const std::pair<const char*, QByteArray> files[] = {
            {"stops.txt", "stop_id,stop_name,zone_id\nA,駅前,1\nB,本町,2\n"},
            {"routes.txt", "route_id,route_type\nR,3\n"},
            {"trips.txt", "route_id,service_id,trip_id\nR,WD,T\n"},
            {"stop_times.txt", "trip_id,stop_id,stop_sequence\nT,A,1\nT,B,2\n"},
            {"fare_attributes.txt", QByteArray("fare_id,price,currency_type\nF,200,") + currency},
            {"fare_rules.txt", "fare_id,route_id,origin_id,destination_id\nF,R,1,2\n"},
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(writeFile(QDir(feed).filePath(QLatin1String(name)), bytes));
    };

    writeFeed("JPY");
    const ProcessRun done = run({QStringLiteral("gtfs"), feed, QStringLiteral("--route"),
                                 QStringLiteral("R"), out, QStringLiteral("5")});
    EXPECT_EQ(done.exitCode, 0) << done.err.constData();
    // The feed has no rule from zone 1 to zone 1, so the message names 200, the lowest fare, as
    // the one used within a zone. The single arg() fills in every %1.
    EXPECT_EQ(done.out, (QStringLiteral("%1/5.hy3: trip T, 2 stops, 1 ticket number(s), 200 yen "
                                        "(the lowest fare) within one zone\n%1/5tp.csv: 1 "
                                        "announcement(s)\n%1/5tt.csv: timetable of 2 stops\n")
                             .arg(out))
                            .toUtf8());
    EXPECT_TRUE(done.err.isEmpty());
    const ProcessRun dumped =
        run({QStringLiteral("dump"), QDir(out).filePath(QStringLiteral("5.hy3"))});
    // Both stops carry ticket number 1. The 200 of 駅前 is the fare within the zone, the 200 of 本町
    // comes from rule F.
    EXPECT_TRUE(dumped.out.endsWith("\n駅前,1,200\n本町,1,200\n")) << dumped.out.constData();

    // The first import left its files here. The folder has to be empty again, or the check that
    // the refused import wrote nothing would fail.
    ASSERT_TRUE(QDir(out).removeRecursively() && QDir().mkpath(out));
    writeFeed("EUR");
    const ProcessRun refused = run({QStringLiteral("gtfs"), feed, QStringLiteral("--route"),
                                    QStringLiteral("R"), out, QStringLiteral("5")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, (feed + QStringLiteral("/fare_attributes.txt:2: fare \"F\" is in "
                                                  "currency_type \"EUR\": the display shows yen, "
                                                  "so only JPY fares can be imported\n"))
                               .toUtf8());
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(QDir(out).isEmpty());

    // Without --route the call is a usage error. The feed still holds the refused currency, yet
    // the code is 2 and not 1.
    EXPECT_EQ(run({QStringLiteral("gtfs"), feed, out, QStringLiteral("5")}).exitCode, 2);
}

// The messages follow the locale: Japanese for a Japanese LANG, English otherwise,
// always with the file and the line.
TEST(Hy3Exe, MessagesSpeakTheLocalesLanguage)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    // The header is Japanese in every case, so the language of the messages cannot be taken from
    // the file.
    ASSERT_TRUE(writeFile(bad, "停留所名,整理券番号,1\n駅前,x,170\n本町,2,190\n"));
    const QString out = dir.filePath(QStringLiteral("out.hy3"));
    struct Case
    {
        const char* lang;
        const char* message;
        const char* helpLine;
    };
    // The position :2:2: is the same in each language; only the words change. C.UTF-8 stands for
    // no language at all and en_GB for an English one, and both give the English text.
    const Case cases[] = {
        {"ja_JP.UTF-8", ":2:2: 整理券番号「x」は数値ではありません",
         "運賃表示器の系統ファイルを作成・表示します"},
        {"C.UTF-8", ":2:2: ticket number \"x\" is not a number",
         "make and read the fare display's route files"},
        {"en_GB.UTF-8", ":2:2: ticket number \"x\" is not a number",
         "make and read the fare display's route files"},
    };
    for (const Case& c : cases) {
        const ProcessRun built = run({QStringLiteral("build"), bad, out}, withLang(c.lang));
        EXPECT_EQ(built.exitCode, 1) << c.lang;
        EXPECT_EQ(QString::fromUtf8(built.err), bad + QString::fromUtf8(c.message) + u'\n')
            << c.lang;
        // One output path serves all the cases, so a file written by any of them would show here.
        EXPECT_FALSE(QFile::exists(out)) << c.lang;
        const ProcessRun help = run({QStringLiteral("--help")}, withLang(c.lang));
        EXPECT_TRUE(QString::fromUtf8(help.out).contains(QString::fromUtf8(c.helpLine))) << c.lang;
    }
}

TEST(Hy3Exe, TicketPluginReasonsSpeakTheLocalesLanguage)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    ASSERT_TRUE(writeFile(bad, "4SP 1\n[info]\nwidth = abc\n"));
    const QString wrongStart = dir.filePath(QStringLiteral("start.4SP"));
    ASSERT_TRUE(writeFile(wrongStart, "4SP one\n"));
    // Never created. Its message has no line number, as there is no line to point to.
    const QString missing = dir.filePath(QStringLiteral("missing.4SP"));
    struct Case
    {
        const char* lang;
        const char* number;  // after "bad.4SP:3: "
        const char* start;   // after "start.4SP:1: "
        const char* missing; // after "missing.4SP: "
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "width の「abc」は数値ではありません", "「one」はバージョン番号ではありません",
         "見つかりません"},
        {"C.UTF-8", "width: 'abc' is not a number", "'one' is no version number", "not found"},
    };
    for (const Case& c : cases) {
        // One call gets all three files, so check must go on after the first bad one for the other
        // two reasons to appear.
        const ProcessRun r =
            run({QStringLiteral("check"), bad, wrongStart, missing}, withLang(c.lang));
        EXPECT_EQ(r.exitCode, 1) << c.lang;
        const QString err = QString::fromUtf8(r.err);
        // The output is split and each expected text must equal a whole line. The order of the
        // lines and any further lines are left open.
        for (const QString& line : {bad + QStringLiteral(":3: ") + QString::fromUtf8(c.number),
                                    wrongStart + QStringLiteral(":1: ") + QString::fromUtf8(c.start),
                                    missing + QStringLiteral(": ") + QString::fromUtf8(c.missing)})
            EXPECT_TRUE(err.split(u'\n').contains(line)) << c.lang << ": " << err.toStdString()
                                                         << "\nlacks " << line.toStdString();
    }
}
