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

#include <algorithm>
#include <cstdlib>

namespace {

// The boxes in [layout] are repeated as rectangles below, and several tests replace or count on
// exact lines of this text, so a change here has to be carried through to them.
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

// The same left, top, width and height as in the [layout] lines of kPlugin. The tests find a drawn
// text by its box, so the two must stay equal.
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
    // The folder has to exist before the first write, since QFile creates a file but no missing
    // folders. Both paths are kept as Shift-JIS bytes, the form in which the host takes them.
    TicketHost()
    {
        // A Japanese folder name: the path crosses the boundary in Shift-JIS.
        QDir(dir.path()).mkdir(QStringLiteral("整理券"));
        path = sj(write(QStringLiteral("整理券/試験.4SP"), sj(QString::fromUtf8(kPlugin))));
        // This text has a width but no height, which is the reason the refusal test expects to
        // read.
        refused = sj(write(QStringLiteral("refused.4SP"), "4SP 1\n[info]\nwidth = 100\n"));
    }

    // Returns the full path of the written file. The QFile closes when it goes out of scope, so
    // the bytes are on disk before a caller hands the path to the host. Writing to an existing
    // name replaces its content, which the mending test uses.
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
        // Each call starts with an empty recording. It also destroys the previous device, so a
        // reference returned by an earlier call must not be used after the next one.
        device = std::make_unique<RecordingPaintDevice>(QSize(200, 100));
        EXPECT_EQ(host.VO4_DrawSeiriken(path, device.get(), sj(stop), sj(date), "14:05:09", 120, 12,
                                        7, corpIndex),
                  1);
        return device->engine();
    }

    // Declared before the paths because the constructor uses it to build them; the folder and its
    // files go when the fixture does.
    QTemporaryDir dir;
    QByteArray path, refused;
    QtCompanion host;
    std::unique_ptr<RecordingPaintDevice> device;
};

TEST_F(TicketHost, ReportsTheFourteenFieldsOfAPlugin)
{
    PlgInfoRecord info{};
    ASSERT_EQ(host.VO4_GetPlgInfo(path, info), 1);
    // The values follow the order of the record's fields: width and height after the leading 1,
    // then the flags, and at the end the stop range 1 to 50 and the number of companies, 2.
    EXPECT_EQ(info, (PlgInfoRecord{1, 200, 100, 1, 1, 1, 1, 1, 1, 999, 1, 1, 50, 2}));

    // Three ways to fail: a file that breaks the format, a path with no file, and an empty path.
    for (const QByteArray& notAPlugin :
         {refused, sj(dir.filePath(QStringLiteral("missing.4SP"))), QByteArray()}) {
        PlgInfoRecord untouched{};
        EXPECT_EQ(host.VO4_GetPlgInfo(notAPlugin, untouched), 0) << notAPlugin.toStdString();
        // On failure the caller's record must keep what it held, here all zeros, and not be half
        // filled.
        EXPECT_EQ(untouched, PlgInfoRecord{}) << notAPlugin.toStdString();
    }
}

TEST_F(TicketHost, WritesTheRemarksIntoTheTextBox)
{
    QPlainTextEdit box(QStringLiteral("前のプラグインの特記事項"));
    EXPECT_EQ(host.VO4_SetPlgComment(refused, &box), 0);
    // A refused plug-in leaves the remarks of the one before in place; the return value 0 is what
    // tells the caller.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前のプラグインの特記事項"));

    EXPECT_EQ(host.VO4_SetPlgComment(path, &box), 1);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("注意書き一行目\n二行目"));

    QLineEdit line;
    EXPECT_EQ(host.VO4_SetPlgComment(path, &line), 1);
    EXPECT_EQ(line.text(), QStringLiteral("注意書き一行目\n二行目"));
    // With no control to write to, even a good plug-in gives 0.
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
    // QComboBox selects the first item added to an empty list by itself, so the host has to end
    // with the selection at -1 again.
    EXPECT_EQ(list.currentIndex(), -1);

    // Added to what the list holds; a chosen company stays chosen.
    list.setCurrentIndex(1);
    EXPECT_EQ(host.VO4_SetCorpAddList(path, &list), 1);
    // The names are appended without a check for duplicates: two from the first call and the same
    // two again make four.
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentIndex(), 1);
}

TEST_F(TicketHost, DrawsEveryArgumentInItsBox)
{
    // Index 1 is the second company. The route, ticket and stop numbers are the fixed 120, 12 and
    // 7 of draw, all different, so a swapped argument shows up in the wrong box.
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
    // Stops the test here if the number was not drawn, because the next lines dereference the
    // iterator.
    ASSERT_NE(ticket, e.texts.end());
    EXPECT_EQ(ticket->font.pixelSize(), 48);
    EXPECT_EQ(ticket->font.weight(), QFont::Bold);
    ASSERT_FALSE(e.rects.empty());
    // The paper has to be the first rectangle and cover the whole ticket; filled later, it would
    // hide what was drawn before it.
    EXPECT_EQ(e.rects.front().rect, QRectF(0, 0, 200, 100));
    EXPECT_EQ(e.rects.front().colour, QColor(0xFF, 0xF0, 0xE0));
}

