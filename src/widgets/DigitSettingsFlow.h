// What the main window does on a double click on one of its 24 fare cells:
// open that cell's settings dialog and, when confirmed, give all 24 cells the
// chosen zero handling.
#pragma once

#include "core/Constants.h"
#include <array>

class Q_Degit;
class QWidget;

// ctlPanel (the operation panel) is disabled while the dialog is open and
// enabled again however it ends. Null cells are skipped.
void runDigitSettingsFlow(Q_Degit& clicked,
                          const std::array<Q_Degit*, panel::kFareCells>& fareCells,
                          QWidget* ctlPanel);
