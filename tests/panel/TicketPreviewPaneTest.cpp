// The ticket preview pane on the offscreen platform, driven by the real route
// operation and the real plug-in host with the sample plug-ins: what each stop
// draws in each date mode, the cleared preview, the company list, a rejected
// plug-in, the ">>" toggle and the copy menu.
#include "panel/TicketPreviewPane.h"

#include "companion/QtCompanion.h"
#include "companion/TicketPlugin.h"
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "panel/SetPlgin.h"
#include "settings/OptionModel.h"
#include "text/Sjis.h"

#include "FakeClock.h"
#include "FareFixture.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

// Sets a route by key clicks on a real RouteOperation, lets the preview pane draw through a host
// that records what it is asked to paint, and checks both the recorded arguments and the resulting
// pixels. The fixture writes a four-stop fare file into a temporary folder and wires the doubles
// and the real objects together. Options and plug-in have to be in place before the route is set,
// because setting the route already draws the first stop. Pixel checks compare the pane's picture
// with an image painted apart from the pane with the same arguments.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kPlain = QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-plain.4SP");
const QString kBarcode = QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-barcode.4SP");

// The real host, with the file picker answered by the test and every draw
// call recorded on its way through.
class ScriptedHost final : public Companion
{
public:
    // The arguments of one draw call, in the order of the call and with its byte strings decoded.
    // Values are filled in by position, and the three texts share one type, so swapping two fields
    // here would still compile.
    struct Draw
    {
        QString stopName, date, time;
        int32_t route;
        int16_t ticketNumber, row, corpIndex;
    };

    // Forwarded unchanged, like the other overrides apart from the file picker and the draw call,
    // so plug-in details, remarks and company lists come from the real host.
    int32_t Call_dlg100(QWidget* o, int16_t k, int16_t& z, int16_t& s, int16_t& f) override
    {
        return m_real.Call_dlg100(o, k, z, s, f);
    }
    int32_t Call_dlg110(QWidget* o, int32_t m, const QByteArray& t) override
    {
        return m_real.Call_dlg110(o, m, t);
    }
    int32_t Call_dlg111(QWidget* o, SystemTimeRecord& t) override
    {
        return m_real.Call_dlg111(o, t);
    }
    // Takes one answer from the front of picks per call and ignores the arguments. An empty queue
    // gives an empty result, which stands for a cancelled dialog.
    QByteArray Vo3FileDlg(QWidget*, int32_t, const QByteArray&, const QByteArray&,
                          const QByteArray&) override
    {
        // The answer is copied before pop_front destroys the element, and front must not be called
        // on an empty deque.
        const QString answer = picks.empty() ? QString() : picks.front();
        if (!picks.empty())
            picks.pop_front();
        return sjis::fromUnicode(answer);
    }
    QByteArray Vo3FolderDlg(QWidget* o, const QByteArray& t) override
    {
        return m_real.Vo3FolderDlg(o, t);
    }
    int32_t Vo3ChooseColor(QWidget* o, uint32_t& c, CustomColorTable& t) override
    {
        return m_real.Vo3ChooseColor(o, c, t);
    }
    QByteArray GetOsInfo() override { return m_real.GetOsInfo(); }
    int32_t LenB_ASCII(const QByteArray& t) override { return m_real.LenB_ASCII(t); }
    QByteArray MidB_ASCII(const QByteArray& t, int32_t s, int32_t l) override
    {
        return m_real.MidB_ASCII(t, s, l);
    }
    int32_t VO4_GetPlgInfo(const QByteArray& p, PlgInfoRecord& i) override
    {
        return m_real.VO4_GetPlgInfo(p, i);
    }
    int32_t VO4_SetPlgComment(const QByteArray& p, QWidget* box) override
    {
        return m_real.VO4_SetPlgComment(p, box);
    }
    int32_t VO4_SetCorpAddList(const QByteArray& p, QWidget* list) override
    {
        return m_real.VO4_SetCorpAddList(p, list);
    }
    // Records the call before passing it on, so draws counts attempts, including one that the real
    // host then fails to paint.
    int32_t VO4_DrawSeiriken(const QByteArray& p, QPaintDevice* dc, const QByteArray& stop,
                             const QByteArray& date, const QByteArray& time, int32_t route,
                             int16_t ticketNumber, int16_t row, int16_t corp) override
    {
        draws.push_back({sjis::toUnicode(stop), sjis::toUnicode(date), sjis::toUnicode(time), route,
                         ticketNumber, row, corp});
        return m_real.VO4_DrawSeiriken(p, dc, stop, date, time, route, ticketNumber, row, corp);
    }

