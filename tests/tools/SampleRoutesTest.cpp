// The sample routes as the build made them: loadable, and holding what a
// first run needs to try every part of the display.
#include "fare/FareFile.h"
#include "text/Sjis.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

QByteArray sampleFile(const char* name)
{
    QFile f(QStringLiteral(VANTA_SAMPLE_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct Sample
{
    const char* fareFile;
    const char* tapeFile;
};

} // namespace

class SampleRoute : public ::testing::TestWithParam<Sample>
{
};

TEST_P(SampleRoute, LoadsAtSectionOneAndCoversTheDisplay)
{
    const FareFileResult route = parseFareFile(sampleFile(GetParam().fareFile), 1);
    ASSERT_EQ(route.status, FareFileStatus::Ok);
    const auto& rows = route.records;
    EXPECT_GE(rows.size(), 12u);
    EXPECT_LE(rows.size(), 25u);

    // Character counts as the strip takes them: Shift-JIS bytes halved.
    std::set<int> lengths;
    for (const QByteArray& raw : route.rawNames) {
        EXPECT_TRUE(sjis::isCanonical(raw));
        // The strip draws two bytes a unit: a half-width character before a
        // full-width one splits the rest of the name across units.
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const auto b = static_cast<unsigned char>(raw[i]);
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
                if (i % 2 != 0) {
                    ADD_FAILURE() << sjis::toUnicode(raw).toStdString()
                                  << ": a double-byte character starts at odd byte " << i;
                    break;
                }
                ++i;
            }
        }
        lengths.insert(std::min(7, static_cast<int>(raw.size()) / 2));
    }
    for (int n : {1, 2, 5, 6, 7})
        EXPECT_TRUE(lengths.count(n)) << "no stop name of " << n << " characters (7: 7 or more)";

    // Column 30 chooses the step sound: 1..3, and 0 somewhere for silence.
    std::set<int> sounds;
    for (const StopRecord& r : rows)
        sounds.insert(r.fare(30));
    EXPECT_EQ(sounds, (std::set<int>{0, 1, 2, 3}));

    // The first stop charges its own ticket; no fare before a ticket is issued.
    EXPECT_GT(rows.front().fare(rows.front().SeiriNum), 0);
    for (const StopRecord& r : rows)
        for (int k = r.SeiriNum + 1; k <= 24; ++k)
            EXPECT_EQ(r.fare(k), 0) << r.StopName.toStdString() << " column " << k;
}

TEST_P(SampleRoute, TapeStepsThroughEveryStop)
{
    const FareFileResult route = parseFareFile(sampleFile(GetParam().fareFile), 1);
    const QString tape = sjis::toUnicode(sampleFile(GetParam().tapeFile));
    ASSERT_FALSE(tape.contains(QChar(0xFFFD)));
    const QRegularExpression line(QString::fromLatin1("^\"([^\"]*)\",(-?\\d+),(-?\\d+)$"));
    const QStringList lines = tape.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    qsizetype linked = 0;
    for (const QString& l : lines) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        linked += m.captured(2) == u"1";
        EXPECT_GE(m.captured(3).toInt(), 0);
        EXPECT_LE(m.captured(3).toInt(), 3);
    }
    // From row 1, one linked entry per following stop reaches the last.
    EXPECT_EQ(linked, static_cast<qsizetype>(route.records.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, SampleRoute,
                         ::testing::Values(Sample{"1.hy3", "1tp.csv"},
                                           Sample{"120.hy3", "120tp.csv"}),
                         [](const auto& info) {
                             return "route" +
                                    std::string(info.param.fareFile)
                                        .substr(0, std::string(info.param.fareFile).find('.'));
                         });

TEST(SampleRoutes, ExpressMarksTheTicketsItSkips)
{
    const FareFileResult route = parseFareFile(sampleFile("1.hy3"), 1);
    ASSERT_EQ(route.status, FareFileStatus::Ok);
    const StopRecord& last = route.records.back();
    for (int k : {3, 4, 7, 10})
        EXPECT_EQ(last.fare(k), -1) << "column " << k;
}