TEST_F(TicketHost, DrawsTheDateAsGivenAndNoCompanyWithoutIndex)
{
    // Both date forms reach the ticket unchanged.
    EXPECT_EQ(draw(-1, QStringLiteral("駅前"), QStringLiteral("2001/02/03")).textIn(kDate),
              QStringLiteral("2001/02/03"));
    // With two companies the valid indices are 0 and 1, so -1 and 2 are the nearest values outside
    // on either side. The company is left out, and the rest of the ticket is still drawn.
    for (int16_t none : {int16_t(-1), int16_t(2)}) {
        EXPECT_TRUE(draw(none).textIn(kCompany).isEmpty()) << none;
        EXPECT_EQ(device->engine().textIn(kTicket), QStringLiteral("12")) << none;
    }
    EXPECT_EQ(draw(0).textIn(kCompany), QStringLiteral("みなと交通"));
}

TEST_F(TicketHost, CondensesANameWiderThanItsBox)
{
    // The text must stay complete: it is made narrower, not cut off.
    const RecordingPaintEngine& e = draw(0, QStringLiteral("緑ヶ丘ニュータウン北口"));
    EXPECT_EQ(e.textIn(kStop), QStringLiteral("緑ヶ丘ニュータウン北口"));
    // Adds up the pieces that start inside the stop's box, so the check holds whether the name is
    // drawn in one call or in several.
    qreal width = 0;
    for (const auto& t : e.texts) {
        if (kStop.contains(t.origin.toPoint()))
            width += t.width;
    }
    // Eleven characters at 16 px would take 176 px.
    EXPECT_GT(width, 90);
    // Half a pixel is allowed for rounding in the measured width. The lower bound above keeps the
    // name from being squeezed much further than its box asks for.
    EXPECT_LE(width, kStop.width() + 0.5);
}

// A size up to the box's height is drawn as given, a taller one as tall as
// the box; nothing of either is drawn outside its box.
TEST_F(TicketHost, DrawsATextTallerThanItsBoxAsTallAsTheBox)
{
    QByteArray text = sj(QString::fromUtf8(kPlugin));
    // The replaced parts are plain ASCII, so they match in the Shift-JIS bytes. If the line in
    // kPlugin is changed, replace finds nothing and the test would run on the unchanged layout.
    text.replace("stop = 0, 0, 100, 20, 16, bold", "stop = 0, 0, 100, 20, 20, bold");
    text.replace("ticket = 100, 0, 100, 56, 48, bold", "ticket = 100, 0, 100, 56, 90, bold");
    // Both draw and the render function below read this member, so from here on they use the
    // changed plug-in.
    path = sj(write(QStringLiteral("tall.4SP"), text));
    const RecordingPaintEngine& e = draw(0);
    const auto sizeOf = [&e](const QString& shown) {
        const auto t = std::find_if(e.texts.begin(), e.texts.end(),
                                    [&](const auto& item) { return item.text == shown; });
        // A text that was not drawn counts as size 0, which fails the comparison without reading
        // past the end.
        return t == e.texts.end() ? 0 : t->font.pixelSize();
    };
    EXPECT_EQ(sizeOf(QStringLiteral("市役所前")), 20);
    // Size 90 is asked for in a box 56 pixels high, so the number is drawn at 56.
    EXPECT_EQ(sizeOf(QStringLiteral("12")), kTicket.height());

    // Two numbers differ only inside the number's box (and the barcode's).
    const auto render = [this](int16_t ticket) {
        // The image is not filled first. The comparison counts on the paper covering all 200 by
        // 100 pixels.
        QImage image(200, 100, QImage::Format_RGB32);
        host.VO4_DrawSeiriken(path, &image, sj(QStringLiteral("市役所前")), "12-20-2026",
                              "14:05:09", 120, ticket, 7, 0);
        return image;
    };
    const QImage a = render(88), b = render(11);
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (a.pixel(x, y) == b.pixel(x, y) || kBarcode.contains(x, y))
                continue;
            ++differing;
            ASSERT_TRUE(kTicket.contains(x, y)) << x << "," << y;
        }
    }
    // Without this the loop would also pass if both images were blank.
    EXPECT_GT(differing, 100);
}

