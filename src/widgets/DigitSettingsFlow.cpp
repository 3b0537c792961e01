/*
 * Applies the zero settings confirmed in one cell's dialog to the whole set of fare cells, keeping
 * each cell's value.
 */
#include "widgets/DigitSettingsFlow.h"

#include "widgets/Q_Degit.h"

#include <QPointer>

namespace {

// Enables the panel again on every way out, exceptions included.
class PanelDisabled
{
public:
    explicit PanelDisabled(QWidget* panel) : m_panel(panel)
    {
        if (m_panel)
            m_panel->setEnabled(false);
    }
    ~PanelDisabled()
    {
        if (m_panel)
            m_panel->setEnabled(true);
    }
    PanelDisabled(const PanelDisabled&) = delete;
    PanelDisabled& operator=(const PanelDisabled&) = delete;

private:
    // Becomes null if the panel is destroyed while the dialog is open, so the destructor does not
    // touch a dead widget.
    QPointer<QWidget> m_panel;
};

} // namespace

void runDigitSettingsFlow(Q_Degit& clicked,
                          const std::array<Q_Degit*, panel::kFareCells>& fareCells,
                          QWidget* ctlPanel)
{
    if (!clicked.UserSet())
        return;
    const PanelDisabled disabled(ctlPanel);
    // Any other result leaves the cells as they are; the guard still enables the panel.
    if (clicked.ShowSetDlg() != 1)
        return;

    // Copied before the loop, since clicked may itself be one of the cells written.
    const int16_t zeroMode = clicked.ZeroMode();
    const int16_t shift = clicked.Shift();
    const int16_t fillZero = clicked.FillZero();
    for (Q_Degit* cell : fareCells) {
        if (!cell)
            continue;
        const QVariant value = cell->Value();
        cell->setShift(shift);
        cell->setFillZero(fillZero);
        cell->setZeroMode(zeroMode);
        cell->setValue(value); // redraws with the new settings
    }
}
