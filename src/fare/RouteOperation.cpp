// Route entry, route setting, stepping and the fare display of the operation
// panel. See RouteOperation.h.
#include "fare/RouteOperation.h"

#include "core/Clock.h"
#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Report.h"
#include "fare/DataIo.h"
#include "fare/EntryPanel.h"
#include "fare/FareDisplay.h"
#include "fare/PanelControls.h"
#include "fare/TicketPreview.h"
#include "settings/OptionModel.h"
#include "sound/SoundPort.h"
#include "sound/TapePort.h"
#include "text/Paths.h"

#include <QScopeGuard>
#include <limits>

namespace {
// S1 carries the route-setting and key sounds, S2 the stepping sounds.
const QString kS1 = soundSlotName(SoundSlot::S1);
const QString kS2 = soundSlotName(SoundSlot::S2);
constexpr int kLampTestMs = 3000;

// A cell list's position as a cell: p -> p + 1, no selection -> the spare Degit(0).
int cellOf(int16_t listPos)
{
    return listPos < 0 ? 0 : listPos + 1;
}
} // namespace

namespace routerules {

// Reading stops at the first character outside 0..9, so "12A3" gives 12, and a leading sign or
// space gives 0.
int32_t numericValue(const QString& text)
{
    int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // The limit is checked after each digit, so value is at most INT32_MAX before the next
        // multiplication by ten, which a 64-bit integer holds easily.
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

int16_t clampSection(int32_t section)
{
    if (section <= 0)
        return 1;
    if (section > faretable::kMaxSection)
        return faretable::kMaxSection;
    // Only 1..kMaxSection gets this far, so the narrowing cast loses nothing.
    return static_cast<int16_t>(section);
}

QString routeFileName(const QString& routeNo)
{
    return QString::number(numericValue(routeNo));
}

} // namespace routerules

// The Services struct is copied, but its members are references: the objects behind them must
// outlive this RouteOperation.
RouteOperation::RouteOperation(const Services& services) : m_s(services) {}

void RouteOperation::SetRoute(int index)
{
    // Nested route settings (a second press handled while this one processes
    // pending messages) would interleave two loads and lamp tests: ignore them.
    if (m_settingRoute)
        return;
    m_settingRoute = true;
    // The guard clears the flag on every way out, exceptions included; a flag left set would make
    // SetRoute ignore all later requests.
    const auto done = qScopeGuard([this] { m_settingRoute = false; });
    runSetRoute(index);
}

void RouteOperation::runSetRoute(int index)
{
    const QString fareFolder = paths::withSeparator(m_s.options.text(Opt::FareDataDir));
    const QString tapeFolder = paths::withSeparator(m_s.options.text(Opt::TapeDataDir));

    m_s.sound.PlaySnd(m_s.options.soundFile(0), kS1, 0, 0);

    QString routeNo;
    QString sectionText;
    // Index 1 takes the digits held here from the keypad; any other index reads the digit lists.
    if (index == 1) {
        routeNo = m_routeKeys;
        sectionText = m_sectionKeys;
    } else {
        for (int i = 0; i < 5; ++i) {
            // A list without a selection adds no character, not a zero, so later digits close up:
            // 1, none, 2, none, none gives "12".
            if (const int d = m_s.entry.routeListDigit(i); d >= 0)
                routeNo += QString::number(d);
        }
        for (int i = 0; i < 3; ++i) {
            if (const int d = m_s.entry.sectionListDigit(i); d >= 0)
                sectionText += QString::number(d);
        }
    }
    // The route number is stored as entered, leading zeros included, while the file name uses its
    // numeric form. Both this and the section are set before loading, and nothing here puts the
    // old values back if a load fails.
    m_s.data.setRouteNo(routeNo);
    // With no section digits the text is empty, which reads as 0 and is clamped to section 1.
    m_s.data.setSectionNo(routerules::clampSection(routerules::numericValue(sectionText)));
    const QString routeFile = routerules::routeFileName(routeNo);

    // Route setting names a missing file as missing route data, whoever missed it.
    const auto text = [](const AppError& e) {
        return e.number() == err::FileNotFound ? DataIo::fileMissingText() : e.description();
    };
    report::reportFailures(
        m_s.prompter,
        [&] {
            m_s.tape.LoadTapeData(tapeFolder, routeFile);

            const QString farePath =
                paths::resolveIgnoringCase(fareFolder, routeFile + QStringLiteral(".hy3"));
            // LoadFareData hands its failure back as a value; throwing it skips the lamp test, the
            // enabling of the buttons and the redraw below.
            if (const auto failure = m_s.data.LoadFareData(farePath))
                throw *failure;

            m_s.display.SetChimei(QStringLiteral("系統選別中"));

            for (int cell = 1; cell <= panel::kFareCells; ++cell)
                m_s.display.ResetDegit(cell, true);
            // The lit segments must be painted before the wait starts. Handlers can run inside
            // this call, which is why SetRoute needs its guard.
            m_s.display.processPendingEvents();
            m_s.clock.sleepMs(kLampTestMs);
            // DispData writes fares only from SectionNo upward, so this pass decides what the
            // lower cells show: with section 5, cells 1 to 4 stay at 0 unless an information item
            // is placed there.
            for (int cell = 1; cell <= panel::kFareCells; ++cell)
                m_s.display.setCellValue(cell, 0);

            m_s.entry.setSteppingEnabled(true);
            m_s.entry.setDisplayClearEnabled(true);

            // The date is also held when the at-print option is chosen, although ticketDate() then
            // asks the clock. If the option is later switched to the route-setting date, the day
            // of this setting is already there.
            if (m_s.options.isSelected(Opt::SeiriDateAtPrint) ||
                m_s.options.isSelected(Opt::SeiriDateAtRouteSet))
                m_heldDate = clocktext::monthDayYear(m_s.clock.today());
            else
                m_heldDate = m_s.options.text(Opt::SeiriFixedDate);

            // StopIndex counts from 0 and fare table rows from 1, so index 0 shows row 1.
            DispData(static_cast<int16_t>(m_s.data.StopIndex() + 1));
        },
        text);
}

void RouteOperation::CommandButton1_Click(int index)
{
    m_s.sound.PlaySnd(m_s.options.soundFile(1), kS1, 0, 0);
    if (index >= 0 && index <= 9) {
        const QString digit = QString::number(index);
        // Keys 10 and 11 choose which number the digits extend, and clear it. Pressing 10, 1, 2,
        // 0, 11, 5 leaves route "120" and section "5"; before either is pressed, digits go to the
        // section.
        if (m_keyTarget == -1) {
            // Digits beyond the limit are dropped, though the key sound has already played.
            if (m_routeKeys.size() < routerules::kRouteKeys) {
                m_routeKeys += digit;
                m_s.entry.showRouteKeys(m_routeKeys);
            }
        } else {
            if (m_sectionKeys.size() < routerules::kSectionKeys) {
                m_sectionKeys += digit;
                m_s.entry.showSectionKeys(m_sectionKeys);
            }
        }
    } else if (index == 10) {
        m_keyTarget = -1;
        m_routeKeys.clear();
        m_s.entry.showRouteKeys(m_routeKeys);
    } else if (index == 11) {
        m_keyTarget = 0;
        m_sectionKeys.clear();
        m_s.entry.showSectionKeys(m_sectionKeys);
    }
}

void RouteOperation::List2_Click()
{
    m_s.sound.PlaySnd(m_s.options.soundFile(1), kS1, 0, 0);
}

void RouteOperation::List3_Click()
{
    m_s.sound.PlaySnd(m_s.options.soundFile(0), kS1, 0, 0);
}

void RouteOperation::Frame1_DblClick(int16_t index)
{
    m_entryMode = index;
    if (index == 0 || index == 1)
        m_s.entry.sendFrameToBack(index);
}

void RouteOperation::Command2_Click(int index)
{
    // The index stays within 0..StopCount - 1. A press at either end returns before any sound or
    // redraw, and with no stops the forward limit is -1, so index 0 cannot advance.
    const int16_t at = m_s.data.StopIndex();
    if (index == 0) {
        if (at <= 0)
            return;
        m_s.data.setStopIndex(static_cast<int16_t>(at - 1));
    } else {
        if (at >= m_s.data.StopCount() - 1)
            return;
        m_s.data.setStopIndex(static_cast<int16_t>(at + 1));
    }
    // The index has to move first, because both the sound and the redraw are taken from the new
    // stop.
    report::reportFailures(m_s.prompter, [this] {
        playStepSound();
        DispData(static_cast<int16_t>(m_s.data.StopIndex() + 1));
    });
}

void RouteOperation::playStepSound()
{
    QString sound;
    if (m_s.options.isSelected(Opt::StepSoundAlways)) {
        sound = m_s.options.soundFile(7);
    } else {
        const int column = m_s.options.listPos(Opt::StepSoundColumn) + 1;
        // Without a chosen column there is no value to decide by: no sound.
        if (column < 1)
            return;
        // The value in the chosen column picks the sound: 1, 2 and 3 play sound files 8, 9 and 10,
        // and other values are silent.
        const int16_t v = m_s.data.currentRow().fare(column);
        if (v < 1 || v > 3)
            return;
        sound = m_s.options.soundFile(7 + v);
    }
    const int16_t sync = m_s.options.isSelected(Opt::StepSoundSync) ? 1 : 0;
    m_s.sound.PlaySnd(sound, kS2, sync, 0);
}

QString RouteOperation::ticketDate() const
{
    // The at-print option wins if both date options are selected.
    if (m_s.options.isSelected(Opt::SeiriDateAtPrint))
        return clocktext::monthDayYear(m_s.clock.today());
    if (m_s.options.isSelected(Opt::SeiriDateAtRouteSet))
        return m_heldDate;
    return m_s.options.text(Opt::SeiriFixedDate);
}

void RouteOperation::DispData(int16_t row)
{
    const OptionModel& o = m_s.options;
    FareDisplay& d = m_s.display;
    const StopRecord& rec = m_s.data.FareTable(row);
    // Each redraw takes a number. If this one is 7 and a step handled in processPendingInput()
    // draws as 8, the comparison below fails and this call leaves the stop name alone.
    const uint32_t redraw = ++m_redraws;

    // 32-bit arithmetic: a doubled fare above 32767 reaches the cell as its
    // true value, which the cell cuts to its digits, not as a wrapped negative.
    const bool night = m_s.entry.nightFare();
    // A section above the last fare cell makes the loop write nothing.
    for (int cell = m_s.data.SectionNo(); cell <= panel::kFareCells; ++cell) {
        int v = rec.fare(cell);
        // -1 is passed on unchanged even at night; doubling would turn it into -2.
        if (night && v != -1)
            v *= 2;
        d.setCellValue(cell, v);
    }

    // The information items are written after the fares, so they replace a fare in the same cell,
    // and a later item replaces an earlier one.
    if (o.tick(Opt::InfoStopOn) == 1)
        d.setCellValue(cellOf(o.listPos(Opt::InfoStopCell)),
                       o.tick(Opt::InfoStopFromZero) == 1 ? row - 1 : int(row));
    if (o.tick(Opt::InfoSeiriOn) == 1)
        d.setCellValue(cellOf(o.listPos(Opt::InfoSeiriCell)), int(rec.SeiriNum));
    if (o.tick(Opt::InfoRouteOn) == 1)
        d.setCellValue(cellOf(o.listPos(Opt::InfoRouteCell)), m_s.data.RouteNo());
    if (o.tick(Opt::InfoColumnOn) == 1) {
        // A column list without a selection names no column: nothing to show.
        if (const int column = o.listPos(Opt::InfoColumn) + 1; column >= 1)
            d.setCellValue(cellOf(o.listPos(Opt::InfoColumnCell)), int(rec.fare(column)));
    }

    const QString date = ticketDate();
    // Clearing comes before the option test, so an earlier drawing does not remain once the
    // preview is switched off.
    m_s.preview.clearPreview();
    if (o.tick(Opt::UseSeiriPrev) == 1) {
        TicketDraw draw;
        draw.plgPath = o.text(Opt::SeiriPlgPath);
        draw.stopName = rec.StopName;
        draw.date = date;
        draw.time = clocktext::hhmmss(m_s.clock.now());
        draw.route = routerules::numericValue(m_s.data.RouteNo());
        draw.ticketNumber = rec.SeiriNum;
        draw.row = row;
        m_s.preview.drawPreview(draw);
    }

    d.processPendingInput();
    // A step, route setting or display clear handled just now has drawn a newer
    // state; this row's name would no longer match the cells.
    if (redraw != m_redraws)
        return;
    d.SetChimei(rec.StopName);
}

void RouteOperation::Check1_Click(bool on)
{
    FareDisplay& d = m_s.display;
    PanelControls& c = m_s.controls;
    EntryPanel& e = m_s.entry;
    if (on) {
        // Counting the clear as a redraw keeps a DispData that is still waiting in
        // processPendingInput() from writing its stop name onto the blanked panel.
        ++m_redraws;
        d.SetChimei(QString());
        for (int cell = 1; cell <= panel::kFareCells; ++cell)
            d.ResetDegit(cell, false);
        c.stopClockTimer();
        c.setClockCellsBlank();
        e.setEntryFramesEnabled(false);
        e.setSteppingEnabled(false);
        m_s.tape.setTapeGroupEnabled(false);
        e.setSliderFrameEnabled(false);
        return;
    }
    e.setEntryFramesEnabled(true);
    e.setSteppingEnabled(true);
    e.setSliderFrameEnabled(true);
    c.startClockTimerIfVisible();
    // Unlike the other controls, the tape group is enabled again only if the tape is usable at
    // this moment.
    m_s.tape.setTapeGroupEnabled(m_s.tape.TapeUsable());
    // The stop index was not touched by the clear, so the same row comes back, drawn with the
    // options and night-fare setting now in force.
    report::reportFailures(m_s.prompter,
                           [this] { DispData(static_cast<int16_t>(m_s.data.StopIndex() + 1)); });
}
