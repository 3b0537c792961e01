// The sample tickets as a scanner reads them: each is rendered whole at its
// size and handed to zbarimg with its default settings, whose decoded text
// must be the ticket number or route number the ticket was drawn with.
#include "companion/QtCompanion.h"
#include "text/Sjis.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Scan
{
    const char* sample;
    int16_t ticket;
    int32_t route;
    const char* decoded; // zbarimg's line, or "" when the ticket has no barcode
};

const Scan kScans[] = {
    {"ticket-barcode.4SP", 1, 120, "I2/5:000001"},
    {"ticket-barcode.4SP", 37, 120, "I2/5:000037"},
    {"ticket-barcode.4SP", 150, 5, "I2/5:000150"},
    {"ticket-nw7.4SP", 12, 1, "Codabar:A0001A"},
    {"ticket-nw7.4SP", 12, 120, "Codabar:A0120A"},
    {"ticket-nw7.4SP", 3, 9999, "Codabar:A9999A"},
    {"ticket-plain.4SP", 12, 120, ""},
};

void PrintTo(const Scan& s, std::ostream* os)
{
    *os << s.sample << " " << s.ticket << " " << s.route;
}

class SampleTickets : public ::testing::TestWithParam<Scan>
{
};

TEST_P(SampleTickets, DecodeWholeToTheirTicketAndRoute)
{
    const Scan& s = GetParam();
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/install-deps";

    const QByteArray plugin =
        sjis::fromUnicode(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/") + QLatin1String(s.sample));
    QtCompanion host;
    PlgInfoRecord info{};
    ASSERT_EQ(host.VO4_GetPlgInfo(plugin, info), 1);
    QImage ticket(info[1], info[2], QImage::Format_RGB32);
    ticket.fill(Qt::white);
    ASSERT_EQ(host.VO4_DrawSeiriken(plugin, &ticket, sjis::fromUnicode(QStringLiteral("市役所前")),
                                    "12-20-2026", "14:05:09", s.route, s.ticket, 7, 0),
              1);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    ASSERT_TRUE(ticket.save(png));
    QProcess scan;
    scan.start(zbarimg, {QStringLiteral("-q"), png});
    ASSERT_TRUE(scan.waitForFinished(30000));
    const QString out = QString::fromUtf8(scan.readAllStandardOutput()).trimmed();
    EXPECT_EQ(out, QString::fromUtf8(s.decoded));
    // zbarimg ends with 4 when it found no symbol.
    EXPECT_EQ(scan.exitCode(), *s.decoded ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(Zbar, SampleTickets, ::testing::ValuesIn(kScans));

} // namespace