    std::deque<QString> picks; // the file picker's answers, "" = cancelled
    // Nothing empties this list, so it also holds the drawing made when the route was set. Tests
    // look at its size or at its last element.
    std::vector<Draw> draws;

private:
    QtCompanion m_real;
};

// What the options page will be: a list and a remarks box.
class WidgetPage final : public PlginPage
{
public:
    void setPropertyLines(const QStringList& lines) override
    {
        // addItems appends, so without the clear a second description would be added below the
        // first.
        list.clear();
        list.addItems(lines);
    }
    QWidget* txtPlginComment() override { return &comment; }
    void clearComment() override { comment.clear(); }
    QWidget* owner() override { return nullptr; }

    // The list's rows from top to bottom, copied out so that a test can compare the page before
    // and after an action.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    QListWidget list;
    QPlainTextEdit comment;
};

// The sample ticket drawn by the host directly: the drawing each stop must show.
QImage reference(const QString& plugin, const ScriptedHost::Draw& d)
{
    // The picture's width and height are taken from elements 1 and 2 of the plug-in's own info
    // record.
    const PlgInfoRecord info = ticketplugin::load(plugin)->plgInfo();
    // QImage's comparison treats images of different formats as unequal, so this must be the
    // format of the pane's picture.
    QImage image(info[1], info[2], QImage::Format_RGB32);
    // A new QImage has undefined pixels; the parts the ticket leaves unpainted have to be white
    // before a comparison means anything.
    image.fill(Qt::white);
    // A separate QtCompanion paints here, so reference drawings do not add to the draws the tests
    // count.
    QtCompanion().VO4_DrawSeiriken(sjis::fromUnicode(plugin), &image, sjis::fromUnicode(d.stopName),
                                   sjis::fromUnicode(d.date), sjis::fromUnicode(d.time), d.route,
                                   d.ticketNumber, d.row, d.corpIndex);
    return image;
}

// The area of one layout item, chosen by a pointer to member, e.g. &Layout::date. The item is
// optional and is dereferenced unchecked, so the plug-in must define it.
QRect boxOf(const QString& plugin,
            std::optional<ticketplugin::TextItem> ticketplugin::Layout::*item)
{
    return (ticketplugin::load(plugin)->layout.*item)->box;
}

// Compares exactly: a single off-white pixel gives false. An image without pixels counts as white.
bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

// Members are destroyed in reverse order of declaration, and several hold references to earlier
// ones, so an object has to stay declared above the ones built from it: clock before options,
// panel and host before pane, and the rest before op.
class PreviewPane : public ::testing::Test
{
protected:
    PreviewPane()
    {
        panel.setFixedSize(353, 173);
        // The number after each name is the ticket number. It departs from the stop's position at
        // the third stop (5 against 3), so a mix-up of the two shows there.
        const std::vector<StopRecord> stops{
            stop(QStringLiteral("中央駅前"), 1), stop(QStringLiteral("市役所前"), 2),
            stop(QStringLiteral("緑ヶ丘ニュータウン北"), 5), stop(QStringLiteral("終点"), 7)};
        // The file name has to match the route that setRoute keys in. EXPECT is used because
        // ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(writeBytes(dir.filePath(QStringLiteral("120.hy3")), writeFareFile(stops)));
        options.setText(Opt::FareDataDir, dir.path());
    }

    // Route 120 from section 1, with the preview on and plugin described.
    void setRoute(const QString& plugin)
    {
        options.setTick(Opt::UseSeiriPrev, 1);
        options.setText(Opt::SeiriPlgPath, plugin);
        // Describing the plug-in sizes the picture and fills the company list; a result of 0 means
        // that it failed.
        ASSERT_NE(setup.SetPlgin(plugin), 0);
        // Key 10 precedes the digits of the route (1, 2, 0) and key 11 those of the section (1).
        for (int key : {10, 1, 2, 0, 11, 1})
            op.CommandButton1_Click(key);
        op.SetRoute(1);
        // Errors reach the user as prompts, so an empty list means the route was accepted. A
        // failed ASSERT leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
    }

