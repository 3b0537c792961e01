/*
 * Paints the dialog's widgets, laying out their captions with QTextLayout instead of leaving them
 * to the style. Except for ColourButton, each paintEvent works out a box in its own widget's
 * coordinates and passes it, directly or through paintIndicatorButton, to drawCaptionFor, which
 * sets the font and pen that caption::draw then takes from the painter. caption::draw chooses
 * between flowing around covers, tightening, condensing and wrapping. The places of covering
 * widgets are read again at each paint, so a moved cover counts from the next repaint on.
 */
#include "ui/DialogControls.h"

#include "core/Colour.h"

#include <QFontInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Below this a caption would be hard to read; it is the floor, not a target.
constexpr double kMinScale = 0.5;
// A box this much short of a whole number of lines still takes the last line,
// whose descent is empty for almost every character.
constexpr double kLineSlack = 2;
// Pixels left free between a caption and a widget lying over it.
constexpr int kCoverGap = 2;
// Serves both as the mark for "one line" and as the width given to that line.
constexpr double kNoWrap = 100000;

// The em size of the face actually in use, which may not be the one requested. It is the line
// height throughout, in place of the face's own, often larger, line spacing.
double lineStep(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

// Breaks the text into lines no wider than width, inside a word if need be. Only widths are set
// here; drawLines places the lines.
void layOut(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(width < kNoWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
}

double widest(const QTextLayout& layout)
{
    double w = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        w = std::max(w, layout.lineAt(i).naturalTextWidth());
    return w;
}

// Draws the laid-out lines from top, one em apart, each baseline centring the
// face's ascent and descent in its line, scaled horizontally by scale.
void drawLines(QPainter& p, QTextLayout& layout, double left, double width, double top,
               double scale, Qt::Alignment align)
{
    const double step = lineStep(p.font());
    const QFontMetricsF metrics(p.font(), p.device());
    // With a step of 12, an ascent of 11 and a descent of 3 the baseline is at 10: the face then
    // reaches from -1 to 13, one pixel over at either side of its line.
    const double baseline = (step + metrics.ascent() - metrics.descent()) / 2;
    // Positions are computed before the painter's horizontal scaling, so the width is enlarged to
    // match: 100 pixels at scale 0.8 are 125 layout units.
    const double inner = width / scale;
    const QString text = layout.text();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        double x = 0;
        if (align & Qt::AlignHCenter) {
            // Centred on its characters: blanks at either end of a wrapped
            // line (full-width ones too) do not count.
            int first = line.textStart();
            int end = first + line.textLength();
            while (first < end && text.at(first).isSpace())
                ++first;
            while (end > first && text.at(end - 1).isSpace())
                --end;
            const double from = line.cursorToX(first);
            // Subtracting from moves the leading blanks out to the left. With inner 100 and
            // characters from 10 to 70, x is 10 and they land on 20 to 80.
            x = (inner - (line.cursorToX(end) - from)) / 2 - from;
        } else if (align & Qt::AlignRight)
            x = inner - line.naturalTextWidth();
        // A line's position is its top, so its own ascent is taken off to put the baseline at the
        // computed height.
        line.setPosition(QPointF(x, i * step + baseline - line.ascent()));
    }
    p.save();
    p.translate(left, top);
    p.scale(scale, 1);
    layout.draw(&p, QPointF(0, 0));
    p.restore();
}

// Splits the caption at its blanks and draws each piece by itself on one line: segment i follows
// blank i - 1, and covers[i] lies in the blank after it. Pieces are condensed but not wrapped.
void drawAroundCovers(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
                      const QList<QRect>& covers)
{
    // Two or more spaces, ordinary or full-width, make a blank; a single one remains part of the
    // text.
    static const QRegularExpression kBlank(QStringLiteral("[ \\x{3000}]{2,}"));
    const QStringList segments = text.split(kBlank);
    const double step = lineStep(p.font());
    const bool oneLine = box.height() < 2 * step;
    double top =
        (align & Qt::AlignTop) && !oneLine ? box.top() : box.top() + (box.height() - step) / 2;
    // Bottom of the text lines and covers passed so far; a blank without a cover continues from
    // here.
    double lowest = top + step;
    double x = box.left();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0 && i - 1 < covers.size()) {
            // The text goes on beside the list lying in the blank.
            const QRect& c = covers[i - 1];
            // QRect::right() is the last pixel inside, hence the 1: a cover from 50 to 89 lets the
            // text start at 92.
            x = c.right() + 1 + kCoverGap;
            // In a one-line box the text keeps its line even if the cover sits a little higher or
            // lower.
            if (!oneLine)
                top = c.top() + (c.height() - step) / 2;
            lowest = std::max({lowest, top + step, double(c.bottom() + 1)});
        } else if (i > 0) {
            // A blank with nothing in it breaks the line below everything so far.
            top = lowest;
            x = box.left();
            lowest = top + step;
        }
        double limit = box.right() + 1;
        // The next cover limits this piece only if it overlaps the line vertically; one on a lower
        // line leaves the full width.
        if (i < covers.size() && covers[i].top() < top + step && covers[i].bottom() + 1 > top)
            limit = std::min(limit, double(covers[i].left() - kCoverGap));
        QTextLayout layout(segments[i], p.font(), p.device());
        layOut(layout, kNoWrap);
        const double natural = widest(layout);
        const double room = limit - x;
        // A caption that begins or ends with a blank yields an empty piece. It draws nothing but
        // still counts, which keeps segments and covers in step.
        if (natural <= 0 || room <= 0)
            continue;
        const double scale = natural > room ? std::max(kMinScale, room / natural) : 1;
        drawLines(p, layout, x, room, top, scale, Qt::AlignLeft);
        x += natural * scale;
    }
}

