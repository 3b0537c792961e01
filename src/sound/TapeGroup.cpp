/*
 * Builds the tape's group box with its four buttons at fixed places, passes their clicks to
 * mdlQ_Tape and carries out the panel calls that come back. A button works only while both its own
 * flag and the group's are on: mdlQ_Tape's InitTape turns on the group, and a successful
 * LoadTapeData the buttons as well.
 */
#include "sound/TapeGroup.h"

#include "sound/VoiceDialog.h"
#include "sound/mdlQ_Tape.h"

#include <QPushButton>

namespace {
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kGreen(0x00, 0xFF, 0x00);

// A null back keeps the palette's own button colour.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                    const QColor* back)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    b->setGeometry(place);
    // Reached by Tab, so that the keyboard alone can work the tape; a click
    // leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    b->setEnabled(false);
    QPalette pal = b->palette();
    if (back)
        pal.setColor(QPalette::Button, *back);
    // The Disabled group is left out, so a disabled button keeps its usual disabled text colour.
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    b->setPalette(pal);
    return b;
}
} // namespace

TapeGroup::TapeGroup(QWidget* frmCtl, bool captionHeld)
    : QGroupBox(frmCtl), m_captionHeld(captionHeld)
{
    setObjectName(QStringLiteral("grpQ_Tape"));
    setGeometry(139, 84, 86, 85);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kGrey);
    // The caption stays readable while the group is disabled: it says why.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::WindowText, kYellow);
    setPalette(pal);

    m_back = button(this, "cmdTapeBack", QStringLiteral("戻し"), QRect(5, 17, 37, 36), &kGreen);
    m_next = button(this, "cmdTapeNext", QStringLiteral("送り"), QRect(44, 17, 37, 36), &kGreen);
    m_stop = button(this, "cmdTapeStop", QStringLiteral("■"), QRect(5, 56, 37, 24), nullptr);
    m_stop->setAccessibleName(QStringLiteral("放送停止")); // a bare ■ says nothing
    m_set = button(this, "cmdTapeSet", QStringLiteral("調整"), QRect(44, 56, 37, 24), nullptr);

    setGroupCaption(QStringLiteral("音合使用不可"));
    setEnabled(false);
}

void TapeGroup::bind(mdlQ_Tape& tape)
{
    // The lambdas hold tape by reference, so it must outlive the clicks. A second bind() would run
    // each handler twice per click.
    connect(m_next, &QPushButton::clicked, this, [&tape] { tape.cmdTapeNext_Click(); });
    connect(m_back, &QPushButton::clicked, this, [&tape] { tape.cmdTapeBack_Click(); });
    connect(m_stop, &QPushButton::clicked, this, [&tape] { tape.cmdTapeStop_Click(); });
    connect(m_set, &QPushButton::clicked, this, [&tape] { tape.cmdTapeSet_Click(); });
}

void TapeGroup::setGroupEnabled(bool enabled)
{
    setEnabled(enabled);
}

void TapeGroup::setGroupCaption(const QString& caption)
{
    // Stored even while held: of several captions set before releaseCaption(), the last one
    // becomes the title.
    m_caption = caption;
    if (!m_captionHeld)
        setTitle(caption);
    setAccessibleName(caption);
}

void TapeGroup::releaseCaption()
{
    if (!m_captionHeld)
        return;
    m_captionHeld = false;
    setTitle(m_caption);
}

void TapeGroup::setButtonsEnabled(bool enabled)
{
    // These are the buttons' own flags; under a disabled group they take effect once the group is
    // enabled.
    for (QPushButton* b : {m_next, m_back, m_stop, m_set})
        b->setEnabled(enabled);
}

std::optional<VoiceSettings>
TapeGroup::openVoiceDialog(const QString& title, const VoiceSettings& current,
                           const std::function<void(const VoiceSettings&)>& test)
{
    // exec() returns only when the dialog closes, so test is called only while the caller's
    // reference is still valid.
    VoiceDialog dialog(window(), title, current, test);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}
