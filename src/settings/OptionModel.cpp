// The option store: a table describing each option (name, kind, list size,
// choice group) and the values behind it. Choice groups hold the index of
// their selected button, so "none selected" is a state of its own.
#include "settings/OptionModel.h"

#include "core/Errors.h"

#include <array>

namespace {

struct OptionSpec
{
    const char* name;
    OptionKind kind;
    int16_t listSize; // list positions only
};

using K = OptionKind;

// Indexed by Opt; the list sizes are those of the dialog's drop-down lists.
constexpr std::array<OptionSpec, kOptionCount> kSpecs{{
    {"FareDataDir", K::Text, 0},
    {"TapeDataDir", K::Text, 0},
    {"SeiriAutoDisp", K::Tick, 0},
    {"SeiriNumColor(0)", K::Colour, 0},
    {"SeiriNumColor(1)", K::Colour, 0},
    {"SeiriNumColor(2)", K::Colour, 0},
    {"SeiriNumStyle", K::ListPosition, 12},
    {"SeiriZeroPad", K::Tick, 0},
    {"PanelMode(0)", K::Choice, 0},
    {"PanelMode(1)", K::Choice, 0},
    {"PanelBuiltIn(0)", K::Choice, 0},
    {"PanelUser(0)", K::Choice, 0},
    {"PanelBuiltIn(1)", K::Choice, 0},
    {"PanelUser(1)", K::Choice, 0},
    {"PanelBuiltIn(2)", K::Choice, 0},
    {"PanelUser(2)", K::Choice, 0},
    {"PanelPath(0)", K::Text, 0},
    {"PanelPath(1)", K::Text, 0},
    {"PanelPath(2)", K::Text, 0},
    {"DegitBackColor", K::Colour, 0},
    {"DegitBaseColor", K::Colour, 0},
    {"DegitLitColor", K::Colour, 0},
    {"InfoStopOn", K::Tick, 0},
    {"InfoStopCell", K::ListPosition, 24},
    {"InfoStopFromZero", K::Tick, 0},
    {"InfoSeiriOn", K::Tick, 0},
    {"InfoSeiriCell", K::ListPosition, 24},
    {"InfoRouteOn", K::Tick, 0},
    {"InfoRouteCell", K::ListPosition, 24},
    {"InfoColumnOn", K::Tick, 0},
    {"InfoColumn", K::ListPosition, 150},
    {"InfoColumnCell", K::ListPosition, 24},
    {"ChimeiBackColor", K::Colour, 0},
    {"ChimeiForeColor", K::Colour, 0},
    {"ChimeiFontMode", K::ListPosition, 5},
    {"ChimeiFontBold", K::Tick, 0},
    {"SoundFile(0)", K::Text, 0},
    {"SoundFile(1)", K::Text, 0},
    {"StepSoundAlways", K::Choice, 0},
    {"StepSoundByColumn", K::Choice, 0},
    {"StepSoundSync", K::Choice, 0},
    {"StepSoundAsync", K::Choice, 0},
    {"SoundFile(7)", K::Text, 0},
    {"StepSoundColumn", K::ListPosition, 150},
    {"SoundFile(8)", K::Text, 0},
    {"SoundFile(9)", K::Text, 0},
    {"SoundFile(10)", K::Text, 0},
    {"TapeSoundAlways", K::Choice, 0},
    {"TapeSoundByFlag", K::Choice, 0},
    {"TapeSoundSync", K::Choice, 0},
    {"TapeSoundAsync", K::Choice, 0},
    {"SoundFile(3)", K::Text, 0},
    {"SoundFile(4)", K::Text, 0},
    {"SoundFile(5)", K::Text, 0},
    {"SoundFile(6)", K::Text, 0},
    {"UseSeiriPrev", K::Tick, 0},
    {"SeiriPlgPath", K::Text, 0},
    {"SeiriDateAtPrint", K::Choice, 0},
    {"SeiriDateAtRouteSet", K::Choice, 0},
    {"SeiriDateFixed", K::Choice, 0},
    {"SeiriFixedDate", K::Text, 0},
}};

struct ChoiceGroup
{
    std::array<Opt, 3> members;
    int size;
    int firstSelected; // first-start selection
};

// Every group starts with one button selected, as the dialog is designed.
constexpr std::array<ChoiceGroup, 9> kGroups{{
    {{Opt::PanelMode0, Opt::PanelMode1}, 2, 0},
    {{Opt::PanelBuiltIn0, Opt::PanelUser0}, 2, 0},
    {{Opt::PanelBuiltIn1, Opt::PanelUser1}, 2, 0},
    {{Opt::PanelBuiltIn2, Opt::PanelUser2}, 2, 0},
    {{Opt::StepSoundAlways, Opt::StepSoundByColumn}, 2, 0},
    {{Opt::StepSoundSync, Opt::StepSoundAsync}, 2, 1},
    {{Opt::TapeSoundAlways, Opt::TapeSoundByFlag}, 2, 0},
    {{Opt::TapeSoundSync, Opt::TapeSoundAsync}, 2, 0},
    {{Opt::SeiriDateAtPrint, Opt::SeiriDateAtRouteSet, Opt::SeiriDateFixed}, 3, 0},
}};

struct GroupSlot
{
    int group;
    int member;
};

GroupSlot slotOf(Opt id)
{
    for (int g = 0; g < int(kGroups.size()); ++g)
        for (int m = 0; m < kGroups[g].size; ++m)
            if (kGroups[g].members[m] == id)
                return {g, m};
    Q_ASSERT_X(false, "OptionModel", "option is not in a choice group");
    return {0, 0};
}

constexpr int idx(Opt id)
{
    return static_cast<int>(id);
}

constexpr std::array<int, 11> kSoundFileSlots{
    idx(Opt::SoundFile0), idx(Opt::SoundFile1), -1,
    idx(Opt::SoundFile3), idx(Opt::SoundFile4), idx(Opt::SoundFile5),
    idx(Opt::SoundFile6), idx(Opt::SoundFile7), idx(Opt::SoundFile8),
    idx(Opt::SoundFile9), idx(Opt::SoundFile10)};

} // namespace