void drawCaptionFor(QWidget& w, QPainter& p, const QRect& box, const QString& text,
                    Qt::Alignment align, QPalette::ColorRole role, const QList<QRect>& covers = {})
{
    p.setFont(w.font());
    // An enabled widget uses the active colours even when its window is inactive.
    p.setPen(w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled, role));
    caption::draw(p, box, text, align, covers);
}

// The indicator at the left, centred vertically and no taller than the box
// (some boxes are only 13 pixels high), then the caption beside it.
void paintIndicatorButton(QWidget& w, const QStyleOptionButton& opt, bool radio,
                          const QList<QRect>& covers)
{
    QStylePainter p(&w);
    QStyle* style = w.style();
    const int metric = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, &w);
    // A 16-pixel indicator in a 13-pixel box shrinks to 13, and the caption moves left with it.
    const int side = std::min(metric, w.height());
    QStyleOptionButton indicator = opt;
    indicator.rect = QRect(0, (w.height() - side) / 2, side, side);
    p.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                    indicator);

    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, &w);
    const int left = side + spacing;
    const QRect box(left, 0, w.width() - left, w.height());
    drawCaptionFor(w, p, box, opt.text, Qt::AlignLeft | Qt::AlignVCenter, QPalette::WindowText,
                   covers);

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&w);
        focus.rect = box.adjusted(-1, 0, 0, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

// Covers take precedence over the other ways of fitting. Otherwise the box height decides: room
// for one line means tightening or condensing, room for more means wrapping. The painter's font
// must be set beforehand.
void caption::draw(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
                   const QList<QRect>& covers)
{
    if (text.isEmpty() || box.isEmpty())
        return;
    if (!covers.isEmpty()) {
        drawAroundCovers(p, box, text, align, covers);
        return;
    }
    const double step = lineStep(p.font());
    // With a step of 12, a height of 34 gives (34 + 2) / 12 = 3 lines, while 33 gives 2. Even a
    // very low box gets one line.
    const int room = std::max(1, static_cast<int>((box.height() + kLineSlack) / step));
    QTextLayout layout(text, p.font(), p.device());
    double scale = 1;
    if (room == 1) {
        layOut(layout, kNoWrap);
        const double natural = widest(layout);
        const double over = natural - box.width();
        // Ten characters 106 wide in a box of 100 are 6 over, within the limit of 10, so each is
        // set 0.6 closer. At 120 the excess is too large and the line is condensed to 100 / 120
        // instead.
        if (over > 0 && over <= caption::kMaxTighten * text.size()) {
            QFont closer = p.font();
            closer.setLetterSpacing(QFont::AbsoluteSpacing, -over / text.size());
            QTextLayout tight(text, closer, p.device());
            layOut(tight, kNoWrap);
            const double top =
                (align & Qt::AlignTop) ? box.top() : box.top() + (box.height() - lineStep(p.font())) / 2;
            drawLines(p, tight, box.left(), box.width(), top, 1, align);
            return;
        }
        // At the floor a very long caption still runs past the box.
        if (over > 0)
            scale = std::max(kMinScale, box.width() / natural);
    } else {
        // Wrapped at the box's width, condensed step by step until the lines fit.
        for (;;) {
            // Dividing by scale gives the lines the width they will fill once condensed. Each step
            // narrows the characters and so lets more of them onto a line; near kMinScale the loop
            // stops even if there are still too many lines.
            layOut(layout, box.width() / scale);
            if (layout.lineCount() <= room || scale - 0.05 < kMinScale)
                break;
            scale -= 0.05;
        }
    }
    const double height = layout.lineCount() * step;
    const double top = (align & Qt::AlignTop) ? box.top() : box.top() + (box.height() - height) / 2;
    drawLines(p, layout, box.left(), box.width(), top, scale, align);
}

void BlankCovers::set(const QList<QWidget*>& covers)
{
    // Replaces the earlier list. The widgets are not owned, and their order must be that of the
    // caption's blanks.
    m_covers.clear();
    for (QWidget* w : covers)
        m_covers.append(w);
}

QList<QRect> BlankCovers::in(const QWidget& captioned) const
{
    QList<QRect> rects;
    // A QPointer turns null when its widget is destroyed, so such a cover drops out. Hidden
    // widgets still count. Geometry is relative to the common parent, hence the shift by the
    // captioned widget's position.
    for (const QPointer<QWidget>& w : m_covers)
        if (w)
            rects.append(w->geometry().translated(-captioned.pos()));
    return rects;
}

QRect CaptionLabel::uncoveredContents() const
{
    QRect box = contentsRect();
    const QWidget* parent = parentWidget();
    if (!parent)
        return box;
    const QObjectList& siblings = parent->children();
    const qsizetype self = siblings.indexOf(const_cast<CaptionLabel*>(this));
    // Children later in the list lie above the label unless restacked, and restacking reorders the
    // list. The box narrows as the loop goes on, so each sibling is tested against what is left.
    for (qsizetype i = self + 1; i < siblings.size(); ++i) {
        const auto* w = qobject_cast<const QWidget*>(siblings[i]);
        // isHidden() rather than !isVisible(), so that the result holds before the dialog is
        // shown. A child window's geometry is in screen coordinates and cannot be compared.
        if (!w || w->isHidden() || w->isWindow())
            continue;
        // Later siblings are drawn over the label; only one that covers the
        // end of its box from the right is kept clear of.
        const QRect over = w->geometry().translated(-pos());
        // For a box from 0 to 99 and a button from 95 to 120 the right edge becomes 92, leaving
        // pixels 93 and 94 free.
        if (over.intersects(box) && over.left() > box.left() && over.right() >= box.right())
            box.setRight(std::min(box.right(), over.left() - 1 - kCoverGap));
    }
    return box;
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QList<QRect> covers = m_covers.in(*this);
    // Registered covers already bound the text in drawAroundCovers, so the whole contents are
    // passed; trimming for siblings applies only without them.
    drawCaptionFor(*this, p, covers.isEmpty() ? uncoveredContents() : contentsRect(), text(),
                   alignment(), QPalette::WindowText, covers);
}

Frame::Frame(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    // Otherwise the name a screen reader hears is the enclosing frame's title.
    setAccessibleName(title);
}

void Frame::paintEvent(QPaintEvent*)
{
    constexpr int kCaptionLeft = 8;
    constexpr int kCaptionGap = 2;
    QPainter p(this);
    const int step = static_cast<int>(lineStep(font()));
    // Half a line down, so that the edge meets the middle of the caption.
    const int edge = step / 2;
    QRect captionBox;
    if (!title().isEmpty()) {
        const double natural = QFontMetricsF(font(), this).horizontalAdvance(title());
        const int room = std::max(1, width() - 2 * kCaptionLeft);
        // Rounded up, so that a fraction of a pixel does not cause tightening. A title wider than
        // the room is fitted by caption::draw.
        captionBox =
            QRect(kCaptionLeft, 0, std::min(static_cast<int>(std::ceil(natural)), room), step);
    }

    // Shadow, then light one pixel below and right; broken where the caption stands.
    QRegion clip(rect());
    if (captionBox.isValid())
        clip -= captionBox.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
    p.setClipRegion(clip);
    const QColor back = palette().color(QPalette::Window);
    p.setPen(back.darker(150));
    // drawRect's outline reaches one pixel past the given width and height; the 2 taken off leaves
    // the last column and row to the light line.
    p.drawRect(0, edge, width() - 2, height() - edge - 2);
    p.setPen(back.lighter(133));
    p.drawRect(1, edge + 1, width() - 2, height() - edge - 2);
    // The clip excludes the caption's own place, so it must be off before the caption is drawn.
    p.setClipping(false);

    if (captionBox.isValid())
        drawCaptionFor(*this, p, captionBox, title(), Qt::AlignLeft | Qt::AlignVCenter,
                       QPalette::WindowText);
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    // The style draws bevel and focus without text; the caption follows on top, inset by 3 to stay
    // off the bevel.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    drawCaptionFor(*this, p, rect().adjusted(3, 3, -3, -3), text, Qt::AlignCenter,
                   QPalette::ButtonText);
}

void TickBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    paintIndicatorButton(*this, opt, false, m_covers.in(*this));
}

bool TickBox::hitButton(const QPoint& pos) const
{
    // Replaces QCheckBox's own test, which accepts only the area the style assigns to indicator
    // and label.
    return rect().contains(pos);
}

void ChoiceButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // No covers are passed, so these captions wrap or condense.
    paintIndicatorButton(*this, opt, true, {});
}

bool ChoiceButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void ColourButton::setBackColor(uint32_t colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    // The face inside the bevel, shifted while pressed as a caption would be.
    QRect face = rect().adjusted(3, 3, -3, -3);
    if (isDown())
        face.translate(1, 1);
    // The stored colour has red in its lowest byte while QRgb has blue there, hence the
    // conversion.
    p.fillRect(face, QColor::fromRgb(argbFromColorref(m_backColor)));
    // CE_PushButtonBevel leaves out the focus mark that CE_PushButton would draw. It comes after
    // the fill, which would otherwise paint over part of it.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
