/*
 * Draws a row of seven-segment cells and decides when it needs painting. Setters write to the
 * model; those that redraw pass its display text to drawText, which freezes text, colours and
 * sizes in m_shown and asks for an update if anything differs. drawCells later works from that
 * snapshot alone, for the window as well as for the image behind surface(), so model changes
 * without a redraw stay invisible. Cell pictures come from a cache shared by all widgets, filled
 * from the segment outlines of the three styles. The accessible interface reads the same
 * snapshot's text.
 */
#include "widgets/Q_Degit.h"

#include "core/Colour.h"

#include "companion/Companion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace digit {

namespace {

// QColor::fromRgb ignores the alpha byte, so the colour is opaque whatever the conversion leaves
// there.
QColor colourOf(uint32_t colorref)
{
    return QColor::fromRgb(argbFromColorref(colorref));
}

// Segment centre lines in a cell: from (x1, y1) to (x2, y2).
struct Line
{
    double x1, y1, x2, y2;
};

struct Frame
{
    double left, right, top, middle, bottom; // centre lines of the segments
    double thickness;
};

// Centre lines are inset by half the thickness so that a stroke's outer edge stays on the margin.
// A cell 40 high with thickness 4.8 has marginY 3, top 5.4, bottom 34.6 and middle 20.
Frame frameFor(const SizeClass& size, double marginX, double thickness)
{
    const double marginY = std::round(size.height * 0.08);
    const double half = thickness / 2;
    Frame f;
    f.thickness = thickness;
    f.left = marginX + half;
    f.right = size.cellWidth - marginX - half;
    f.top = marginY + half;
    f.bottom = size.height - marginY - half;
    f.middle = (f.top + f.bottom) / 2;
    return f;
}

Line lineOf(const Frame& f, int segment)
{
    switch (segment) {
    case 0:
        return {f.left, f.top, f.right, f.top}; // a
    case 1:
        return {f.right, f.top, f.right, f.middle}; // b
    case 2:
        return {f.right, f.middle, f.right, f.bottom}; // c
    case 3:
        return {f.left, f.bottom, f.right, f.bottom}; // d
    case 4:
        return {f.left, f.middle, f.left, f.bottom}; // e
    case 5:
        return {f.left, f.top, f.left, f.middle}; // f
    default:
        return {f.left, f.middle, f.right, f.middle}; // g
    }
}

// Style 0: square-ended bars on whole pixels; corners stay empty.
QPainterPath plainBar(const SizeClass& size, bool bold, int segment)
{
    const int t = std::max(2, static_cast<int>(std::lround(size.height * (bold ? 0.11 : 0.09))));
    const int mx = static_cast<int>(std::lround(size.cellWidth * 0.15));
    const int my = static_cast<int>(std::lround(size.height * 0.08));
    const int x0 = mx, x1 = size.cellWidth - mx;
    const int y0 = my, y1 = size.height - my;
    // Top of the middle bar, from which the vertical bars get their lengths. Height 40 in bold
    // gives t = 4, y0 = 3, y1 = 37 and gTop = 18: the upper bars fill rows 7 to 17, the lower ones
    // 22 to 32, and none overlaps a horizontal bar.
    const int gTop = y0 + (y1 - y0) / 2 - t / 2;
    QRect r;
    switch (segment) {
    case 0:
        r = QRect(x0 + t, y0, x1 - x0 - 2 * t, t);
        break;
    case 1:
        r = QRect(x1 - t, y0 + t, t, gTop - y0 - t);
        break;
    case 2:
        r = QRect(x1 - t, gTop + t, t, y1 - t - gTop - t);
        break;
    case 3:
        r = QRect(x0 + t, y1 - t, x1 - x0 - 2 * t, t);
        break;
    case 4:
        r = QRect(x0, gTop + t, t, y1 - t - gTop - t);
        break;
    case 5:
        r = QRect(x0, y0 + t, t, gTop - y0 - t);
        break;
    default:
        r = QRect(x0 + t, gTop, x1 - x0 - 2 * t, t);
        break;
    }
    QPainterPath path;
    path.addRect(r);
    return path;
}

// Style 1: pointed (hexagonal) segments with small gaps, slanted like the
// LED digits of a fare display.
QPainterPath hexSegment(const SizeClass& size, bool bold, int segment)
{
    constexpr double slant = 0.1; // x shift per pixel above the centre
    const double t = std::max(2.0, size.height * (bold ? 0.12 : 0.10));
    // The greatest sideways shift the slant causes, reached at the cell's upper and lower edge.
    // Adding it to the margin keeps the leaning digit inside its cell; height 40 needs 2 pixels.
    const double lean = slant * size.height / 2;
    const Frame f = frameFor(size, size.cellWidth * 0.08 + lean, t);
    const Line l = lineOf(f, segment);
    const double h = t / 2;
    const double gap = std::max(0.6, t * 0.2);

    QPolygonF hex;
    // The exact comparison of doubles holds because lineOf puts the same Frame value into both
    // ends of a horizontal segment.
    if (l.y1 == l.y2) {
        const double a = l.x1 + gap, b = l.x2 - gap, y = l.y1;
        hex << QPointF(a, y) << QPointF(a + h, y - h) << QPointF(b - h, y - h) << QPointF(b, y)
            << QPointF(b - h, y + h) << QPointF(a + h, y + h);
    } else {
        const double a = l.y1 + gap, b = l.y2 - gap, x = l.x1;
        hex << QPointF(x, a) << QPointF(x + h, a + h) << QPointF(x + h, b - h) << QPointF(x, b)
            << QPointF(x - h, b - h) << QPointF(x - h, a + h);
    }
    // The shear leaves points at half height in place, moves those above to the right and those
    // below to the left. It comes after the hexagon is built, so the points above can be worked
    // out upright.
    const double centreY = size.height / 2.0;
    for (QPointF& p : hex)
        p.rx() += slant * (centreY - p.y());
    QPainterPath path;
    path.addPolygon(hex);
    path.closeSubpath();
    return path;
}

// Style 2: an odd number of round LED dots along each segment, so one sits
// at its centre; corners stay dark.
QPainterPath dottedSegment(const SizeClass& size, bool bold, int segment)
{
    const double t = std::max(2.0, size.height * (bold ? 0.12 : 0.10));
    const Frame f = frameFor(size, size.cellWidth * 0.12, t);
    const Line l = lineOf(f, segment);
    const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    const double r = t * 0.42;
    const double pitch = 2 * r + std::max(0.8, t * 0.25);
    // In bold at height 40 the pitch is about 5.23; a vertical segment 14.6 long gives 2 + 1 = 3
    // dots. An even count loses one, since only an odd count puts a dot at the middle.
    int n = std::max(1, static_cast<int>(length / pitch) + 1);
    if (n % 2 == 0)
        --n;
    QPainterPath path;
    for (int i = 0; i < n; ++i) {
        // Dividing by n + 1 keeps k off 0 and 1, which leaves the corners free: three dots stand
        // at 1/4, 1/2 and 3/4.
        const double k = (i + 1.0) / (n + 1.0);
        path.addEllipse(QPointF(l.x1 + k * (l.x2 - l.x1), l.y1 + k * (l.y2 - l.y1)), r, r);
    }
    return path;
}

} // namespace

