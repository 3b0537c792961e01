// The Qt companion's own dialogs, driven by object name on the offscreen platform.
#include "companion/QtCompanion.h"
#include "companion/CompanionData.h"
#include "text/Sjis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the next modal dialog once it is open. A dialog that act leaves
// open (a failed assertion) is closed, so the test fails instead of hanging.
void whenModal(std::function<void(QWidget*)> act)
{
    // Must be called before the call that opens the dialog: that call blocks in the dialog's own
    // event loop, and the timer fires inside it. The timer has no parent and frees itself once it
    // has found a dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before act runs, so that events processed within act cannot start it a
            // second time. The deletion is deferred because this lambda belongs to the timer's own
            // connection.
            timer->stop();
            timer->deleteLater();
            act(w);
            if (w->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                w->close();
            }
        }
    });
    timer->start();
}

void click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // A failed assertion returns from this helper alone; the caller's lambda goes on, and
    // whenModal then reports and closes the dialog still open.
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

} // namespace

TEST(QtCompanion, DigitDialogShowsTheValuesAndReturnsTheChoiceOnOk)
{
    QtCompanion companion;
    int16_t zeroMode = 2, shift = 1, fillZero = 3;
    // The -1 values match no expected result, so the checks below fail if the lambda never ran.
    int shiftMax = -1, fillMax = -1, shownShift = -1, shownFill = -1;
    bool modeChecked = false;
    // Capturing locals by reference holds because the lambda runs while Call_dlg100 below is still
    // blocking in this same scope.
    whenModal([&](QWidget* d) {
        auto* shiftSpin = d->findChild<QSpinBox*>(QStringLiteral("spnShift"));
        auto* fillSpin = d->findChild<QSpinBox*>(QStringLiteral("spnFillZero"));
        ASSERT_TRUE(shiftSpin && fillSpin);
        shiftMax = shiftSpin->maximum();
        fillMax = fillSpin->maximum();
        shownShift = shiftSpin->value();
        shownFill = fillSpin->value();
        modeChecked = d->findChild<QRadioButton*>(QStringLiteral("optZeroMode_2"))->isChecked();
        d->findChild<QRadioButton*>(QStringLiteral("optZeroMode_3"))->setChecked(true);
        shiftSpin->setValue(9); // beyond the cells: the box keeps it in range
        fillSpin->setValue(0);
        click(d, "cmdOk");
    });
    EXPECT_EQ(companion.Call_dlg100(nullptr, 4, zeroMode, shift, fillZero), 1);
    // With 4 passed in, the shift goes up to 3 and the fill up to 4, so the 9 entered above comes
    // back as 3.
    EXPECT_EQ(shiftMax, 3);
    EXPECT_EQ(fillMax, 4);
    EXPECT_EQ(shownShift, 1);
    EXPECT_EQ(shownFill, 3);
    EXPECT_TRUE(modeChecked);
    EXPECT_EQ(zeroMode, 3);
    EXPECT_EQ(shift, 3);
    EXPECT_EQ(fillZero, 0);
}

TEST(QtCompanion, DigitDialogCancelLeavesTheValuesAsTheyCame)
{
    QtCompanion companion;
    int16_t zeroMode = -2, shift = 2, fillZero = 1; // -2: a mode the dialog cannot show
    whenModal([&](QWidget* d) {
        // Moves the box away from the incoming 2 first; otherwise an unchanged shift would not
        // prove that Cancel drops the edit.
        d->findChild<QSpinBox*>(QStringLiteral("spnShift"))->setValue(0);
        click(d, "cmdCancel");
    });
    EXPECT_EQ(companion.Call_dlg100(nullptr, 4, zeroMode, shift, fillZero), 0);
    EXPECT_EQ(zeroMode, -2);
    EXPECT_EQ(shift, 2);
    EXPECT_EQ(fillZero, 1);

    // OK without touching an unshowable mode keeps it too.
    whenModal([&](QWidget* d) { click(d, "cmdOk"); });
    EXPECT_EQ(companion.Call_dlg100(nullptr, 4, zeroMode, shift, fillZero), 1);
    EXPECT_EQ(zeroMode, -2);
}

TEST(QtCompanion, TextDialogShowsTheLinesWithoutLineEndCodes)
{
    QtCompanion companion;
    QString shown;
    whenModal([&](QWidget* d) {
        shown = d->findChild<QLabel*>(QStringLiteral("lblText"))->text();
        click(d, "cmdOk");
    });
    companion.Call_dlg110(nullptr, 1, QByteArray("Vanta_000\r\nRev 4\r\n"));
    // The inner CR LF becomes a plain line feed and the one at the end is dropped, leaving no
    // empty last line.
    EXPECT_EQ(shown, QStringLiteral("Vanta_000\nRev 4"));
}

TEST(QtCompanion, DatePickerFillsTheRecordOnlyWhenChosen)
{
    QtCompanion companion;
    SystemTimeRecord record{};
    QString month;
    whenModal([&](QWidget* d) {
        // Selecting the date also turns the calendar to its month, so the button read next shows
        // December whatever today's date is.
        d->findChild<QCalendarWidget*>(QStringLiteral("calDate"))
            ->setSelectedDate(QDate(2026, 12, 20));
        // Qt's own name of the calendar's month button.
        month = d->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text();
        click(d, "cmdOk");
    });
    EXPECT_NE(companion.Call_dlg111(nullptr, record), 0);
    EXPECT_EQ(record, companion::packSystemTime(QDate(2026, 12, 20)));
    EXPECT_EQ(month, QStringLiteral("12月")) << "the calendar speaks Japanese";

    // A fresh zeroed record, so that anything written on Cancel shows in the comparison.
    SystemTimeRecord untouched{};
    whenModal([&](QWidget* d) { click(d, "cmdCancel"); });
    EXPECT_EQ(companion.Call_dlg111(nullptr, untouched), 0);
    EXPECT_EQ(untouched, SystemTimeRecord{});
}

