// The live option store: every option of the options dialog under its name.
// The dialog edits it, readers read it at the moment of use, and a change of
// value notifies listeners exactly as a control's change handling would.
// Setting an option to the value it already has does nothing.
#pragma once

#include "core/Clock.h"

#include <QObject>
#include <QString>
#include <cstdint>

// The 61 options in their storage order.
enum class Opt : int
{
    FareDataDir,
    TapeDataDir,
    SeiriAutoDisp,
    SeiriNumColor0,
    SeiriNumColor1,
    SeiriNumColor2,
    SeiriNumStyle,
    SeiriZeroPad,
    PanelMode0,
    PanelMode1,
    PanelBuiltIn0,
    PanelUser0,
    PanelBuiltIn1,
    PanelUser1,
    PanelBuiltIn2,
    PanelUser2,
    PanelPath0,
    PanelPath1,
    PanelPath2,
    DegitBackColor,
    DegitBaseColor,
    DegitLitColor,
    InfoStopOn,
    InfoStopCell,
    InfoStopFromZero,
    InfoSeiriOn,
    InfoSeiriCell,
    InfoRouteOn,
    InfoRouteCell,
    InfoColumnOn,
    InfoColumn,
    InfoColumnCell,
    ChimeiBackColor,
    ChimeiForeColor,
    ChimeiFontMode,
    ChimeiFontBold,
    SoundFile0,
    SoundFile1,
    StepSoundAlways,
    StepSoundByColumn,
    StepSoundSync,
    StepSoundAsync,
    SoundFile7,
    StepSoundColumn,
    SoundFile8,
    SoundFile9,
    SoundFile10,
    TapeSoundAlways,
    TapeSoundByFlag,
    TapeSoundSync,
    TapeSoundAsync,
    SoundFile3,
    SoundFile4,
    SoundFile5,
    SoundFile6,
    UseSeiriPrev,
    SeiriPlgPath,
    SeiriDateAtPrint,
    SeiriDateAtRouteSet,
    SeiriDateFixed,
    SeiriFixedDate,
};
inline constexpr int kOptionCount = 61;
static_assert(static_cast<int>(Opt::SeiriFixedDate) + 1 == kOptionCount);

enum class OptionKind
{
    Tick,
    Choice,
    ListPosition,
    Colour,
    Text
};

class OptionModel : public QObject
{
    Q_OBJECT
public:
    // First-start values, including those of the dialog's load step and the
    // start-up model defaults; SeiriFixedDate is clock.today() as "yyyy/mm/dd".
    explicit OptionModel(const Clock& clock, QObject* parent = nullptr);
    ~OptionModel() override;

    static OptionKind kind(Opt id);
    static QString name(Opt id); // "FareDataDir", "SeiriNumColor(0)", "SoundFile(7)", ...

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
    // Non-zero (-1 as stored) selects this button (its partners lose the
    // selection, and emit too); 0 only takes the selection from this button.
    void setChoice(Opt id, int16_t value);
    // Throws AppError(380) for a position outside -1 .. list size - 1.
    void setListPos(Opt id, int16_t value);
    void setColour(Opt id, uint32_t value);

    // SoundFile(index) for index 0, 1, 3..10; other indexes throw AppError(9).
    QString soundFile(int index) const;

signals:
    void changed(Opt id);

private:
    struct Store;
    Store* m_store;
};