// The unlit and the lit pass of cellImage both take their outlines from here, so a lit segment
// covers its unlit shape exactly.
QPainterPath segmentPath(int16_t degitStyle, int16_t degitSize, bool bold, int segment)
{
    const SizeClass size = sizeClass(degitSize);
    switch (degitStyle) {
    case 1:
        return hexSegment(size, bold, segment);
    case 2:
        return dottedSegment(size, bold, segment);
    default:
        return plainBar(size, bold, segment);
    }
}

// The reference lasts until the cache is emptied, which a later call with a new look can do. Draw
// from it at once, as drawCells does, or copy the image.
const QImage& cellImage(const CellLook& look)
{
    // Every cell of the panel shares a handful of looks: 24 cells with the same
    // colours show at most 11 characters each.
    static std::unordered_map<CellLook, QImage, CellLookHash> cache;
    if (const auto it = cache.find(look); it != cache.end())
        return it->second;
    // Colours are free to change, so the number of looks has no natural bound; at 4096 pictures
    // the cache starts afresh.
    if (cache.size() >= 4096)
        cache.clear();

    const SizeClass size = sizeClass(look.size);
    QImage image(size.cellWidth, size.height, QImage::Format_RGB32);
    image.fill(colourOf(look.back));
    QPainter p(&image);
    // Plain bars sit on whole pixels; the other styles are smoothed.
    p.setRenderHint(QPainter::Antialiasing, look.style == 1 || look.style == 2);
    const QColor unlit = colourOf(look.base);
    const QColor lit = colourOf(look.lit);
    // All unlit segments go down before the first lit one, otherwise an unlit neighbour could
    // paint over a lit edge.
    for (int s = 0; s < segmentCount; ++s)
        p.fillPath(segmentPath(look.style, look.size, look.bold, s), unlit);
    for (int s = 0; s < segmentCount; ++s) {
        if (look.bits & (1u << s))
            p.fillPath(segmentPath(look.style, look.size, look.bold, s), lit);
    }
    // The painter must let go of the image before it is moved into the cache.
    p.end();
    return cache.emplace(look, std::move(image)).first->second;
}

} // namespace digit