TEST(QtCompanion, ColourPickerMapsSixteenCustomColoursAndKeepsTheSeventeenth)
{
    QtCompanion companion;
    CustomColorTable table{};
    for (uint32_t i = 0; i < 17; ++i)
        table[i] = 0x00100000u + i;
    // A COLORREF with red in the low byte: F8, D2, 72 is what the dialog must show as red, green,
    // blue.
    uint32_t colour = 0x0072D2F8;

    QColor shownCurrent, shownFirstCustom;
    whenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<QColorDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        shownCurrent = dialog->currentColor();
        // Qt keeps its custom colours in static storage, not in the dialog, so what the companion
        // loaded from the table is read while the dialog is open.
        shownFirstCustom = QColorDialog::customColor(0);
        dialog->setCurrentColor(QColor(1, 2, 3));
        QColorDialog::setCustomColor(5, QColor(255, 0, 0));
        dialog->accept();
    });
    // Every entry differs, so a colour stored one place off would show against this copy.
    const CustomColorTable before = table;
    EXPECT_NE(companion.Vo3ChooseColor(nullptr, colour, table), 0);
    EXPECT_EQ(shownCurrent, QColor(0xF8, 0xD2, 0x72));
    // Entry 0 is 0x00100000: its 10 stands in the blue byte.
    EXPECT_EQ(shownFirstCustom, QColor(0x00, 0x00, 0x10));
    // Red 1, green 2, blue 3, with red lowest.
    EXPECT_EQ(colour, 0x00030201u);
    EXPECT_EQ(table[5], 0x000000FFu);
    EXPECT_EQ(table[4], before[4]);
    EXPECT_EQ(table[16], before[16]);
}

TEST(QtCompanion, ColourPickerCancelChangesNothing)
{
    QtCompanion companion;
    CustomColorTable table{};
    table.fill(0x00123456u);
    uint32_t colour = 0x00808080;
    whenModal([&](QWidget* d) {
        auto* dialog = qobject_cast<QColorDialog*>(d);
        dialog->setCurrentColor(QColor(1, 2, 3));
        // This changes Qt's static colours at once, and rejecting the dialog does not by itself
        // undo it; the table must still keep its old entry.
        QColorDialog::setCustomColor(0, QColor(255, 0, 0));
        dialog->reject();
    });
    EXPECT_EQ(companion.Vo3ChooseColor(nullptr, colour, table), 0);
    EXPECT_EQ(colour, 0x00808080u);
    CustomColorTable same{};
    same.fill(0x00123456u);
    EXPECT_EQ(table, same);
}

TEST(QtCompanion, FileAndFolderPickersReturnShiftJisPathsAndEmptyOnCancel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A Japanese name, so that the returned path differs between Shift-JIS and UTF-8.
    const QString sound = dir.filePath(QStringLiteral("発車ベル.wav"));
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The length 8 counts the leading NUL, the five pattern characters and the two closing NULs.
    // Without it the literal would end at its first byte and add nothing.
    const QByteArray filter =
        sjis::fromUnicode(QStringLiteral("Waveサウンド(*.wav)")) + QByteArray("\0*.wav\0\0", 8);

    QtCompanion companion;
    QStringList shownFilters;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        shownFilters = d->nameFilters();
        d->selectFile(sound);
        // The call through QDialog is virtual, so QFileDialog's own accept still runs and checks
        // the selection.
        static_cast<QDialog*>(d)->accept(); // protected in QFileDialog
    });
    EXPECT_EQ(companion.Vo3FileDlg(nullptr, 0, filter, "", "title"), sjis::fromUnicode(sound));
    // The description already shows its pattern, so the pattern is not added again.
    EXPECT_EQ(shownFilters, QStringList{QStringLiteral("Waveサウンド(*.wav)")});

    QString openedIn;
    whenModal([&](QWidget* w) {
        openedIn = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        qobject_cast<QFileDialog*>(w)->reject();
    });
    EXPECT_EQ(companion.Vo3FileDlg(nullptr, 0, filter, "", "title"), QByteArray());
    // Relies on the choice accepted above: this second dialog is given no folder. Both sides go
    // through absolutePath so that they are compared in the same form.
    EXPECT_EQ(openedIn, QDir(dir.path()).absolutePath()) << "where the last file was chosen";

    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // With nothing selected, accepting returns the folder the dialog stands in.
        d->setDirectory(dir.path());
        static_cast<QDialog*>(d)->accept(); // protected in QFileDialog
    });
    EXPECT_EQ(companion.Vo3FolderDlg(nullptr, "title"), sjis::fromUnicode(dir.path()));
    whenModal([&](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    EXPECT_EQ(companion.Vo3FolderDlg(nullptr, "title"), QByteArray());
}

TEST(QtCompanion, PluginQueryOfAMissingFileLeavesTheRecordZeroed)
{
    QtCompanion companion;
    PlgInfoRecord info{};
    EXPECT_EQ(companion.VO4_GetPlgInfo("ticket.4SP", info), 0);
    // A byte filled in before the query gave up would make the record differ from a fresh one.
    EXPECT_EQ(info, PlgInfoRecord{});
}
