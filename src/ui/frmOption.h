// frmOption: the options dialog. Six pages chosen by the page buttons down
// its left side and one OK; no Cancel and no close box. Its controls show the
// option store (OptionModel) and edit it live through OptionBinding; the
// enable and visibility rules of the pages follow the store's values, so a
// restore from the settings file moves them as a user's edit would. OK pushes
// the display options into the displays (SetProp) and hides the window.
//
// The ticket preview page's own handlers (plug-in choice, clear, date
// picker) belong to the ticket preview; its controls are built and bound here.
#pragma once

#include "companion/Companion.h"
#include "panel/SetPlgin.h"
#include "settings/OptionModel.h"
#include "ui/OptionDialogControls.h"

#include <QDialog>
#include <array>
#include <utility>

class BacklightSwitch;
class ColourButton;
class QListWidget;
class QPlainTextEdit;
class DisplayOptions;
class Q_Degit;

// It is the ticket preview's PlginPage: SetPlgin writes the plug-in's
// properties and remarks into its preview page.
class frmOption final : public QDialog, public PlginPage
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 638;
    static constexpr int kClientHeight = 374;
    static constexpr int kPageCount = 6;

    struct Services
    {
        OptionModel& options;
        Companion& companion;
        CustomColorTable& customColors; // the colour picker's table, kept with the settings
        DisplayOptions& displays;       // what OK's SetProp pushes into
        BacklightSwitch& backlight;     // and the backlight it switches again
    };

    // The window; its controls come with ensureControls.
    explicit frmOption(const Services& services, QWidget* parent = nullptr);
    ~frmOption() override;

    // Builds every control, runs the dialog's load handling (Form_Load) and
    // binds the controls to the store, once. Showing the dialog and each
    // accessor below do it first: until then nothing shows the controls, and
    // they take the store's values as they are when made.
    void ensureControls();
    void setVisible(bool visible) override;

    // The preview cell takes the three digit colours: the end of a digit
    // colour button's click, and a step of the settings restore.
    void applyDigitPreviewColours();
    Q_Degit* Q_Degit1();

    // No Cancel: Escape leaves the dialog open.
    void reject() override {}

    // The ticket preview page: the plug-in's property list and remarks box.
    QListWidget* List1();
    void setPropertyLines(const QStringList& lines) override;
    QWidget* txtPlginComment() override;
    void clearComment() override;
    QWidget* owner() override { return this; }

signals:
    // The preview page's buttons "...", the cross and "日付選択...", whose
    // handling is the ticket preview's.
    void Command1_Click();
    void Command11_Click();
    void Command7_Click();

protected:
    // A close request, which a window manager may offer although the dialog
    // asks for no close box, does what OK does: OK is the one way out, and
    // every change is in force already.
    void closeEvent(QCloseEvent* event) override;

private:
    bool built() const;
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void AddComboItem();

    std::array<QPushButton*, kPageCount> pageButtons() const; // Option1(0..5)
    // cmdSelectSound(i) with its index i; there is no index 2.
    std::array<std::pair<int, QPushButton*>, 10> soundButtons() const;
    QLineEdit* soundBox(int index) const;         // txtSelectSound(index), index != 2
    QLineEdit* folderBox(int index) const;        // Text2(0..1)
    std::array<QLineEdit*, 3> panelBoxes() const; // txtSelectPanel(0..2)

    void Option1_Click(int index);
    void Command4_Click();
    void Command3_Click(int index);
    void Command10_Click(int index);
    void Command6_Click(int index);
    void cmdSelectSound_Click(int index);
    void Option5_Click(int index);
    void GetBtnColor(ColourButton* button);
    QString GetPathString();

    // The enable and visibility rules, run on every change of the store.
    void optionChanged(Opt id);
    void Check1_Click();
    void Check3_Click(int index);
    void Option3_Click();
    void chkUseSeiriPrev_Click();

    OptionModel& m_options;
    Companion& m_companion;
    CustomColorTable& m_customColors;
    DisplayOptions& m_displays;
    BacklightSwitch& m_backlight;
    OptionDialogControls m_c; // every control, built from the one table
};
