// The route controls of the operation panel: the two entry frames (digit lists
// and keypad) with their "リセット" buttons, the stepping buttons, the
// display-clear toggle and the night-fare box. They are built onto frmCtl at
// their fixed places; the rules live in RouteOperation, to which bind()
// forwards every event. The keys of fare/ConsoleKeys press the same buttons
// while the panel has the focus.
#pragma once

#include "fare/EntryPanel.h"

#include <QObject>
#include <QRegion>
#include <array>

class DigitWheel;
class QAbstractButton;
struct ConsoleKey;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class RouteOperation;

class RouteControls : public QObject, public EntryPanel
{
    Q_OBJECT
public:
    // Creates the controls as children of frmCtl (353 x 173, black); the
    // night-fare box goes into the scroll-slider frame sliderFrame.
    RouteControls(QWidget* frmCtl, QWidget* sliderFrame);

    void bind(RouteOperation& operation);

    QFrame* Frame1(int index) const { return m_frame1.at(static_cast<size_t>(index)); }
    DigitWheel* List2(int index) const { return m_list2.at(static_cast<size_t>(index)); }
    DigitWheel* List3(int index) const { return m_list3.at(static_cast<size_t>(index)); }
    QLabel* Label2(int index) const { return m_label2.at(static_cast<size_t>(index)); }
    QPushButton* CommandButton1(int index) const { return m_keys.at(static_cast<size_t>(index)); }
    QPushButton* Command1(int index) const { return m_command1.at(static_cast<size_t>(index)); }
    QPushButton* Command2(int index) const { return m_command2.at(static_cast<size_t>(index)); }
    QPushButton* Check1() const { return m_check1; }
    QCheckBox* Check2() const { return m_check2; }

    // The keys' window region: a round rectangle (2, 2)-(28, 25), 2 x 2 corners.
    static QRegion keyRegion();

    // EntryPanel
    int routeListDigit(int i) const override;
    int sectionListDigit(int i) const override;
    void showRouteKeys(const QString& text) override;
    void showSectionKeys(const QString& text) override;
    void sendFrameToBack(int index) override;
    void setEntryFramesEnabled(bool enabled) override;
    void setSteppingEnabled(bool enabled) override;
    void setDisplayClearEnabled(bool enabled) override;
    void setSliderFrameEnabled(bool enabled) override;
    bool nightFare() const override;
    void setNightFare(bool on) override;

protected:
    // The operation panel's keys (fare/ConsoleKeys) press their buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A double click on Frame1(index)'s own surface, not on one of its controls.
    void Frame1_DblClick(int index);

private:
    void buildListFrame(QFrame* frame);
    void buildKeypadFrame(QFrame* frame);
    QAbstractButton* buttonFor(const ConsoleKey& key) const;

    std::array<QFrame*, 2> m_frame1{};
    std::array<DigitWheel*, 5> m_list2{};
    std::array<DigitWheel*, 3> m_list3{};
    std::array<QLabel*, 3> m_label2{};
    std::array<QPushButton*, 12> m_keys{};
    std::array<QPushButton*, 2> m_command1{};
    std::array<QPushButton*, 2> m_command2{};
    QPushButton* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QWidget* m_sliderFrame;
};
