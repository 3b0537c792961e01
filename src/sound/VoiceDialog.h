// The voice settings dialog of the speech engine: speed, pitch, volume and
// pitch range in espeak-ng's ranges, a test that speaks a sample with the
// values shown, OK and キャンセル.
#pragma once

#include "sound/SpeechEngine.h"

#include <QDialog>
#include <array>
#include <functional>

class QPushButton;
class QSlider;
class QSpinBox;

class VoiceDialog final : public QDialog
{
    Q_OBJECT
public:
    enum Value
    {
        Rate,
        Pitch,
        Volume,
        Range
    };

    VoiceDialog(QWidget* owner, const QString& title, const VoiceSettings& current,
                std::function<void(const VoiceSettings&)> test);

    VoiceSettings settings() const;
    QSlider* slider(Value v) const { return m_sliders.at(static_cast<size_t>(v)); }
    QSpinBox* spinBox(Value v) const { return m_spins.at(static_cast<size_t>(v)); }
    QPushButton* cmdTest() const { return m_test; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

private:
    std::array<QSlider*, 4> m_sliders{};
    std::array<QSpinBox*, 4> m_spins{};
    QPushButton* m_test;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<void(const VoiceSettings&)> m_testSpeak;
};
