// Ties every option of the catalogue to the dialog control that carries the
// option's control name, both ways: a change of the store shows in the
// control at once (also one made by the settings load), and a user's edit of
// the control is written to the store at once, since the dialog has no Cancel.
// Each choice group becomes one exclusive button group that can also show
// "none selected".
#pragma once

#include "settings/OptionModel.h"

#include <QObject>
#include <array>

class QButtonGroup;
class QWidget;

class OptionBinding final : public QObject
{
public:
    // Every catalogue control must exist under root with a widget type that
    // fits its kind; otherwise throws std::logic_error naming it.
    OptionBinding(OptionModel& model, QWidget& root);

private:
    void bind(const OptionTraits& option, QWidget* control);
    void show(Opt id);

    OptionModel& m_model;
    std::array<QWidget*, kOptionCount> m_controls{};
    std::array<QButtonGroup*, kChoiceGroupCount> m_groups{};
};
