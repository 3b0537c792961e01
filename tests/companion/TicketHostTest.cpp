// The plug-in host of the Qt companion: the record, the remarks and company
// names it writes into the given controls, and the ticket it draws with every
// argument of the call, checked through the drawing calls and by rendering.
#include "companion/QtCompanion.h"
#include "companion/TicketBarcode.h"
#include "text/Sjis.h"

#include "RecordingPaintDevice.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kPlugin = R"(4SP 1
[info]
width = 200
height = 100
date = 1
time = 1
route = 1
stop = 1
barcode = 1
barcode_count = 1
barcode_route = 1
route_max = 999
stop_from = 1
stop_to = 50
[companies]
みなと交通
山手バス
[remarks]
注意書き一行目
二行目
[layout]
paper = FFF0E0
ink = 102030
stop = 0, 0, 100, 20, 16, bold
date = 0, 20, 100, 12, 10, normal
time = 0, 32, 100, 12, 10, normal, left, %発
route = 0, 44, 100, 12, 10, normal, left, 系統 %
company = 0, 56, 100, 12, 10, normal
row = 100, 56, 100, 12, 10, normal, right, 第%停留所
ticket = 100, 0, 100, 56, 48, bold, center
barcode = 10, 70, 180, 30, itf, ticket
)";

const QRect kStop(0, 0, 100, 20), kDate(0, 20, 100, 12), kTime(0, 32, 100, 12),
    kRoute(0, 44, 100, 12), kCompany(0, 56, 100, 12), kRow(100, 56, 100, 12),
    kTicket(100, 0, 100, 56), kBarcode(10, 70, 180, 30);

QByteArray sj(const QString& text)
{
    return sjis::fromUnicode(text);
}

class TicketHost : public ::testing::Test
{
protected:
    TicketHost()
    {
        // A Japanese folder name: the path crosses the boundary in Shift-JIS.
        QDir(dir.path()).mkdir(QStringLiteral("整理券"));
        path = sj(write(QStringLiteral("整理券/試験.4SP"), sj(QString::fromUtf8(kPlugin))));
        refused = sj(write(QStringLiteral("refused.4SP"), "4SP 1\n[info]\nwidth = 100\n"));
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    // Draws stop 7 with ticket 12 on route 120 into a recording device.
    RecordingPaintEngine& draw(int16_t corpIndex, const QString& stop = QStringLiteral("市役所前"),
                               const QString& date = QStringLiteral("12-20-2026"))
    {
        device = std::make_unique<RecordingPaintDevice>(QSize(200, 100));
        EXPECT_EQ(host.VO4_DrawSeiriken(path, device.get(), sj(stop), sj(date), "14:05:09", 120, 12,
                                        7, corpIndex),
                  1);
        return device->engine();
    }

    QTemporaryDir dir;
    QByteArray path, refused;
    QtCompanion host;
    std::unique_ptr<RecordingPaintDevice> device;
};

TEST_F(TicketHost, ReportsTheFourteenFieldsOfAPlugin)
{
    PlgInfoRecord info{};
    ASSERT_EQ(host.VO4_GetPlgInfo(path, info), 1);
    EXPECT_EQ(info, (PlgInfoRecord{1, 200, 100, 1, 1, 1, 1, 1, 1, 999, 1, 1, 50, 2}));

    for (const QByteArray& notAPlugin :
         {refused, sj(dir.filePath(QStringLiteral("missing.4SP"))), QByteArray()}) {
        PlgInfoRecord untouched{};
        EXPECT_EQ(host.VO4_GetPlgInfo(notAPlugin, untouched), 0) << notAPlugin.toStdString();
        EXPECT_EQ(untouched, PlgInfoRecord{}) << notAPlugin.toStdString();
    }
}

TEST_F(TicketHost, WritesTheRemarksIntoTheTextBox)
{
    QPlainTextEdit box(QStringLiteral("前のプラグインの特記事項"));
    EXPECT_EQ(host.VO4_SetPlgComment(refused, &box), 0);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前のプラグインの特記事項"));

    EXPECT_EQ(host.VO4_SetPlgComment(path, &box), 1);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("注意書き一行目\n二行目"));

    QLineEdit line;
    EXPECT_EQ(host.VO4_SetPlgComment(path, &line), 1);
    EXPECT_EQ(line.text(), QStringLiteral("注意書き一行目\n二行目"));
    EXPECT_EQ(host.VO4_SetPlgComment(path, nullptr), 0);
}

TEST_F(TicketHost, AddsTheCompanyNamesWithoutChoosingOne)
{
    QComboBox list;
    EXPECT_EQ(host.VO4_SetCorpAddList(refused, &list), 0);
    EXPECT_EQ(list.count(), 0);

    EXPECT_EQ(host.VO4_SetCorpAddList(path, &list), 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(0), QStringLiteral("みなと交通"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("山手バス"));
    EXPECT_EQ(list.currentIndex(), -1);

    // Added to what the list holds; a chosen company stays chosen.
    list.setCurrentIndex(1);
    EXPECT_EQ(host.VO4_SetCorpAddList(path, &list), 1);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentIndex(), 1);
}

