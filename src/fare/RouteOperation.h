// The route handlers of the operation panel: route and section entry (keypad,
// digit lists, entry-mode switch), route setting with the lamp test, stepping
// with its sound, DispData and display clear. The windows forward their events
// here; everything is read through the seams at the moment of use.
#pragma once

#include <QString>
#include <cstdint>

class Clock;
class DataIo;
class EntryPanel;
class FareDisplay;
class OptionModel;
class PanelControls;
class Prompter;
class SoundPort;
class TapePort;
class TicketPreview;

namespace routerules {
// The number formed by the leading decimal digits of text; 0 when there are none.
// Saturates at INT32_MAX rather than wrapping.
int32_t numericValue(const QString& text);
// A keyed section as SectionNo: 0 becomes 1, 301 and above become 300.
int16_t clampSection(int32_t section);
// The name the route's data files carry: "00120" -> "120", "" -> "0".
QString routeFileName(const QString& routeNo);

inline constexpr int kRouteKeys = 5;   // Label2(0) takes at most five digits
inline constexpr int kSectionKeys = 3; // Label2(2) at most three
} // namespace routerules

class RouteOperation
{
public:
    struct Services
    {
        DataIo& data;
        const OptionModel& options;
        SoundPort& sound;
        Clock& clock;
        Prompter& prompter;
        FareDisplay& display;
        EntryPanel& entry;
        TapePort& tape;
        TicketPreview& preview;
        PanelControls& controls;
    };

    explicit RouteOperation(const Services& services);

    // Command1 "リセット": index 0 reads the digit lists, 1 the keypad.
    // A request while a route setting runs is ignored.
    void SetRoute(int index);
    void Command1_Click(int index) { SetRoute(index); }
    void CommandButton1_Click(int index); // keypad keys 0..11
    void List2_Click();
    void List3_Click();
    // Entry-mode switch; values other than 0 and 1 are stored but move nothing.
    void Frame1_DblClick(int16_t index);

    // Command2: 0 back ("データ戻し"), 1 forward ("データ送り").
    void Command2_Click(int index);
    // Shows fare table row 1..301.
    void DispData(int16_t row);
    // Check1 "表示消去" switched on or off.
    void Check1_Click(bool on);

    int16_t KeyTarget() const { return m_keyTarget; }
    // The digits keyed on the keypad; the readout labels only show them.
    const QString& routeKeys() const { return m_routeKeys; }
    const QString& sectionKeys() const { return m_sectionKeys; }
    int16_t EntryMode() const { return m_entryMode; }
    void setEntryMode(int16_t mode) { m_entryMode = mode; }
    const QString& HeldDate() const { return m_heldDate; }
    bool routeSettingRunning() const { return m_settingRoute; }

private:
    void runSetRoute(int index);
    void playStepSound();
    QString ticketDate() const;

    Services m_s;
    int16_t m_keyTarget = 0; // -1 route digits, 0 section digits
    QString m_routeKeys;
    QString m_sectionKeys;
    int16_t m_entryMode = 0;
    QString m_heldDate;
    bool m_settingRoute = false;
    // Counts the redraws that decide the strip (DispData, display clear on), so
    // that a DispData can tell a handler nested in it has drawn since.
    uint32_t m_redraws = 0;
};
