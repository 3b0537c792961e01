// The option store: the values behind the catalogue's options. Choice groups
// hold the index of their selected button, so "none selected" is a state of
// its own.
#include "settings/OptionModel.h"

#include "core/Errors.h"

#include <array>

namespace {

// The enum value doubles as the index into the store's per-option arrays.
constexpr int idx(Opt id)
{
    return static_cast<int>(id);
}

constexpr int groupIndex(ChoiceGroup g)
{
    return static_cast<int>(g);
}

// The members of each group in catalogue order, and which one starts selected.
struct GroupMembers
{
    // Unused places hold Opt 0, a real option, so loops must stop at size.
    std::array<Opt, 3> members{};
    int size = 0;
    // A position within members, not an Opt.
    int firstSelected = -1;
};

// Runs at compile time. A button's member index is its rank within its group in the catalogue:
// StepSoundSync becomes 0 and StepSoundAsync 1, and as the latter has first value -1,
// firstSelected is 1. The entry for None stays empty.
constexpr std::array<GroupMembers, kChoiceGroupCount> makeGroups()
{
    std::array<GroupMembers, kChoiceGroupCount> groups{};
    for (const OptionTraits& t : kOptionTraits) {
        if (t.group == ChoiceGroup::None)
            continue;
        GroupMembers& g = groups[static_cast<size_t>(groupIndex(t.group))];
        // Must come before size grows, because size is still the index this option is about to
        // get.
        if (t.firstValue == -1)
            g.firstSelected = g.size;
        g.members[static_cast<size_t>(g.size++)] = t.id;
    }
    return groups;
}
constexpr std::array<GroupMembers, kChoiceGroupCount> kGroups = makeGroups();

struct GroupSlot
{
    int group;
    int member;
};

// Finds a choice's group and its place there. An option of another kind lands in the empty None
// group, so the loop finds nothing and debug builds stop at the assert.
GroupSlot slotOf(Opt id)
{
    const int g = groupIndex(traitsOf(id).group);
    for (int m = 0; m < kGroups[g].size; ++m)
        if (kGroups[g].members[m] == id)
            return {g, m};
    Q_ASSERT_X(false, "OptionModel", "option is not in a choice group");
    return {0, 0};
}

// Maps a sound file index to its option; -1 marks index 2, which has none. A table is needed
// because the catalogue order differs from the numbering: SoundFile7 comes before SoundFile3.
constexpr std::array<int, 11> kSoundFileSlots{
    idx(Opt::SoundFile0), idx(Opt::SoundFile1), -1,
    idx(Opt::SoundFile3), idx(Opt::SoundFile4), idx(Opt::SoundFile5),
    idx(Opt::SoundFile6), idx(Opt::SoundFile7), idx(Opt::SoundFile8),
    idx(Opt::SoundFile9), idx(Opt::SoundFile10)};

} // namespace

// Each value array spans all options, and an option uses only the entry of its own kind. Choices
// live solely in selected, so a group can't have two buttons selected at once.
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
    for (const OptionTraits& t : kOptionTraits) {
        switch (t.kind) {
        case OptionKind::Tick:
        case OptionKind::ListPosition:
            s.smalls[idx(t.id)] = static_cast<int16_t>(t.firstValue);
            break;
        case OptionKind::Colour:
            s.colours[idx(t.id)] = static_cast<uint32_t>(t.firstValue);
            break;
        // Choices get their start from kGroups below, and texts are already empty.
        case OptionKind::Choice:
        case OptionKind::Text:
            break;
        }
    }
    s.texts[idx(Opt::SeiriFixedDate)] = clocktext::yearMonthDay(clock.today());
    for (size_t g = 0; g < kGroups.size(); ++g)
        s.selected[g] = kGroups[g].firstSelected;
}

OptionModel::~OptionModel()
{
    delete m_store;
}

QString OptionModel::name(Opt id)
{
    const std::string_view n = traitsOf(id).name;
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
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

// The -1 or 0 is derived from the group's selection on each call, not kept per option.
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

// The slot is written before the signal goes out, so a listener that reads the option back gets
// the new value.
template <class T> void OptionModel::store(Opt id, T& slot, const T& value)
{
    // The same value changes nothing; another notifies, as a control's change would.
    if (slot == value)
        return;
    slot = value;
    emit changed(id);
}

// The range test precedes the write, so a rejected value leaves the old one in place and emits
// nothing.
void OptionModel::storeSmall(Opt id, int16_t value, int lowest, int highest)
{
    // Outside its control's range: rejected as the control rejects it.
    if (value < lowest || value > highest)
        throw AppError(err::InvalidProperty);
    store(id, m_store->smalls[idx(id)], value);
}

void OptionModel::setText(Opt id, const QString& value)
{
    Q_ASSERT(kind(id) == OptionKind::Text);
    store(id, m_store->texts[idx(id)], value);
}

void OptionModel::setTick(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Tick);
    // A check box takes 0, 1 and the grey state 2.
    storeSmall(id, value, 0, 2);
}

void OptionModel::setChoice(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Choice);
    const GroupSlot slot = slotOf(id);
    int& selected = m_store->selected[slot.group];
    // The index moves before either signal, so listeners already see the new selection. With
    // StepSoundAsync selected, setting StepSoundSync to -1 moves the index from 1 to 0, then emits
    // for StepSoundAsync and then for StepSoundSync.
    if (value != 0) {
        if (selected == slot.member)
            return;
        const int previous = selected;
        selected = slot.member;
        // With nothing selected before, previous is -1 and only the new button emits.
        if (previous >= 0)
            emit changed(kGroups[slot.group].members[previous]);
        emit changed(id);
    } else {
        // Clearing a button that isn't selected must not disturb its partner; clearing the
        // selected one leaves the group with none.
        if (selected != slot.member)
            return;
        selected = -1;
        emit changed(id);
    }
}

void OptionModel::setListPos(Opt id, int16_t value)
{
    Q_ASSERT(kind(id) == OptionKind::ListPosition);
    // The 12 entries of SeiriNumStyle allow -1 to 11.
    storeSmall(id, value, -1, listSize(id) - 1);
}

void OptionModel::setColour(Opt id, uint32_t value)
{
    Q_ASSERT(kind(id) == OptionKind::Colour);
    store(id, m_store->colours[idx(id)], value);
}

QString OptionModel::soundFile(int index) const
{
    // The bounds are tested first so that the table is never read outside its 11 entries; index 2
    // passes them and is refused by its -1.
    if (index < 0 || index >= int(kSoundFileSlots.size()) || kSoundFileSlots[index] < 0)
        throw AppError(err::IndexOutOfRange);
    return m_store->texts[kSoundFileSlots[index]];
}
