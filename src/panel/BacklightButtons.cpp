/*
 * Builds a frame of three exclusive buttons and applies the chosen backlight state to the main
 * window. A click passes its button's index to Option4_Click, which asks the backlight rules for
 * the label colour and picture source, loads a user picture where one applies, and hands the
 * results to the PanelFace. Code that holds a BacklightSwitch runs the same method; it does not
 * change which button is checked.
 */
#include "panel/BacklightButtons.h"

#include "core/Prompter.h"
#include "core/Report.h"
#include "panel/BacklightRules.h"
#include "panel/PanelImage.h"
#include "widgets/PaletteColour.h"

#include <QButtonGroup>
#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("バックライト");

struct ButtonLook
{
    const char* caption;
    QColor text;
};
const ButtonLook kLooks[backlight::kStates] = {
    {"OFF", Qt::black},
    {"ON1", Qt::red},
    {"ON2", Qt::blue},
};

} // namespace

BacklightButtons::BacklightButtons(const OptionModel& options, Prompter& prompter, PanelFace& face,
                                   QWidget* parent, bool captionHeld)
    : QGroupBox(parent), m_options(options), m_prompter(prompter), m_face(face),
      m_captionHeld(captionHeld)
{
    setObjectName(QStringLiteral("Frame2"));
    setAccessibleName(kCaption);
    if (!captionHeld)
        setTitle(kCaption);
    setFixedSize(kWidth, kHeight);
    // The operation panel is black: the frame's caption in white.
    setPaletteColour(this, QPalette::WindowText, Qt::white);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < backlight::kStates; ++i) {
        auto* b = new QPushButton(QLatin1String(kLooks[i].caption), this);
        b->setObjectName(QStringLiteral("Option4_%1").arg(i));
        b->setAccessibleName(b->text());
        b->setCheckable(true);
        // The buttons start at x = 6, 40 and 74; the last ends at 107, inside the 113-pixel frame.
        b->setGeometry(6 + 34 * i, 18, 33, 25);
        // The caption's colour while enabled; a disabled panel greys it as
        // it greys the other buttons.
        QPalette pal = b->palette();
        pal.setColor(QPalette::Active, QPalette::ButtonText, kLooks[i].text);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, kLooks[i].text);
        b->setPalette(pal);
        group->addButton(b, i);
        // clicked is not emitted by setChecked, so selecting OFF below does not run the switch
        // during construction.
        connect(b, &QPushButton::clicked, this,
                [this, i] { Option4_Click(static_cast<int16_t>(i)); });
        m_option4[static_cast<size_t>(i)] = b;
    }
    m_option4[0]->setChecked(true);
}

void BacklightButtons::releaseCaption()
{
    if (!m_captionHeld)
        return;
    m_captionHeld = false;
    setTitle(kCaption);
}

int BacklightButtons::selected() const
{
    for (int i = 0; i < backlight::kStates; ++i) {
        if (m_option4[static_cast<size_t>(i)]->isChecked())
            return i;
    }
    return -1;
}

void BacklightButtons::Option4_Click(int16_t index)
{
    uint32_t colour = 0;
    try {
        // Read before the picture, so a failed load still leaves the state's own colour for the
        // end. If this call itself throws, as for index 3, colour stays 0, black.
        colour = backlight::labelColour(m_options, index);
        const backlight::PanelSource source = backlight::panelSourceFor(m_options, index);
        switch (source.kind) {
        case backlight::PanelSource::BuiltIn:
            m_face.showBuiltInPicture(index);
            break;
        case backlight::PanelSource::UserFile: {
            panelimage::Result loaded = panelimage::loadPanelImage(source.path);
            // Joins the path of the rules' own exceptions: setPicture is skipped and the catch
            // below shows the message.
            if (loaded.error != 0)
                throw AppError(loaded.error);
            m_face.setPicture(loaded.image);
            break;
        }
        case backlight::PanelSource::Unchanged:
            break;
        }
    } catch (...) {
        m_prompter.ask(
            backlight::failurePrompt(report::errorOf(std::current_exception()).number()));
    }
    m_face.setLabelColour(colour);
}
