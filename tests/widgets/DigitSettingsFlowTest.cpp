// The double-click settings flow of the 24 fare cells, with a companion that
// answers as each test says.
#include "widgets/DigitSettingsFlow.h"
#include "widgets/Q_Degit.h"

#include "FakeCompanion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture puts 24 cells on form, all with the same companion, and passes them to the flow
// through pointers. A test sets what the companion's dialog leaves and returns, runs the flow for
// one clicked cell, then reads every cell back. The clock has the same companion but is not in
// pointers, so it shows whether the flow reaches beyond the array.
class DigitSettingsFlowTest : public ::testing::Test
{
protected:
    DigitSettingsFlowTest()
    {
        for (int i = 0; i < 24; ++i) {
            cells[i] = std::make_unique<Q_Degit>(&form);
            cells[i]->setDegitSize(2);
            cells[i]->setDegitStyle(1);
            cells[i]->setCompanion(&companion);
            // Cells 0, 3, 6 and so on hold 0, and the others ten times their index, so cell 1
            // holds 10 and cell 23 holds 230. Zero mode and zero fill can therefore show in some
            // pictures and not in others.
            cells[i]->setValue(i % 3 == 0 ? 0 : i * 10); // some zeros among the fares
            pointers[i] = cells[i].get();
        }
        clock.setKeta(2);
        clock.setCompanion(&companion);
        clock.setValue(9);
    }

    // What a cell would show if it had been set up with these settings.
    QImage lookOf(const Q_Degit& cell, int16_t zeroMode, int16_t shift, int16_t fillZero)
    {
        // A fresh cell takes over only size, style and value, so a difference between the two
        // pictures points to settings that were stored but not drawn.
        Q_Degit reference;
        reference.setDegitSize(cell.DegitSize());
        reference.setDegitStyle(cell.DegitStyle());
        reference.setZeroMode(zeroMode);
        reference.setShift(shift);
        reference.setFillZero(fillZero);
        reference.setValue(cell.Value());
        return reference.grab().toImage();
    }

    FakeCompanion companion;
    QWidget form;
    QWidget ctlPanel;
    // The cells must stay declared after form. They are destroyed first and leave their parent;
    // the other way round form would delete its children and the unique_ptrs would delete them
    // again.
    std::unique_ptr<Q_Degit> cells[24];
    std::array<Q_Degit*, 24> pointers{};
    Q_Degit clock;
};

} // namespace

TEST_F(DigitSettingsFlowTest, ConfirmingGivesAll24CellsTheSettingsThroughTheRules)
{
    Q_Degit& clicked = *cells[6];
    clicked.setZeroMode(2);
    companion.dlg100Leaves = FakeCompanion::DlgChoice{1, 9, 2}; // Shift 9 > Keta - 1
    companion.dlg100Result = 1;
    // Starts as true so that the later check also fails when the dialog hook never runs.
    bool panelEnabledDuringDialog = true;
    companion.onDlg100 = [&] { panelEnabledDuringDialog = ctlPanel.isEnabled(); };

    runDigitSettingsFlow(clicked, pointers, &ctlPanel);

    // Fatal, because the next line takes a reference to element 0.
    ASSERT_EQ(companion.dlg100Calls.size(), 1u);
    const FakeCompanion::Dlg100Call& call = companion.dlg100Calls[0];
    EXPECT_EQ(call.owner, &clicked);
    EXPECT_EQ(call.keta, 4);
    EXPECT_EQ(call.zeroMode, 2);
    EXPECT_FALSE(panelEnabledDuringDialog);
    EXPECT_TRUE(ctlPanel.isEnabled());

    for (int i = 0; i < 24; ++i) {
        Q_Degit& cell = *cells[i];
        EXPECT_EQ(cell.ZeroMode(), 1) << "cell " << i + 1;
        // The dialog left 9, and with Keta 4 the largest Shift is 4 - 1 = 3. The clicked cell is
        // in the loop too, so it must also end with 3 and not with the raw 9.
        EXPECT_EQ(cell.Shift(), 3) << "cell " << i + 1;
        EXPECT_EQ(cell.FillZero(), 2) << "cell " << i + 1;
        EXPECT_EQ(cell.Value(), QVariant(i % 3 == 0 ? 0 : i * 10)) << "cell " << i + 1;
        EXPECT_EQ(cell.grab().toImage(), lookOf(cell, 1, 3, 2)) << "cell " << i + 1 << " redrawn";
    }
    // Still at the initial values, since the clock was not handed to the flow.
    EXPECT_EQ(clock.ZeroMode(), 0);
    EXPECT_EQ(clock.Shift(), 0);
    EXPECT_EQ(clock.FillZero(), 0);
}

