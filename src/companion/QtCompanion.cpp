/*
 * Implements the companion calls with Qt dialogs built on the spot and with the ticket plug-in
 * reader. Text arrives as Shift-JIS, is turned into QString for Qt, and goes back as Shift-JIS.
 * The dialogs run modally and write to the caller's in/out values only after acceptance, so a
 * cancel leaves them as they were. The plug-in calls load the file afresh, and the information and
 * drawing calls pass failures to refused(), which remembers the last reason for each path to keep
 * repeated drawing from repeating the message.
 */
#include "companion/QtCompanion.h"

#include "companion/CompanionData.h"
#include "companion/PluginText.h"
#include "companion/TicketPainter.h"
#include "companion/TicketPlugin.h"
#include "core/Prompter.h"
#include "text/Sjis.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Prefers the title of the owner's top-level window; a null owner or an untitled window gives the
// application title.
QString dialogTitle(QWidget* owner)
{
    if (owner && !owner->window()->windowTitle().isEmpty())
        return owner->window()->windowTitle();
    return appTitle();
}

// OK and cancel buttons with names tests can find.
QDialogButtonBox* okCancel(QDialog* dialog, bool withCancel)
{
    // The dialog owns the box, and the box its buttons, so nothing is deleted by hand. The caller
    // still has to add the returned box to its layout.
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    if (withCancel) {
        QPushButton* cancel =
            box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
    return box;
}

} // namespace