// The bars drawn inside the barcode box, read back as elements: n for the
// narrow width, w for the wide one, bars and spaces taking turns from a bar.
std::string elementsIn(const RecordingPaintEngine& e, int narrow, int wide, int& left, int& right)
{
    // Takes rectangles that lie within the barcode box and have its full height. The paper is
    // larger than the box and so drops out.
    std::vector<QRectF> bars;
    for (const auto& r : e.rects) {
        if (QRectF(kBarcode).contains(r.rect) && r.rect.height() == kBarcode.height())
            bars.push_back(r.rect);
    }
    // Sorted from left to right, so the result doesn't depend on the order in which the bars were
    // drawn.
    std::sort(bars.begin(), bars.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    std::string out;
    const auto element = [&](qreal width) {
        // The widths are compared exactly: a bar of 2.5 pixels becomes a question mark and fails
        // the comparison with the expected text.
        out += width == narrow ? 'n' : width == wide ? 'w' : '?';
    };
    for (size_t i = 0; i < bars.size(); ++i) {
        // A space is the gap between two neighbouring bars, so the first bar has none before it.
        if (i > 0)
            element(bars[i].left() - bars[i - 1].right());
        element(bars[i].width());
    }
    left = bars.empty() ? 0 : static_cast<int>(bars.front().left()) - kBarcode.left();
    // Uses left plus width because QRect::right() is one less than that, while QRectF::right() on
    // the bars is the true edge.
    right = bars.empty()
                ? 0
                : kBarcode.left() + kBarcode.width() - static_cast<int>(bars.back().right());
    return out;
}

TEST_F(TicketHost, DrawsTheTicketNumbersBarcodeInWholePixelsWithItsQuietZones)
{
    std::string expected;
    // The layout line names no digit count, so the number 12 is expected with six digits.
    for (const auto& element : ticketbarcode::elements(ticketplugin::Symbology::Itf, 12, 6))
        expected += element.wide ? 'w' : 'n';
    // 153 px at 2 px a narrow bar and 5 a wide one fill the 180 px box best.
    int left = 0, right = 0;
    EXPECT_EQ(elementsIn(draw(0), 2, 5, left, right), expected);
    // Ten narrow widths of 2 pixels are 20. The bars alone take 153 - 40 = 113 pixels, which
    // leaves 67 of the 180, so the margins are 33 and 34 and may differ by one.
    EXPECT_GE(left, 20);
    EXPECT_GE(right, 20);
    EXPECT_LE(std::abs(left - right), 1) << "centred";
    for (const auto& r : device->engine().rects) {
        if (QRectF(kBarcode).contains(r.rect)) {
            EXPECT_EQ(r.colour, QColor(0x10, 0x20, 0x30));
        }
    }
}

TEST_F(TicketHost, SaysWhyAPluginIsRefusedAndOnceWhenItStopsDrawing)
{
    QStringList said;
    // The callback holds a reference to the local list, so the host must not report anything after
    // this test's body ends.
    host.setReport([&said](const QString& line) { said << line; });
    const QString file = sjis::toUnicode(path);

    PlgInfoRecord info{};
    EXPECT_EQ(host.VO4_GetPlgInfo(refused, info), 0);
    EXPECT_EQ(host.VO4_GetPlgInfo(refused, info), 0);
    // Asking for the record reports on each call, even for the same file; drawing, checked below,
    // reports once.
    ASSERT_EQ(said.size(), 2) << "every refused choice says why";
    EXPECT_EQ(
        said[0],
        QStringLiteral("ticket plug-in %1: [info] lacks height").arg(sjis::toUnicode(refused)));
    said.clear();

    ASSERT_EQ(host.VO4_GetPlgInfo(path, info), 1);
    // A successful draw first, so that the later failure is reported as a plug-in that stopped
    // working.
    draw(0);
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("4SP 1\n[info]\nwidth = 200\n[layuot]\n");
    // Closed before the host reads the file again, so that the new text is on disk.
    broken.close();
    QImage image(200, 100, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.VO4_DrawSeiriken(path, &image, "", "", "", 0, 1, 1, 0), 0);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_EQ(said[0], QStringLiteral("ticket plug-in %1 can no longer be drawn: line 4: [layuot] "
                                      "is no section of this format (info, companies, remarks, "
                                      "layout)")
                           .arg(file));

    // Mended, it draws again; broken again, it says so again.
    write(QStringLiteral("整理券/試験.4SP"), sj(QString::fromUtf8(kPlugin)));
    // The successful draw ends the silence. Without it the next failure would count as the one
    // already reported.
    draw(0);
    write(QStringLiteral("整理券/試験.4SP"), "4SP 2\n");
    EXPECT_EQ(host.VO4_DrawSeiriken(path, &image, "", "", "", 0, 1, 1, 0), 0);
    // The list was not cleared, so this is the one message from before plus one for the version
    // the reader doesn't take.
    EXPECT_EQ(said.size(), 2);

    // No plug-in chosen is nothing to explain.
    EXPECT_EQ(host.VO4_GetPlgInfo(QByteArray(), info), 0);
    EXPECT_EQ(host.VO4_DrawSeiriken(QByteArray(), &image, "", "", "", 0, 1, 1, 0), 0);
    EXPECT_EQ(said.size(), 2);
}

TEST_F(TicketHost, ARenderedTicketChangesOnlyWhereItsValuesStand)
{
    const auto render = [this](int16_t ticketNumber, const QByteArray& p) {
        // 40 pixels wider and 20 higher than the ticket, and filled with a colour the plug-in
        // doesn't use, so drawing beyond the ticket's edge shows.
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
    // This pixel lies inside the ticket's area, so not even the paper was painted.
    EXPECT_EQ(untouched.pixel(50, 50), QColor(Qt::magenta).rgb());
    EXPECT_EQ(host.VO4_DrawSeiriken(path, nullptr, "", "", "", 0, 0, 0, 0), 0);
}

} // namespace
