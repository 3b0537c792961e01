// The live option store: every option of the options dialog under its name.
// The dialog edits it, readers read it at the moment of use, and a change of
// value notifies listeners exactly as a control's change handling would.
// Setting an option to the value it already has does nothing.
#pragma once

#include "core/Clock.h"
#include "settings/OptionCatalogue.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

// The options in their storage order.
enum class Opt : int
{
#define VANTA_OPTION_ID(id, name, kind, size, first, group, control) id,
    VANTA_OPTION_CATALOGUE(VANTA_OPTION_ID)
#undef VANTA_OPTION_ID
};

inline constexpr int kOptionCount = 0
#define VANTA_OPTION_COUNT(...) +1
    VANTA_OPTION_CATALOGUE(VANTA_OPTION_COUNT)
#undef VANTA_OPTION_COUNT
    ;

enum class OptionKind
{
    Tick,
    Choice,
    ListPosition,
    Colour,
    Text
};

// The button groups of the choice options.
enum class ChoiceGroup
{
    None,
    PanelMode,     // PanelMode(0), (1)
    PanelOff,      // PanelBuiltIn(0), PanelUser(0)
    PanelOn1,      // PanelBuiltIn(1), PanelUser(1)
    PanelOn2,      // PanelBuiltIn(2), PanelUser(2)
    StepSound,     // always / by column
    StepSoundPlay, // sync / async
    TapeSound,     // always / by flag
    TapeSoundPlay, // sync / async
    TicketDate,    // at print / at route setting / fixed
};
inline constexpr int kChoiceGroupCount = static_cast<int>(ChoiceGroup::TicketDate) + 1;

struct OptionTraits
{
    Opt id;
    std::string_view name; // "FareDataDir", "SeiriNumColor(0)", "SoundFile(7)", ...
    OptionKind kind;
    int16_t listSize;   // list positions only
    int64_t firstValue; // texts start as ""
    ChoiceGroup group;
    std::string_view control; // object name of the dialog control
};

inline constexpr std::array<OptionTraits, kOptionCount> kOptionTraits{{
#define VANTA_OPTION_TRAITS(id, name, kind, size, first, group, control)                           \
    {Opt::id, name, OptionKind::kind, size, first, ChoiceGroup::group, control},
    VANTA_OPTION_CATALOGUE(VANTA_OPTION_TRAITS)
#undef VANTA_OPTION_TRAITS
}};

constexpr const OptionTraits& traitsOf(Opt id)
{
    return kOptionTraits[static_cast<size_t>(id)];
}

namespace optioncheck {
// The catalogue's own consistency, checked by the compiler.
constexpr bool consistent()
{
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionTraits& t = kOptionTraits[static_cast<size_t>(i)];
        if (static_cast<int>(t.id) != i)
            return false;
        if ((t.kind == OptionKind::Choice) != (t.group != ChoiceGroup::None))
            return false;
        if ((t.kind == OptionKind::ListPosition) != (t.listSize > 0))
            return false;
        if (t.kind == OptionKind::ListPosition && (t.firstValue < -1 || t.firstValue >= t.listSize))
            return false;
        if (t.kind == OptionKind::Choice && t.firstValue != 0 && t.firstValue != -1)
            return false;
        if (t.kind == OptionKind::Text && t.firstValue != 0)
            return false;
    }
    // Every group has two or three buttons and starts with exactly one selected.
    for (int g = 1; g < kChoiceGroupCount; ++g) {
        int members = 0;
        int selected = 0;
        for (const OptionTraits& t : kOptionTraits) {
            if (static_cast<int>(t.group) == g) {
                ++members;
                selected += t.firstValue == -1 ? 1 : 0;
            }
        }
        if (members < 2 || members > 3 || selected != 1)
            return false;
    }
    return true;
}
static_assert(consistent(), "the option catalogue contradicts itself");
} // namespace optioncheck

class OptionModel : public QObject
{
    Q_OBJECT
public:
    // The values of the dialog's controls right after it has loaded (the
    // catalogue's first values); SeiriFixedDate is clock.today() as "yyyy/mm/dd".
    // The start-up model defaults are applied on top by the program's shell.
    explicit OptionModel(const Clock& clock, QObject* parent = nullptr);
    ~OptionModel() override;

    static OptionKind kind(Opt id) { return traitsOf(id).kind; }
    static QString name(Opt id);
    static int16_t listSize(Opt id) { return traitsOf(id).listSize; }

    // Readers; each asserts in debug builds that id has the matching kind.
    QString text(Opt id) const;
    int16_t tick(Opt id) const;    // 0, 1 (or 2, the grey state, if set so)
    bool isSelected(Opt id) const; // choice: this button is the group's selected one
    int16_t choice(Opt id) const;  // choice as stored: -1 selected, 0 not
    int16_t listPos(Opt id) const; // -1 = nothing selected
    uint32_t colour(Opt id) const; // 0x00BBGGRR

    // Writers. A different value emits changed(id) once; an equal one nothing.
    void setText(Opt id, const QString& value);
    // Takes 0..2 as a check box does; other values throw AppError(380).
    void setTick(Opt id, int16_t value);
    // Non-zero (-1 as stored) selects this button (its partner loses the
    // selection and emits first); 0 only takes the selection from this button,
    // and emits when it had it.
    void setChoice(Opt id, int16_t value);
    // Throws AppError(380) for a position outside -1 .. list size - 1.
    void setListPos(Opt id, int16_t value);
    void setColour(Opt id, uint32_t value);

    // SoundFile(index) for index 0, 1, 3..10; other indexes throw AppError(9).
    QString soundFile(int index) const;

signals:
    void changed(Opt id);

private:
    template <class T> void store(Opt id, T& slot, const T& value);
    void storeSmall(Opt id, int16_t value, int lowest, int highest);

    struct Store;
    Store* m_store;
};