int32_t QtCompanion::Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                                 int16_t& fillZero)
{
    // Keeps the ranges below valid: keta 0 counts as one cell and allows only shift 0, while 20
    // counts as 15 and allows shifts 0 to 14.
    const int cells = std::clamp<int>(keta, 1, 15);

    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlg100"));
    dialog.setWindowTitle(QStringLiteral("表示設定"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* zeroBox = new QGroupBox(QStringLiteral("ゼロ表示"), &dialog);
    auto* zeroLayout = new QVBoxLayout(zeroBox);
    auto* zeroGroup = new QButtonGroup(&dialog);
    const QString zeroTexts[4] = {
        QStringLiteral("0は表示しない"),
        QStringLiteral("0を表示する"),
        QStringLiteral("-1を0と表示する"),
        QStringLiteral("0も-1も0と表示する"),
    };
    // The button id is the mode number itself, so checkedId() can be stored without a table.
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(zeroTexts[i], zeroBox);
        option->setObjectName(QStringLiteral("optZeroMode_%1").arg(i));
        zeroGroup->addButton(option, i);
        zeroLayout->addWidget(option);
    }
    // A stored mode outside 0..3 checks nothing and survives OK unchanged.
    if (QAbstractButton* current = zeroGroup->button(zeroMode))
        current->setChecked(true);
    layout->addWidget(zeroBox);

    auto* form = new QFormLayout;
    auto* shiftSpin = new QSpinBox(&dialog);
    shiftSpin->setObjectName(QStringLiteral("spnShift"));
    shiftSpin->setRange(0, cells - 1);
    // QSpinBox pulls a value into its range: with 5 cells a stored shift of 9 shows as 4, and OK
    // then returns 4.
    shiftSpin->setValue(shift);
    form->addRow(QStringLiteral("右詰めシフト(桁)"), shiftSpin);
    auto* fillSpin = new QSpinBox(&dialog);
    fillSpin->setObjectName(QStringLiteral("spnFillZero"));
    fillSpin->setRange(0, cells);
    fillSpin->setValue(fillZero);
    // Qt shows this text in place of the minimum, so a fill of 0 reads as none.
    fillSpin->setSpecialValueText(QStringLiteral("なし"));
    form->addRow(QStringLiteral("ゼロ埋め(桁)"), fillSpin);
    layout->addLayout(form);
    layout->addWidget(okCancel(&dialog, true));

    if (dialog.exec() != QDialog::Accepted)
        return 0; // the values go back as they came
    // checkedId() is -1 while no button is checked; storing that would replace the caller's mode.
    if (zeroGroup->checkedId() >= 0)
        zeroMode = static_cast<int16_t>(zeroGroup->checkedId());
    shift = static_cast<int16_t>(shiftSpin->value());
    fillZero = static_cast<int16_t>(fillSpin->value());
    return 1;
}

int32_t QtCompanion::Call_dlg110(QWidget* owner, int32_t /*mode*/, const QByteArray& text)
{
    QString shown = sjis::toUnicode(text);
    // QLabel needs only LF, and the line ends at the tail would add blank space: "A\r\nB\r\n\r\n"
    // is shown as "A\nB".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);

    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlg110"));
    dialog.setWindowTitle(dialogTitle(owner));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(shown, &dialog);
    label->setObjectName(QStringLiteral("lblText"));
    // Left to detect the format itself, QLabel could take text containing tags for rich text and
    // hide them.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    layout->addWidget(okCancel(&dialog, false));
    // The result is not looked at: there is no choice to make, so closing by any means returns 1.
    dialog.exec();
    return 1;
}

int32_t QtCompanion::Call_dlg111(QWidget* owner, SystemTimeRecord& systemTime)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dlg111"));
    dialog.setWindowTitle(QStringLiteral("日付の選択"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calDate"));
    // Month and weekday names in Japanese, like the rest of the program.
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    const QDate given = companion::unpackSystemTime(systemTime);
    // A record of zeros gives no valid date, so the calendar then opens on today.
    calendar->setSelectedDate(given.isValid() ? given : QDate::currentDate());
    layout->addWidget(calendar);
    layout->addWidget(okCancel(&dialog, true));
    // A double click on a day, or Enter, accepts at once without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);

    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The whole record is replaced, so any time of day the caller had in it becomes zero.
    systemTime = companion::packSystemTime(calendar->selectedDate());
    return 1;
}

QByteArray QtCompanion::Vo3FileDlg(QWidget* owner, int32_t /*flags*/, const QByteArray& filter,
                                   const QByteArray& initialName, const QByteArray& title)
{
    // Every caller passes flags 0: pick one existing file to open.
    QFileDialog dialog(owner, sjis::toUnicode(title), m_lastFolder);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = companion::nameFiltersFromPairs(filter);
    // Without a usable filter pair the dialog keeps its own default filter.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!initialName.isEmpty())
        dialog.selectFile(sjis::toUnicode(initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered only after a file is accepted; the next file or folder dialog from this object
    // opens there.
    m_lastFolder = QFileInfo(path).absolutePath();
    return sjis::fromUnicode(path);
}

QByteArray QtCompanion::Vo3FolderDlg(QWidget* owner, const QByteArray& title)
{
    QFileDialog dialog(owner, sjis::toUnicode(title), m_lastFolder);
    dialog.setObjectName(QStringLiteral("dlgFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The folder dialog starts in m_lastFolder but does not change it, so choosing a folder does
    // not move where the file dialog opens.
    return sjis::fromUnicode(dialog.selectedFiles().constFirst());
}

int32_t QtCompanion::Vo3ChooseColor(QWidget* owner, uint32_t& colour,
                                    CustomColorTable& customColors)
{
    // Qt's own dialog: a native one would ignore the custom colour slots.
    const companion::QtCustomColors given = companion::qtCustomColors(customColors);
    // QColorDialog keeps its custom colours for the whole process, not per dialog, so this
    // caller's table has to be loaded before the dialog is made.
    for (int i = 0; i < companion::qtCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgba(given[i]));

    QColorDialog dialog(QColor::fromRgba(argbFromColorref(colour)), owner);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return 0;

    // Reached only on OK. Custom slots edited before a cancel stay in Qt's shared set but are not
    // copied into the caller's table, and the next call loads over them.
    colour = colorrefFromArgb(dialog.selectedColor().rgba());
    companion::QtCustomColors chosen{};
    for (int i = 0; i < companion::qtCustomColorCount; ++i)
        chosen[i] = QColorDialog::customColor(i).rgba();
    companion::storeQtCustomColors(customColors, chosen);
    return 1;
}

QByteArray QtCompanion::GetOsInfo()
{
    return sjis::fromUnicode(companion::osName());
}

int32_t QtCompanion::LenB_ASCII(const QByteArray& text)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::LenB_ASCII(text);
}

QByteArray QtCompanion::MidB_ASCII(const QByteArray& text, int32_t start, int32_t length)
{
    // Qualified for the same reason as in LenB_ASCII().
    return ::MidB_ASCII(text, start, length);
}

// The plug-in host reads the .4SP file at every call, so that an edited file
// shows at the next stop; a file it cannot read or parse is no plug-in and
// nothing is written, added or drawn. The options page's message says only
// that a file was refused, so the host says why on standard error: at every
// refused description, and once when a plug-in that drew stops being usable.
void QtCompanion::refused(const QString& path, const QString& why, bool always)
{
    if (path.isEmpty())
        return; // no plug-in chosen: nothing to explain
    // A path seen for the first time gets an empty entry. If a description was refused for reason
    // A, a later drawing that fails for A stays silent, while one that fails for B is reported and
    // B is remembered.
    QString& last = m_refusals[path];
    if (!always && last == why)
        return;
    last = why;
    // Both values go into one arg() call, so a "%2" inside the path is not taken for the place of
    // the reason.
    QString line =
        always ? PluginText::tr("ticket plug-in %1: %2").arg(path, why)
               : PluginText::tr("ticket plug-in %1 can no longer be drawn: %2").arg(path, why);
    // Runs on the finished line, so it covers the path and the reason alike: a name with a line
    // feed between a and b prints as "a?b".
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = u'?'; // a name or a quoted value may hold anything, a line break too
    }
    // A report function, when set, takes the place of standard error and gets the line without the
    // program name.
    if (m_report) {
        m_report(line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.toUtf8().constData());
}

int32_t QtCompanion::VO4_GetPlgInfo(const QByteArray& path, PlgInfoRecord& info)
{
    const QString file = sjis::toUnicode(path);
    const ticketplugin::ParseResult loaded = ticketplugin::loadChecked(file);
    // On failure info is left untouched, so the caller must look at the return value before using
    // it.
    if (!loaded.plugin) {
        refused(file, ticketplugin::describe(loaded.error), true);
        return 0;
    }
    usable(file);
    info = loaded.plugin->plgInfo();
    return 1;
}

int32_t QtCompanion::VO4_SetPlgComment(const QByteArray& path, QWidget* textBox)
{
    // Uses load(), which gives no reason, so a failure here returns 0 without a message.
    const std::optional<ticketplugin::TicketPlugin> plugin =
        ticketplugin::load(sjis::toUnicode(path));
    if (!plugin || !textBox)
        return 0;
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast. The remarks are
    // set as plain text, so markup in them shows literally; any other kind of widget returns 0.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        plain->setPlainText(plugin->remarks);
    else if (auto* rich = qobject_cast<QTextEdit*>(textBox))
        rich->setPlainText(plugin->remarks);
    else if (auto* line = qobject_cast<QLineEdit*>(textBox))
        line->setText(plugin->remarks);
    else
        return 0;
    return 1;
}

int32_t QtCompanion::VO4_SetCorpAddList(const QByteArray& path, QWidget* comboBox)
{
    // qobject_cast passes a null pointer through, so a missing box and a widget of another kind
    // both end in the return of 0 below.
    auto* combo = qobject_cast<QComboBox*>(comboBox);
    const std::optional<ticketplugin::TicketPlugin> plugin =
        ticketplugin::load(sjis::toUnicode(path));
    if (!plugin || !combo)
        return 0;
    // Adding names selects none, as the list did before: the company is the user's choice.
    const int selected = combo->currentIndex();
    // Adding to an empty combo box makes Qt select the first item, moving the index from -1 to 0;
    // putting the old index back undoes that. New names go after the existing ones, so an earlier
    // selection keeps its position.
    combo->addItems(plugin->companies);
    combo->setCurrentIndex(selected);
    return 1;
}

int32_t QtCompanion::VO4_DrawSeiriken(const QByteArray& path, QPaintDevice* dc,
                                      const QByteArray& stopName, const QByteArray& date,
                                      const QByteArray& time, int32_t route, int16_t ticketNumber,
                                      int16_t row, int16_t corpIndex)
{
    // Tested before the file is read, so a call without a device neither loads nor reports
    // anything.
    if (!dc)
        return 0;
    const QString file = sjis::toUnicode(path);
    const ticketplugin::ParseResult loaded = ticketplugin::loadChecked(file);
    if (!loaded.plugin) {
        refused(file, ticketplugin::describe(loaded.error), false);
        return 0;
    }
    usable(file);
    // Points into loaded, which must therefore live until the painting is done.
    const ticketplugin::TicketPlugin* plugin = &*loaded.plugin;
    QPainter painter(dc);
    // The painter is inactive when it could not begin on the device; nothing is drawn then and the
    // result is 0, though the plug-in itself was readable.
    if (!painter.isActive())
        return 0;
    // Filled by position, so the order here has to follow the member order of TicketFields.
    const TicketFields fields{sjis::toUnicode(stopName),
                              sjis::toUnicode(date),
                              sjis::toUnicode(time),
                              route,
                              ticketNumber,
                              row,
                              corpIndex};
    paintTicket(painter, *plugin, fields);
    return 1;
}
