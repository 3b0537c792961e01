/*
 * Carries settings between the file and the live windows, with the shared SettingsRecords as the
 * halfway stop in both directions. Loading decodes the bytes into the records, then pushes them
 * out to the cells, options, panel and main window; saving gathers the same parts back and encodes
 * them. Failures inside either step are thrown as AppError and end up as one message through
 * report::reportFailures.
 */
#include "shell/mdlIniIo.h"

#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Report.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsFile.h"
#include "settings/Transfers.h"
#include "views/Form1.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString saveText(const AppError& e)
{
    return QStringLiteral("エラー Code:") + QString::number(e.number()) +
           QStringLiteral("\r\n内容:") + e.description();
}

QString loadText(const AppError& e)
{
    return saveText(e) + QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()");
}

} // namespace

mdlIniIo::mdlIniIo(const Targets& targets, QString path) : m_t(targets), m_path(std::move(path)) {}

void mdlIniIo::LoadIni()
{
    if (m_path.isEmpty())
        return;
    SettingsRecords& records = m_t.records;
    // Cleared before the file is looked at, so these entries are at their defaults when no file is
    // read. The cells on screen are untouched by this, and SaveIni refills the entries from them.
    records.degitInfo = {};
    settingsfile::ReadResult file = settingsfile::readWhole(m_path, settingscodec::kLongestFile);
    if (file.error &&
        (file.error->number() == err::FileNotFound || file.error->number() == err::BadFileName))
        return;
    report::reportFailures(
        m_t.prompter,
        [&] {
            // Thrown only here, inside the reporting call, so that a read failure takes the same
            // path to the user as a decoding failure.
            if (file.error)
                throw *file.error;
            settingscodec::Decoded decoded = settingscodec::decode(file.bytes);
            if (decoded.error)
                throw *decoded.error;
            // The stored cell count is not used: there are always 24 entries.
            records = std::move(decoded.records);

            // Must follow the assignment to records, which applyCells reads for both the cell
            // entries and the colours.
            applyCells();
            SetOptionInfo(m_t.options, records.optionInfo, m_t.hooks);
            SetCtrlDataInfo(m_t.ctl, records.ctrlDataInfo);
            SetFormInfo(m_t.form1State, records.formInfo);
            m_t.SetProp();
        },
        loadText);
}

// The per-cell settings and the stored colours go straight to the cells and
// the strip, before the options are restored; the fare cells are blanked.
void mdlIniIo::applyCells()
{
    const OptionInfo& o = m_t.records.optionInfo;
    for (int i = 1; i <= panel::kFareCells; ++i) {
        Q_Degit* cell = m_t.form1.Degit(i);
        // Cells are numbered from 1 and the records from 0: cell 1 takes entry 0, cell 24 entry
        // 23.
        const DegitInfo& d = m_t.records.degitInfo[static_cast<size_t>(i - 1)];
        // The cell brings each into its range.
        cell->setZeroMode(d.ZeroMode);
        cell->setShift(d.Shift);
        cell->setFillZero(d.FillZero);
        cell->setBackColor(o.DegitBackColor);
        cell->setBaseForeColor(o.DegitBaseColor);
        cell->setDegitForeColor(o.DegitLitColor);
        cell->setValue(QStringLiteral(" "));
    }
    // The two clock digits take the colours only; their modes and values are left alone.
    for (int i = 0; i < 2; ++i) {
        Q_Degit* clock = m_t.form1.TimeDegit(i);
        clock->setBackColor(o.DegitBackColor);
        clock->setBaseForeColor(o.DegitBaseColor);
        clock->setDegitForeColor(o.DegitLitColor);
    }
    m_t.form1.ChimeiCtl()->setBackColor(o.ChimeiBackColor);
    m_t.form1.ChimeiCtl()->setForeColor(o.ChimeiForeColor);
}

void mdlIniIo::SaveIni()
{
    if (m_path.isEmpty())
        return;
    report::reportFailures(
        m_t.prompter,
        [&] {
            SettingsRecords& records = m_t.records;
            // The cells themselves hold the current modes, so they are read back here rather than
            // trusting what was loaded.
            for (int i = 1; i <= panel::kFareCells; ++i) {
                const Q_Degit* cell = m_t.form1.Degit(i);
                DegitInfo& d = records.degitInfo[static_cast<size_t>(i - 1)];
                d.ZeroMode = cell->ZeroMode();
                d.Shift = cell->Shift();
                d.FillZero = cell->FillZero();
            }
            records.optionInfo = GetOptionInfo(m_t.options);
            records.ctrlDataInfo = GetCtrlDataInfo(m_t.ctl);
            records.formInfo = GetFormInfo(m_t.form1State);
            // The user's configuration folder of the installed program may not exist yet.
            QDir().mkpath(QFileInfo(m_path).absolutePath());
            // The failure comes back as a value; throwing it hands it to the reporting call around
            // this block.
            if (auto failure = settingsfile::replaceWhole(m_path, settingscodec::encode(records)))
                throw *failure;
        },
        saveText);
}
