/*
 * Shows each voice value as a slider and a spin box that mirror each other. The kRows table drives
 * both directions: the constructor fills the rows from the current settings, and settings()
 * collects them through the same member pointers. The test button passes the values shown to the
 * callback and leaves the dialog open; OK and cancel only end it, so the caller fetches settings()
 * after acceptance.
 */
#include "sound/VoiceDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
struct Row
{
    const char* name; // object name stem
    const char* caption;
    int minimum, maximum;
    int VoiceSettings::*value;
};
// The order must match VoiceDialog::Value, because slider() and spinBox() use that enum as the row
// index. The member arrays hold four rows, so a fifth needs them enlarged.
const Row kRows[] = {
    {"Rate", "速さ", VoiceSettings::kRateMin, VoiceSettings::kRateMax, &VoiceSettings::rate},
    {"Pitch", "高さ", VoiceSettings::kPitchMin, VoiceSettings::kPitchMax, &VoiceSettings::pitch},
    {"Volume", "音量", VoiceSettings::kVolumeMin, VoiceSettings::kVolumeMax,
     &VoiceSettings::volume},
    {"Range", "抑揚", VoiceSettings::kRangeMin, VoiceSettings::kRangeMax, &VoiceSettings::range},
};
} // namespace

VoiceDialog::VoiceDialog(QWidget* owner, const QString& title, const VoiceSettings& current,
                         std::function<void(const VoiceSettings&)> test)
    : QDialog(owner), m_testSpeak(std::move(test))
{
    setObjectName(QStringLiteral("dlgVoice"));
    setWindowTitle(title);
    setModal(true);

    auto* grid = new QGridLayout;
    const VoiceSettings start = current.clamped();
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        const QString caption = QString::fromUtf8(r.caption);
        auto* label = new QLabel(caption, this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("sld") + QLatin1String(r.name));
        slider->setAccessibleName(caption);
        slider->setRange(r.minimum, r.maximum);
        slider->setMinimumWidth(200);
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("spn") + QLatin1String(r.name));
        spin->setAccessibleName(caption);
        spin->setRange(r.minimum, r.maximum);
        label->setBuddy(spin);
        // The two connections do not loop: setValue emits valueChanged only on a change, so the
        // echo finds the value already set and stops.
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        // Set after connecting, so that the spin box follows. If the slider already has this value
        // no signal comes, but both began at 0 moved into the same range and so agree.
        slider->setValue(start.*r.value);
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(spin, row, 2);
        m_sliders[i] = slider;
        m_spins[i] = spin;
    }

    m_test = new QPushButton(QStringLiteral("テスト"), this);
    m_test->setObjectName(QStringLiteral("cmdTest"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_test, m_ok, m_cancel})
        b->setAccessibleName(b->text());
    // An empty callback is allowed; calling it unchecked would throw.
    connect(m_test, &QPushButton::clicked, this, [this] {
        if (m_testSpeak)
            m_testSpeak(settings());
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_test);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    // addLayout hands over the grid, which was created without a parent.
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

VoiceSettings VoiceDialog::settings() const
{
    VoiceSettings v;
    for (size_t i = 0; i < std::size(kRows); ++i)
        v.*kRows[i].value = m_spins[i]->value();
    return v;
}
