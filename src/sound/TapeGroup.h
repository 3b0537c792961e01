// The announcement tape's group on the operation panel, grpQ_Tape: a grey
// frame with a yellow caption holding "戻し", "送り", "■" and "調整". It
// forwards its clicks to mdlQ_Tape through bind() and is the TapePanel that
// mdlQ_Tape drives; the voice dialog opens over the operation panel.
#pragma once

#include "sound/TapePanel.h"

#include <QGroupBox>

class QPushButton;
class mdlQ_Tape;

class TapeGroup final : public QGroupBox, public TapePanel
{
    Q_OBJECT
public:
    // Creates the group at its place on frmCtl, disabled, captioned "音合使用不可".
    // A held caption is laid out only at releaseCaption() (its font loads then);
    // the accessible name follows each caption at once.
    explicit TapeGroup(QWidget* frmCtl, bool captionHeld = false);
    void releaseCaption();

    void bind(mdlQ_Tape& tape);

    QPushButton* cmdTapeBack() const { return m_back; }
    QPushButton* cmdTapeNext() const { return m_next; }
    QPushButton* cmdTapeStop() const { return m_stop; }
    QPushButton* cmdTapeSet() const { return m_set; }

    // TapePanel
    void setGroupEnabled(bool enabled) override;
    void setGroupCaption(const QString& caption) override;
    void setButtonsEnabled(bool enabled) override;
    std::optional<VoiceSettings>
    openVoiceDialog(const QString& title, const VoiceSettings& current,
                    const std::function<void(const VoiceSettings&)>& test) override;

private:
    bool m_captionHeld;
    QString m_caption;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_stop;
    QPushButton* m_set;
};
