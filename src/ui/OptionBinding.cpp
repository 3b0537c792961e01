/*
 * Keeps the options dialog's controls and the option store in step. The constructor looks up one
 * widget per catalogue entry, checks its type, wires its edit signal to the store, then loads the
 * stored values and starts listening for store changes. An edit goes from the widget's signal
 * through the store's setter; a change reported by the store comes back through show, which finds
 * the widget in m_controls. Lists must have their entries before the binding is made, since
 * filling an empty combo box selects an item, and that would be written to the store.
 */
#include "ui/OptionBinding.h"

#include "settings/SettingsCodec.h"
#include "ui/DialogControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <stdexcept>

namespace {

// Enumerator values double as array positions, so they must stay below kOptionCount.
size_t idx(Opt id)
{
    return static_cast<size_t>(id);
}

QString controlName(const OptionTraits& t)
{
    return QString::fromLatin1(t.control.data(), static_cast<qsizetype>(t.control.size()));
}

// The static_casts in bind and show rely on this check. A null widget fits nothing, as the casts
// then yield null.
bool fits(OptionKind kind, QWidget* w)
{
    switch (kind) {
    case OptionKind::Text:
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w);
    case OptionKind::Tick:
        return qobject_cast<QCheckBox*>(w);
    case OptionKind::Choice:
        return qobject_cast<QRadioButton*>(w);
    case OptionKind::ListPosition:
        return qobject_cast<QComboBox*>(w);
    case OptionKind::Colour:
        return qobject_cast<ColourButton*>(w);
    }
    return false;
}

// A check box's three states as the store's tick values.
int16_t tickOf(int state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

Qt::CheckState stateOf(int16_t tick)
{
    // Values other than 1 and 2 show as unticked, so a stored 3 or -1 does too.
    return tick == 1 ? Qt::Checked : tick == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

OptionBinding::OptionBinding(OptionModel& model, QWidget& root) : QObject(&root), m_model(model)
{
    for (const OptionTraits& t : kOptionTraits) {
        QWidget* w = root.findChild<QWidget*>(controlName(t));
        if (!w || !fits(t.kind, w))
            throw std::logic_error("options dialog: no fitting control " + std::string(t.control));
        m_controls[idx(t.id)] = w;
        bind(t, w);
    }
    // Runs after the whole table is bound, so m_controls has no gap, and before changed is
    // connected.
    for (const OptionTraits& t : kOptionTraits)
        show(t.id);
    connect(&m_model, &OptionModel::changed, this, &OptionBinding::show);
}

void OptionBinding::bind(const OptionTraits& t, QWidget* w)
{
    const Opt id = t.id;
    switch (t.kind) {
    case OptionKind::Text:
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            // Every text the settings file holds fits, so showing one never
            // cuts it (a box's own limit is 32767 characters).
            box->setMaxLength(settingscodec::kMaxTextBytes);
            connect(box, &QLineEdit::textChanged, this,
                    [this, id](const QString& text) { m_model.setText(id, text); });
        }
        break; // a label's caption is only shown
    case OptionKind::Tick:
        connect(static_cast<QCheckBox*>(w), &QCheckBox::stateChanged, this,
                [this, id](int state) { m_model.setTick(id, tickOf(state)); });
        break;
    case OptionKind::Choice: {
        // A reference into m_groups, so the first button of a group creates it and later ones join
        // it, whatever frame they lie in.
        QButtonGroup*& group = m_groups[static_cast<size_t>(t.group)];
        if (!group)
            group = new QButtonGroup(this);
        auto* button = static_cast<QRadioButton*>(w);
        group->addButton(button);
        // The partner losing its selection follows from the store.
        connect(button, &QRadioButton::toggled, this, [this, id](bool on) {
            // Only the button gaining the selection writes; the one losing it also toggles, with
            // on false.
            if (on)
                m_model.setChoice(id, -1);
        });
        break;
    }
    case OptionKind::ListPosition:
        connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this,
                [this, id](int index) { m_model.setListPos(id, static_cast<int16_t>(index)); });
        break;
    case OptionKind::Colour:
        break; // the colour picker writes the store
    }
}

void OptionBinding::show(Opt id)
{
    QWidget* w = m_controls[idx(id)];
    switch (OptionModel::kind(id)) {
    case OptionKind::Text:
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            // Unchanged text keeps the cursor where the user is typing.
            if (box->text() != m_model.text(id))
                box->setText(m_model.text(id));
        } else {
            static_cast<QLabel*>(w)->setText(m_model.text(id));
        }
        break;
    case OptionKind::Tick:
        static_cast<QCheckBox*>(w)->setCheckState(stateOf(m_model.tick(id)));
        break;
    case OptionKind::Choice: {
        auto* button = static_cast<QRadioButton*>(w);
        const bool selected = m_model.isSelected(id);
        // Already in step, as after the user's own click or when the exclusive group has unchecked
        // the partner; stopping here leaves the group alone.
        if (button->isChecked() == selected)
            break;
        if (selected) {
            button->setChecked(true);
        } else {
            // An exclusive group refuses to end up with none checked.
            QButtonGroup* group = button->group();
            group->setExclusive(false);
            button->setChecked(false);
            group->setExclusive(true);
        }
        break;
    }
    case OptionKind::ListPosition: {
        auto* list = static_cast<QComboBox*>(w);
        // An index of -1 clears the selection.
        if (list->currentIndex() != m_model.listPos(id))
            list->setCurrentIndex(m_model.listPos(id));
        break;
    }
    case OptionKind::Colour:
        static_cast<ColourButton*>(w)->setBackColor(m_model.colour(id));
        break;
    }
}