TEST_F(DigitSettingsFlowTest, CancelChangesNoOtherCellButTheClickedOneKeepsWhatTheDialogLeft)
{
    Q_Degit& clicked = *cells[0];
    // Taken before the flow runs, as the reference for an unchanged neighbour.
    const QImage otherBefore = cells[1]->grab().toImage();
    companion.dlg100Leaves = FakeCompanion::DlgChoice{3, 2, 1};
    companion.dlg100Result = 0;

    runDigitSettingsFlow(clicked, pointers, &ctlPanel);

    EXPECT_EQ(companion.dlg100Calls.size(), 1u);
    EXPECT_TRUE(ctlPanel.isEnabled());
    EXPECT_EQ(clicked.ZeroMode(), 3);
    EXPECT_EQ(clicked.Shift(), 2);
    EXPECT_EQ(clicked.FillZero(), 1);
    EXPECT_EQ(clicked.grab().toImage(), lookOf(clicked, 3, 2, 1)) << "redrawn with them";
    // Starts at 1 because cell 0 is the clicked one.
    for (int i = 1; i < 24; ++i) {
        EXPECT_EQ(cells[i]->ZeroMode(), 0) << "cell " << i + 1;
        EXPECT_EQ(cells[i]->Shift(), 0) << "cell " << i + 1;
        EXPECT_EQ(cells[i]->FillZero(), 0) << "cell " << i + 1;
    }
    EXPECT_EQ(cells[1]->grab().toImage(), otherBefore);
}

TEST_F(DigitSettingsFlowTest, ShowSetDlgStoresTheDialogsValuesWithoutTheRules)
{
    // A dialog may hand back what no property write would store.
    companion.dlg100Leaves = FakeCompanion::DlgChoice{7, 9, -1};
    companion.dlg100Result = 0;
    EXPECT_EQ(cells[4]->ShowSetDlg(), 0);
    // All three come back raw: the 9 stays 9 here, while the confirmed flow above turns it into 3.
    // The limits therefore do not come from ShowSetDlg itself.
    EXPECT_EQ(cells[4]->ZeroMode(), 7);
    EXPECT_EQ(cells[4]->Shift(), 9);
    EXPECT_EQ(cells[4]->FillZero(), -1);

    Q_Degit alone; // no companion: nothing opens
    alone.setZeroMode(2);
    // The result equals that of a cancelled dialog, so a caller cannot tell the two apart by it.
    EXPECT_EQ(alone.ShowSetDlg(), 0);
    EXPECT_EQ(alone.ZeroMode(), 2);
}

TEST_F(DigitSettingsFlowTest, UserSetFalseDoesNothing)
{
    Q_Degit& clicked = *cells[3];
    clicked.setUserSet(false);
    // Differs from the initial zeros in all three settings, so a dialog that opened by mistake
    // would leave a trace in the clicked cell.
    companion.dlg100Leaves = FakeCompanion::DlgChoice{1, 1, 1};

    runDigitSettingsFlow(clicked, pointers, &ctlPanel);

    EXPECT_TRUE(companion.dlg100Calls.empty());
    EXPECT_TRUE(ctlPanel.isEnabled());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(cells[i]->ZeroMode(), 0) << "cell " << i + 1;
}