    // The latest drawing; a failure, not a crash, when nothing was drawn.
    ScriptedHost::Draw lastDraw() const
    {
        if (host.draws.empty()) {
            // ASSERT cannot be used in a function that returns a value, so the failure is added by
            // hand and a zeroed Draw goes back to the caller.
            ADD_FAILURE() << "the plug-in drew nothing";
            return {};
        }
        return host.draws.back();
    }

    // A reference to the pane's own image, which changes with the next drawing. A test that needs
    // the old picture has to copy it first.
    const QImage& shown() const { return pane.picSeirikenPrev()->image(); }

    QTemporaryDir dir;
    QWidget panel;
    FakeClock clock;
    OptionModel options{clock};
    ScriptedHost host;
    RecordingPrompter prompter;
    TicketPreviewPane pane{panel, host};
    WidgetPage page;
    PlginSetup setup{host, prompter, options, page, pane};
    DataIo data;
    RecordingSoundPort sound;
    RecordingRouteDisplay display;
    FakeEntryPanel entry;
    // The one recording display fills three of the roles, while the pane under test is passed as
    // the real object.
    RouteOperation op{
        {data, options, sound, clock, prompter, display, entry, display, pane, display}};
};

TEST_F(PreviewPane, SamplePluginDrawsEachStopsTicketWithTheChosenCompany)
{
    ASSERT_NO_FATAL_FAILURE(setRoute(kBarcode));
    EXPECT_EQ(pane.picSeirikenPrev()->size(), QSize(220, 112));
    ASSERT_EQ(pane.Combo1()->count(), 2);
    pane.Combo1()->setCurrentIndex(1); // takes effect at the next stop
    op.Command2_Click(1);

    // One drawing from setting the route and one from the step. A third would mean that choosing a
    // company had drawn by itself.
    ASSERT_EQ(host.draws.size(), 2u);
    const ScriptedHost::Draw expected{QStringLiteral("市役所前"),
                                      QStringLiteral("12-20-2026"),
                                      QStringLiteral("14:05:09"),
                                      120,
                                      2,
                                      2,
                                      1};
    // lastDraw returns a copy whose life this reference extends, so d stays the second stop's
    // drawing.
    const ScriptedHost::Draw& d = lastDraw();
    EXPECT_EQ(d.stopName, expected.stopName);
    EXPECT_EQ(d.date, expected.date);
    EXPECT_EQ(d.time, expected.time);
    EXPECT_EQ(d.route, 120);
    EXPECT_EQ(d.ticketNumber, 2);
    EXPECT_EQ(d.row, 2);
    EXPECT_EQ(d.corpIndex, 1);
    EXPECT_EQ(shown(), reference(kBarcode, expected));

    // The next stop: its name and its ticket number replace the old ones.
    const QImage before = shown();
    op.Command2_Click(1);
    EXPECT_EQ(lastDraw().stopName, QStringLiteral("緑ヶ丘ニュータウン北"));
    EXPECT_EQ(lastDraw().ticketNumber, 5);
    // The stop name and the ticket number (2, then 5) differ between the two stops, so the pixels
    // in both boxes have to change.
    for (auto item : {&ticketplugin::Layout::stop, &ticketplugin::Layout::ticket}) {
        const QRect box = boxOf(kBarcode, item);
        EXPECT_NE(shown().copy(box), before.copy(box));
    }
    // The clock has not moved, so the date box must be identical. This shows that the differences
    // above belong to their items and not to the whole picture.
    const QRect date = boxOf(kBarcode, &ticketplugin::Layout::date);
    EXPECT_EQ(shown().copy(date), before.copy(date));
}

// An edited plug-in is described again before the next stop's drawing: the
// new size and company list, with the chosen company kept where it still is.
TEST_F(PreviewPane, AnEditedPluginShowsWholeAtTheNextStop)
{
    // The test edits a copy in the temporary folder, so the sample plug-in stays as it is for the
    // other tests.
    const QString copy = dir.filePath(QStringLiteral("edited.4SP"));
    ASSERT_TRUE(QFile::copy(kBarcode, copy));
    ASSERT_NO_FATAL_FAILURE(setRoute(copy));
    pane.Combo1()->setCurrentIndex(1);

    QFile file(copy);
    // Opened without the Text flag so that the Shift-JIS bytes and the line ends are read
    // unchanged.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // replace does nothing when the text is not found; the size and count checks below would then
    // fail on the old values.
    text.replace("height = 112", "height = 116");
    // The file holds Shift-JIS, so both the search text and the replacement must be encoded before
    // the bytes are compared.
    text.replace(sjis::fromUnicode(QStringLiteral("山手バス\n")),
                 sjis::fromUnicode(QStringLiteral("山手バス\n港南観光\n")));
    ASSERT_TRUE(writeBytes(copy, text));

    op.Command2_Click(1);
    EXPECT_EQ(pane.picSeirikenPrev()->size(), QSize(220, 116));
    ASSERT_EQ(pane.Combo1()->count(), 3);
    EXPECT_EQ(pane.Combo1()->currentIndex(), 1);
    EXPECT_EQ(lastDraw().corpIndex, 1);
    // The new size alone could come with an empty picture, so this checks that the ticket was
    // painted after the change.
    EXPECT_FALSE(allWhite(shown()));
}

