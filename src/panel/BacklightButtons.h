// The backlight frame of the operation panel, Frame2 "バックライト", with its
// three graphical option buttons Option4(0..2) "OFF", "ON1", "ON2", and the
// switch Option4_Click that both their clicks and the options code run.
#pragma once

#include "panel/BacklightRules.h"

#include <QGroupBox>
#include <QImage>
#include <array>
#include <cstdint>

class OptionModel;
class Prompter;
class QPushButton;

// What the switch changes on the main window; implemented on Form1 by the shell.
class PanelFace
{
public:
    virtual ~PanelFace() = default;
    virtual void showBuiltInPicture(int index) = 0; // imgRes(index), 0..2
    virtual void setPicture(const QImage& picture) = 0;
    virtual void setLabelColour(uint32_t colour) = 0; // lblSeiriNum(1..24), 0x00BBGGRR
};

class BacklightButtons : public QGroupBox, public BacklightSwitch
{
    Q_OBJECT
public:
    static constexpr int kWidth = 113;
    static constexpr int kHeight = 48;

    // OFF is selected at start. The options are read at each switch. A held
    // caption is laid out only at releaseCaption(): laying it out loads its
    // font, which the display's first frame must not wait for.
    BacklightButtons(const OptionModel& options, Prompter& prompter, PanelFace& face,
                     QWidget* parent = nullptr, bool captionHeld = false);
    void releaseCaption();

    QPushButton* Option4(int index) const { return m_option4.at(static_cast<size_t>(index)); }
    // The selected button's index, or -1 when none is.
    int selected() const override;

    // The state's label colour and picture: its user picture when pictures are
    // set per state and "ユーザーパネル" is chosen (left as it is when the file
    // is missing), its built-in picture otherwise. A failed load keeps the
    // picture, shows one message, and the colour is still set.
    void Option4_Click(int16_t index) override;

private:
    const OptionModel& m_options;
    Prompter& m_prompter;
    PanelFace& m_face;
    bool m_captionHeld;
    std::array<QPushButton*, 3> m_option4{};
};