TEST_F(TicketHost, DrawsEveryArgumentInItsBox)
{
    const RecordingPaintEngine& e = draw(1);
    EXPECT_EQ(e.textIn(kStop), QStringLiteral("市役所前"));
    EXPECT_EQ(e.textIn(kDate), QStringLiteral("12-20-2026"));
    EXPECT_EQ(e.textIn(kTime), QStringLiteral("14:05:09発"));
    EXPECT_EQ(e.textIn(kRoute), QStringLiteral("系統 120"));
    EXPECT_EQ(e.textIn(kCompany), QStringLiteral("山手バス"));
    EXPECT_EQ(e.textIn(kRow), QStringLiteral("第7停留所"));
    EXPECT_EQ(e.textIn(kTicket), QStringLiteral("12"));

    // The ticket number large and bold, in the ink colour on the paper.
    const auto ticket =
        std::find_if(e.texts.begin(), e.texts.end(), [](const auto& t) { return t.text == u"12"; });
    ASSERT_NE(ticket, e.texts.end());
    EXPECT_EQ(ticket->font.pixelSize(), 48);
    EXPECT_EQ(ticket->font.weight(), QFont::Bold);
    ASSERT_FALSE(e.rects.empty());
    EXPECT_EQ(e.rects.front().rect, QRectF(0, 0, 200, 100));
    EXPECT_EQ(e.rects.front().colour, QColor(0xFF, 0xF0, 0xE0));
}

TEST_F(TicketHost, DrawsTheDateAsGivenAndNoCompanyWithoutIndex)
{
    // Both date forms reach the ticket unchanged.
    EXPECT_EQ(draw(-1, QStringLiteral("駅前"), QStringLiteral("2001/02/03")).textIn(kDate),
              QStringLiteral("2001/02/03"));
    for (int16_t none : {int16_t(-1), int16_t(2)}) {
        EXPECT_TRUE(draw(none).textIn(kCompany).isEmpty()) << none;
        EXPECT_EQ(device->engine().textIn(kTicket), QStringLiteral("12")) << none;
    }
    EXPECT_EQ(draw(0).textIn(kCompany), QStringLiteral("みなと交通"));
}

TEST_F(TicketHost, CondensesANameWiderThanItsBox)
{
    const RecordingPaintEngine& e = draw(0, QStringLiteral("緑ヶ丘ニュータウン北口"));
    EXPECT_EQ(e.textIn(kStop), QStringLiteral("緑ヶ丘ニュータウン北口"));
    qreal width = 0;
    for (const auto& t : e.texts) {
        if (kStop.contains(t.origin.toPoint()))
            width += t.width;
    }
    // Eleven characters at 16 px would take 176 px.
    EXPECT_GT(width, 90);
    EXPECT_LE(width, kStop.width() + 0.5);
}

// The bars drawn inside the barcode box, read back at 4 px a module.
std::string barsIn(const RecordingPaintEngine& e)
{
    std::string modules(180 / 4, '.');
    for (const auto& r : e.rects) {
        if (!QRectF(kBarcode).contains(r.rect) || r.rect.height() != kBarcode.height())
            continue;
        const int from = static_cast<int>((r.rect.left() - kBarcode.left()) / 4);
        for (int m = from; m < from + static_cast<int>(r.rect.width() / 4); ++m)
            modules.at(static_cast<size_t>(m)) = '#';
    }
    return modules;
}

TEST_F(TicketHost, DrawsTheTicketNumbersBarcodeModuleByModule)
{
    std::string expected;
    for (bool bar : ticketbarcode::modules(ticketplugin::Symbology::Itf, 12))
        expected += bar ? '#' : '.';
    ASSERT_EQ(expected.size(), 45u); // fills the 180 px box at 4 px a module
    EXPECT_EQ(barsIn(draw(0)), expected);
    for (const auto& r : device->engine().rects) {
        if (QRectF(kBarcode).contains(r.rect)) {
            EXPECT_EQ(r.colour, QColor(0x10, 0x20, 0x30));
        }
    }
}

TEST_F(TicketHost, ARenderedTicketChangesOnlyWhereItsValuesStand)
{
    const auto render = [this](int16_t ticketNumber, const QByteArray& p) {
        QImage image(240, 120, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        host.VO4_DrawSeiriken(p, &image, sj(QStringLiteral("市役所前")), "12-20-2026", "14:05:09",
                              120, ticketNumber, 7, 0);
        return image;
    };
    const QImage twelve = render(12, path);
    const QImage thirteen = render(13, path);
    // Only the ticket number and its barcode differ; beyond the ticket nothing is drawn.
    int differing = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 240; ++x) {
            const bool inTicket = x < 200 && y < 100;
            if (!inTicket) {
                ASSERT_EQ(twelve.pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y;
                continue;
            }
            if (twelve.pixel(x, y) == thirteen.pixel(x, y))
                continue;
            ++differing;
            ASSERT_TRUE(kTicket.contains(x, y) || kBarcode.contains(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(differing, 50);

    // A refused or missing plug-in draws nothing.
    const QImage untouched = render(12, refused);
    EXPECT_EQ(untouched.pixel(50, 50), QColor(Qt::magenta).rgb());
    EXPECT_EQ(host.VO4_DrawSeiriken(path, nullptr, "", "", "", 0, 0, 0, 0), 0);
}

} // namespace