namespace {

// Reads a cell's name when a screen reader asks, so that it is never stale.
class DegitAccessible final : public QAccessibleWidget
{
public:
    explicit DegitAccessible(Q_Degit* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered from the cell; other kinds of text, such as the description,
        // keep Qt's own answer.
        if (t == QAccessible::Name)
            return static_cast<const Q_Degit*>(widget())->accessibleText();
        return QAccessibleWidget::text(t);
    }
};

// Qt offers each installed factory the class names of an object from its own class upwards, so
// classes derived from Q_Degit are served too. A null result passes the request on.
QAccessibleInterface* degitAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("Q_Degit") && object && object->isWidgetType())
        return new DegitAccessible(static_cast<Q_Degit*>(object));
    return nullptr;
}

} // namespace

Q_Degit::Q_Degit(QWidget* parent) : QWidget(parent)
{
    // The factory serves the whole process, so the first cell constructed installs it for all
    // later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(degitAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // Qt no longer clears the background before a paint event, so drawCells has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    applySize();
}

void Q_Degit::setAccessibleCaption(std::function<QString(const QString& shown)> caption)
{
    m_accessibleCaption = std::move(caption);
}

// Works on the text of the last redraw, not on the model's value. A blank cell hands the caption
// an empty string.
QString Q_Degit::accessibleText() const
{
    const QString shown = shownText().trimmed();
    return m_accessibleCaption ? m_accessibleCaption(shown) : shown;
}

void Q_Degit::setBaseForeColor(uint32_t colour)
{
    m_model.setBaseForeColor(colour);
    drawDegit();
}

void Q_Degit::setDegitForeColor(uint32_t colour)
{
    m_model.setDegitForeColor(colour);
    drawDegit();
}

void Q_Degit::setBackColor(uint32_t colour)
{
    m_model.setBackColor(colour);
    drawDegit();
}

// Stores without redrawing, as do setZeroMode and setShift, so several can be set before one write
// shows them together.
void Q_Degit::setFillZero(int16_t value)
{
    m_model.setFillZero(value);
}

void Q_Degit::setZeroMode(int16_t value)
{
    m_model.setZeroMode(value);
}

void Q_Degit::setShift(int16_t value)
{
    m_model.setShift(value);
}

void Q_Degit::setKeta(int16_t value)
{
    m_model.setKeta(value);
    // The widget takes its new size before the redraw, so the update is asked for the new area.
    applySize();
    drawDegit();
}