TEST_F(PreviewPane, PreviewOffIsClearedToWhiteAtEveryStop)
{
    ASSERT_NO_FATAL_FAILURE(setRoute(kPlain));
    EXPECT_FALSE(allWhite(shown()));

    options.setTick(Opt::UseSeiriPrev, 0);
    // Taken after the option is switched off. The same count at the end proves that the white
    // picture comes from clearing it and not from a plug-in drawing.
    const size_t drawn = host.draws.size();
    for (int step : {1, 1, 0}) {
        op.Command2_Click(step);
        EXPECT_TRUE(allWhite(shown())) << "stop " << data.StopIndex() + 1;
    }
    EXPECT_EQ(host.draws.size(), drawn);
}

TEST_F(PreviewPane, DateModesReachTheTicket)
{
    const QRect dateBox = boxOf(kPlain, &ticketplugin::Layout::date);
    // Redraws the latest ticket with the given date and compares the date box alone, so the name,
    // number and time cannot affect the result.
    const auto dateShown = [&](const QString& date) {
        ScriptedHost::Draw d = lastDraw();
        d.date = date;
        return shown().copy(dateBox) == reference(kPlain, d).copy(dateBox);
    };

    // Mode 0: today at each drawing, month first with hyphens.
    ASSERT_NO_FATAL_FAILURE(setRoute(kPlain));
    EXPECT_EQ(lastDraw().date, QStringLiteral("12-20-2026"));
    EXPECT_TRUE(dateShown(QStringLiteral("12-20-2026")));
    // Just past midnight: the step after this has to pick up the new day without another route
    // setting.
    clock.date = QDate(2026, 12, 21);
    clock.time = QTime(0, 0, 5);
    op.Command2_Click(1);
    EXPECT_EQ(lastDraw().date, QStringLiteral("12-21-2026"));
    EXPECT_TRUE(dateShown(QStringLiteral("12-21-2026")));

    // Mode 1: the date of the route setting, also after midnight.
    options.setChoice(Opt::SeiriDateAtRouteSet, -1);
    // The clock goes back to the 20th for the route setting and on to the 21st before the step, so
    // the two dates a faulty mode could confuse are different.
    clock.date = QDate(2026, 12, 20);
    op.SetRoute(1);
    clock.date = QDate(2026, 12, 21);
    op.Command2_Click(1);
    EXPECT_EQ(lastDraw().date, QStringLiteral("12-20-2026"));
    EXPECT_TRUE(dateShown(QStringLiteral("12-20-2026")));
    // The counter-check: the comparison must be able to fail, or the dateShown checks would prove
    // nothing.
    EXPECT_FALSE(dateShown(QStringLiteral("12-21-2026")));

    // Mode 2: the fixed date as written, year first with slashes.
    options.setChoice(Opt::SeiriDateFixed, -1);
    options.setText(Opt::SeiriFixedDate, QStringLiteral("2001/02/03"));
    op.Command2_Click(1);
    EXPECT_EQ(lastDraw().date, QStringLiteral("2001/02/03"));
    EXPECT_TRUE(dateShown(QStringLiteral("2001/02/03")));
}

TEST_F(PreviewPane, WithoutCompaniesTheDrawGetsNoCompanyIndex)
{
    ASSERT_NO_FATAL_FAILURE(setRoute(kPlain));
    EXPECT_EQ(pane.Combo1()->count(), 0);
    // An empty combo box has the current index -1, and that value reaches the draw call as it is.
    EXPECT_EQ(lastDraw().corpIndex, -1);
    EXPECT_EQ(pane.picSeirikenPrev()->size(), QSize(220, 93));
}

