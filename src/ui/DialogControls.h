// Controls of the options dialog, drawn so that every caption shows whole at
// the dialog's fixed sizes: the layout assumes a screen face whose lines are
// one em high and whose full-width punctuation is narrow, and the faces that
// stand in for it are taller and wider. Captions therefore wrap where the box
// has room for more lines, step their lines by one em, are condensed
// horizontally where they still would not fit, and flow around the lists that
// lie in their blanks. text() stays the caption exactly as given.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cstdint>

class QPainter;

namespace caption {

inline constexpr double kMaxTighten = 1;

// Draws text into box with the painter's font and pen. Top or vertically
// centred and left or centred as align says; a centred line is centred on
// its characters, not on the blanks at its ends. A one-line caption a little
// too long for its box first sets its characters closer, by at most
// kMaxTighten pixels each, before it is condensed. covers are the rectangles (in
// the painter's coordinates) of the widgets that lie over the caption's
// blanks, in reading order: the text after the n-th blank starts beside the
// n-th cover, on its line; a blank without a cover starts a new line below.
void draw(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
          const QList<QRect>& covers = {});

} // namespace caption

// The widgets lying over a caption's blanks, as draw wants their places.
class BlankCovers
{
public:
    void set(const QList<QWidget*>& covers);
    // Their rectangles in the coordinates of captioned, a sibling of theirs.
    QList<QRect> in(const QWidget& captioned) const;

private:
    QList<QPointer<QWidget>> m_covers;
};

// Its caption stays clear of a control that the layout lays over the end of
// its box (a colour button overlapping a label by a few pixels).
class CaptionLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setBlankCovers(const QList<QWidget*>& covers) { m_covers.set(covers); }
    // The part of the contents that no later sibling covers at its right.
    QRect uncoveredContents() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BlankCovers m_covers;
};

// A frame whose etched edge runs through the middle of its caption's line,
// the caption standing on it, so that controls placed just under the caption
// stay clear of the edge; a frame without caption keeps its edge there too.
// Screen readers read a frame by its own caption, not by the frame around it.
class Frame final : public QGroupBox
{
    Q_OBJECT
public:
    Frame(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button with its caption centred and wrapped inside it.
class CaptionButton final : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The whole rectangle is the click area; the caption stands beside the indicator.
class TickBox final : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    void setBlankCovers(const QList<QWidget*>& covers) { m_covers.set(covers); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    BlankCovers m_covers;
};

class ChoiceButton final : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// A captionless button whose face is its background colour, 0x00BBGGRR.
class ColourButton final : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(uint32_t BackColor READ BackColor WRITE setBackColor)
public:
    explicit ColourButton(QWidget* parent = nullptr) : QPushButton(parent) {}

    uint32_t BackColor() const { return m_backColor; }
    void setBackColor(uint32_t colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_backColor = 0;
};