void Q_Degit::setDegitSize(int16_t value)
{
    m_model.setDegitSize(value);
    applySize();
    drawDegit();
}

void Q_Degit::setDegitStyle(int16_t value)
{
    m_model.setDegitStyle(value);
    drawDegit();
}

void Q_Degit::setValue(const QVariant& value)
{
    m_model.setValue(value);
    drawDegit();
}

void Q_Degit::ResetDegit(bool nMode)
{
    drawText(m_model.resetDegit(nMode));
}

int32_t Q_Degit::ShowSetDlg()
{
    if (!m_companion)
        return 0;
    int16_t zeroMode = m_model.ZeroMode();
    int16_t shift = m_model.Shift();
    int16_t fillZero = m_model.FillZero();
    const int32_t result =
        m_companion->Call_dlg100(this, m_model.Keta(), zeroMode, shift, fillZero);
    // Stored without a test of the result: whatever the locals hold after the call becomes the
    // model's settings.
    m_model.storeZeroSettings(zeroMode, shift, fillZero);
    drawDegit();
    return result;
}

QSize Q_Degit::sizeHint() const
{
    return {m_model.width(), m_model.height()};
}

void Q_Degit::applySize()
{
    setFixedSize(sizeHint());
    updateGeometry();
}

void Q_Degit::drawText(const QString& text)
{
    Shown next{text,
               m_model.BackColor(),
               m_model.BaseForeColor(),
               m_model.DegitForeColor(),
               m_model.DegitStyle(),
               m_model.DegitSize(),
               m_model.Keta()};
    // A write that leaves the cell looking as it does paints nothing.
    if (m_shown && *m_shown == next)
        return;
    if (!m_shown || m_shown->text != text) {
        // A screen reader hears what the cell shows, nothing when it is blank.
        setAccessibleName(text.trimmed());
    }
    // The snapshot is replaced at once but painted later, so several writes within one handler
    // cost a single paint of the last state. m_dirty concerns the surface alone and update() the
    // window.
    m_shown = std::move(next);
    m_dirty = true;
    update();
}

const QImage& Q_Degit::surface() const
{
    renderSurface();
    return m_surface;
}

void Q_Degit::renderSurface() const
{
    const QSize size = sizeHint();
    // Rebuilt on demand, when a write has marked it or the size has changed. The image is
    // reallocated for a new size and otherwise painted over.
    if (!m_dirty && m_surface.size() == size)
        return;
    m_dirty = false;
    if (m_surface.size() != size)
        m_surface = QImage(size, QImage::Format_RGB32);
    QPainter p(&m_surface);
    drawCells(p);
}

void Q_Degit::drawCells(QPainter& p) const
{
    using namespace digit;
    if (!m_shown) {
        // Nothing is drawn before the first redrawing write: the design background.
        p.fillRect(QRect(QPoint(0, 0), sizeHint()), colourOf(digit::DigitModel().BackColor()));
        return;
    }
    const Shown& s = *m_shown;
    const int advance = sizeClass(s.size).cellWidth + m_charExtra;
    // The text ends at the right edge: its characters fall on the last cells.
    const int first = s.keta - static_cast<int>(s.text.size());
    for (int cell = 0; cell < s.keta; ++cell) {
        const int i = cell - first;
        const uint8_t bits = i >= 0 ? segmentsOf(s.text.at(i)) : 0;
        p.drawImage(cell * advance, 0,
                    cellImage({s.style, s.size, m_degitBold, s.back, s.base, s.lit, bits}));
    }
}

void Q_Degit::paintEvent(QPaintEvent* /*event*/)
{
    // Straight onto the window: through the surface every pixel would be
    // written twice.
    QPainter p(this);
    drawCells(p);
}

void Q_Degit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepting keeps the event from going on to the parent widget; listeners get the signal
    // instead.
    event->accept();
    emit DblClick();
}