TEST_F(PreviewPane, ARejectedFileKeepsThePreviousPluginButEmptiesTheCompanies)
{
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    ASSERT_TRUE(writeBytes(bad, "4SP 1\n[info]\nwidth = 10\n"));
    // Emptied so that the path found after the first click must have been stored by that click.
    options.setText(Opt::SeiriPlgPath, QString());
    // The first click picks the good plug-in, the second the bad one, which has a width but
    // nothing else of a layout.
    host.picks = {kBarcode, bad};

    setup.Command1_Click();
    ASSERT_TRUE(prompter.prompts.empty());
    const QStringList lines = page.lines();
    const QString remarks = page.comment.toPlainText();
    EXPECT_EQ(lines.size(), 10);
    EXPECT_TRUE(remarks.startsWith(QStringLiteral("バーコード（ITF）")));
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), kBarcode);
    EXPECT_EQ(pane.Combo1()->count(), 2);

    setup.Command1_Click();
    // One prompt in total, since the first click was checked to give none.
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].caption, QStringLiteral("プラグインロードエラー"));
    EXPECT_EQ(page.lines(), lines);
    EXPECT_EQ(page.comment.toPlainText(), remarks);
    EXPECT_EQ(pane.picSeirikenPrev()->size(), QSize(220, 112));
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), kBarcode);
    // The list is emptied although the earlier plug-in's path, property lines, remarks and picture
    // size remain.
    EXPECT_EQ(pane.Combo1()->count(), 0);

    // Clearing keeps the preview size and the company list as they are.
    setup.SetPlgin(kBarcode);
    setup.Command11_Click();
    EXPECT_TRUE(page.lines().isEmpty());
    EXPECT_TRUE(page.comment.toPlainText().isEmpty());
    EXPECT_EQ(pane.Combo1()->count(), 2);
    EXPECT_EQ(pane.picSeirikenPrev()->size(), QSize(220, 112));
}

TEST_F(PreviewPane, ToggleOpensToSixHundredAndClosesToThreeFiftyNine)
{
    // A window has no frame before it is shown, and the widths of 600 and 359 below are measured
    // with the frame.
    panel.show();
    PreviewToggle* check4 = pane.Check4();
    EXPECT_EQ(check4->text(), QStringLiteral(">>"));
    EXPECT_EQ(check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));
    EXPECT_FALSE(pane.previewOpen());

    check4->click();
    EXPECT_TRUE(pane.previewOpen());
    EXPECT_EQ(panel.frameGeometry().width(), 600);
    EXPECT_EQ(check4->text(), QStringLiteral("<<"));
    EXPECT_EQ(check4->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // The preview and the company list are inside the opened panel.
    EXPECT_LE(pane.picSeirikenPrev()->geometry().right(), panel.width());
    EXPECT_LE(pane.Combo1()->geometry().right(), panel.width());

    check4->click();
    EXPECT_EQ(panel.frameGeometry().width(), 359);
    EXPECT_EQ(check4->text(), QStringLiteral(">>"));

    // PreviewOpen restored: a change toggles the pane, the same value does nothing.
    pane.setPreviewOpen(true);
    EXPECT_EQ(panel.frameGeometry().width(), 600);
    // A width that belongs to neither state. If the repeated value did any work, the panel would
    // leave 500.
    panel.setFixedWidth(500);
    pane.setPreviewOpen(true);
    EXPECT_EQ(panel.width(), 500);
}

TEST_F(PreviewPane, RightClickOffersCopyWhichPutsThePictureOnTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(setRoute(kBarcode));
    panel.show();
    TicketPicture* picture = pane.picSeirikenPrev();
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(pane.MnuHide()->isVisible());

    // A press without a release is enough to open the menu. It has to open without blocking,
    // because the next line runs while it is still showing.
    QTest::mousePress(picture, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(pane.MnuHide()->isVisible());
    ASSERT_EQ(pane.MnuHide()->actions().size(), 1);
    EXPECT_EQ(pane.MnuHide()->actions()[0]->text(), QStringLiteral("コピー(&C)"));

    // Placed first so that the last check shows the copy replaced the clipboard's content instead
    // of adding to it.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    pane.MnuHideCopy()->trigger();
    pane.MnuHide()->close();
    const QImage copied = QApplication::clipboard()->image();
    // The clipboard may hand the image back in another format, which would compare unequal even
    // with the same pixels.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), picture->image());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

} // namespace
