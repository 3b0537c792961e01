// The executable's command line: --help and --version (and -h, -V) answer
// without opening a window, any other argument is refused with one line and
// status 2, and without a display the program says so in one line and ends
// with status 1 instead of aborting.
#include <QProcess>
#include <gtest/gtest.h>
#include <string_view>

namespace {

struct Outcome
{
    bool finished = false;
    int exitCode = -1; // -1: ended by a signal
    QString out;
    QString err;
};

// lang, when given, is the locale's only setting (LANG), as on a desktop;
// language, when given, is the LANGUAGE list beside it or beside LC_ALL=C.UTF-8.
Outcome run(const QStringList& args, const char* lang = nullptr, const char* language = nullptr)
{
    QProcess p;
    // No display at all: answering must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
    } else {
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }
    if (language)
        env.insert(QStringLiteral("LANGUAGE"), QLatin1String(language));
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

TEST(CommandLine, SpeaksTheLocalesLanguage)
{
    struct Case
    {
        const char* lang;
        const char* usage;    // the help's first line
        const char* refusal;  // the whole line for the argument "--bogus"
        const char* noDisplay;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "使い方: Vanta_000 [--help | --version]\n",
         "Vanta_000: 引数「--bogus」は使えません（指定できるのは --help か --version だけです）\n",
         "Vanta_000: ディスプレイを開けません"},
        {"C.UTF-8", "Usage: Vanta_000 [--help | --version]\n",
         "Vanta_000: unknown argument '--bogus' (the program takes only --help or --version)\n",
         "Vanta_000: cannot open a display"},
        {"en_GB.UTF-8", "Usage: Vanta_000 [--help | --version]\n",
         "Vanta_000: unknown argument '--bogus' (the program takes only --help or --version)\n",
         "Vanta_000: cannot open a display"},
    };
    for (const Case& c : cases) {
        const Outcome help = run({QStringLiteral("--help")}, c.lang);
        EXPECT_EQ(help.exitCode, 0) << c.lang;
        EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(c.usage))) << c.lang << ": "
                                                                     << help.out.toStdString();
        // The options stay as they are typed, whatever the language.
        for (const char* listed : {"-h, --help", "-V, --version"})
            EXPECT_TRUE(help.out.contains(QLatin1String(listed))) << c.lang << " lacks " << listed;

        const Outcome refused = run({QStringLiteral("--bogus")}, c.lang);
        EXPECT_EQ(refused.exitCode, 2) << c.lang;
        EXPECT_EQ(refused.err.toStdString(), c.refusal) << c.lang;

        const Outcome noDisplay = run({}, c.lang);
        EXPECT_EQ(noDisplay.exitCode, 1) << c.lang;
        EXPECT_EQ(lines(noDisplay.err), 1) << noDisplay.err.toStdString();
        EXPECT_TRUE(noDisplay.err.startsWith(QString::fromUtf8(c.noDisplay)))
            << c.lang << ": " << noDisplay.err.toStdString();

        // A desktop's LANGUAGE list does not override a C locale asked for.
        if (std::string_view(c.lang) == "C.UTF-8") {
            const Outcome english = run({QStringLiteral("--bogus")}, nullptr, "ja:en");
            EXPECT_EQ(english.err.toStdString(), c.refusal);
        }

        // The version line has no words to translate.
        const Outcome version = run({QStringLiteral("--version")}, c.lang);
        EXPECT_EQ(version.out, QStringLiteral("Vanta_000 %1\n").arg(QStringLiteral(VANTA_VERSION)))
            << c.lang;
    }
}