struct OptionModel::Store
{
    std::array<QString, kOptionCount> texts;
    std::array<int16_t, kOptionCount> smalls{}; // tick and list position
    std::array<uint32_t, kOptionCount> colours{};
    std::array<int, kGroups.size()> selected{}; // member index, -1 = none
};

OptionModel::OptionModel(const Clock& clock, QObject* parent) : QObject(parent), m_store(new Store)
{
    Store& s = *m_store;
    // Values set by the dialog's load step and by the start-up model defaults;
    // everything not listed is "", 0 or the design colour below.
    s.smalls[idx(Opt::SeiriAutoDisp)] = 1;
    s.colours[idx(Opt::SeiriNumColor0)] = 0xFFFFFF;
    s.colours[idx(Opt::SeiriNumColor1)] = 0xC0FFC0;
    s.colours[idx(Opt::SeiriNumColor2)] = 0x80C0FF;
    s.colours[idx(Opt::DegitBackColor)] = 0x808080;
    s.colours[idx(Opt::DegitBaseColor)] = 0x969696;
    s.colours[idx(Opt::DegitLitColor)] = 0x72D2F8;
    s.colours[idx(Opt::ChimeiBackColor)] = 0x808080;
    s.colours[idx(Opt::ChimeiForeColor)] = 0x00FFFF;
    s.smalls[idx(Opt::ChimeiFontMode)] = -1;
    s.texts[idx(Opt::SeiriFixedDate)] = clocktext::yearMonthDay(clock.today());
    for (size_t g = 0; g < kGroups.size(); ++g)
        s.selected[g] = kGroups[g].firstSelected;
}

OptionModel::~OptionModel()
{
    delete m_store;
}

OptionKind OptionModel::kind(Opt id)
{
    return kSpecs[idx(id)].kind;
}

QString OptionModel::name(Opt id)
{
    return QString::fromLatin1(kSpecs[idx(id)].name);
}

QString OptionModel::text(Opt id) const
{
    Q_ASSERT(kind(id) == OptionKind::Text);
    return m_store->texts[idx(id)];
}

int16_t OptionModel::tick(Opt id) const
{
    Q_ASSERT(kind(id) == OptionKind::Tick);
    return m_store->smalls[idx(id)];
}

bool OptionModel::isSelected(Opt id) const
{
    Q_ASSERT(kind(id) == OptionKind::Choice);
    const GroupSlot slot = slotOf(id);
    return m_store->selected[slot.group] == slot.member;
}

int16_t OptionModel::choice(Opt id) const
{
    return isSelected(id) ? -1 : 0;
}

int16_t OptionModel::listPos(Opt id) const
{
    Q_ASSERT(kind(id) == OptionKind::ListPosition);
    return m_store->smalls[idx(id)];
}

uint32_t OptionModel::colour(Opt id) const
{
    Q_ASSERT(kind(id) == OptionKind::Colour);
    return m_store->colours[idx(id)];
}

void OptionModel::setText(Opt id, const QString& value)
{
    Q_ASSERT(kind(id) == OptionKind::Text);
    QString& slot = m_store->texts[idx(id)];
    if (slot == value)
        return;
    slot = value;
    emit changed(id);
}

void OptionModel::setTick(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Tick);
    // A check box takes 0, 1 and the grey state 2, and rejects the rest.
    if (value < 0 || value > 2)
        throw AppError(err::InvalidProperty);
    int16_t& slot = m_store->smalls[idx(id)];
    if (slot == value)
        return;
    slot = value;
    emit changed(id);
}

void OptionModel::setChoice(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Choice);
    const GroupSlot slot = slotOf(id);
    int& selected = m_store->selected[slot.group];
    if (value != 0) {
        if (selected == slot.member)
            return;
        const int previous = selected;
        selected = slot.member;
        if (previous >= 0)
            emit changed(kGroups[slot.group].members[previous]);
        emit changed(id);
    } else {
        if (selected != slot.member)
            return;
        selected = -1;
        emit changed(id);
    }
}

void OptionModel::setListPos(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::ListPosition);
    if (value < -1 || value >= kSpecs[idx(id)].listSize)
        throw AppError(err::InvalidProperty);
    int16_t& slot = m_store->smalls[idx(id)];
    if (slot == value)
        return;
    slot = value;
    emit changed(id);
}

void OptionModel::setColour(Opt id, uint32_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Colour);
    uint32_t& slot = m_store->colours[idx(id)];
    if (slot == value)
        return;
    slot = value;
    emit changed(id);
}

QString OptionModel::soundFile(int index) const
{
    if (index < 0 || index >= int(kSoundFileSlots.size()) || kSoundFileSlots[index] < 0)
        throw AppError(err::IndexOutOfRange);
    return m_store->texts[kSoundFileSlots[index]];
}
