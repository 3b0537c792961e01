/*
 * Paints one ticket from a parsed layout and the values of one stop. The paper goes down first,
 * then box frames, fixed texts, the filled-in items and finally the barcodes, so later layers lie
 * on top of earlier ones. Texts pass through one helper that clips them and, if needed, condenses
 * them; barcodes pass through another that picks a whole-pixel bar width. The painter's state is
 * saved at the start and restored at the end, and nothing is kept between calls.
 */
#include "companion/TicketPainter.h"

#include "companion/TicketBarcode.h"
#include "companion/TicketDate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

using namespace ticketplugin;

namespace {

QColor rgb(uint32_t rrggbb)
{
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rrggbb));
}

void drawItem(QPainter& p, const TextItem& item, const QString& text, bool mincho)
{
    if (text.isEmpty())
        return;
    QFont font(ticketFontFamily(mincho));
    font.setWeight(static_cast<QFont::Weight>(item.weight));
    // The characters are at most as tall as the box; the clip below keeps
    // any part of the line's spacing that is taller still off other items.
    font.setPixelSize(std::min(item.pixelSize, item.box.height()));
    // Set before the save below, so the font outlives this call; the save and restore in
    // paintTicket() undo it.
    p.setFont(font);
    const Qt::Alignment h = item.align == Align::Left     ? Qt::AlignLeft
                            : item.align == Align::Center ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
    const QRectF box(item.box);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    p.save();
    p.setClipRect(item.box); // nothing of a text reaches into another item
    if (advance <= box.width()) {
        p.drawText(box, h | Qt::AlignVCenter, text);
        p.restore();
        return;
    }
    // Condensed into the box's width.
    p.translate(box.left(), 0);
    // Only x is scaled: a text 150 wide in a box of 100 gets the factor 2/3. The rectangle below
    // is in unscaled units from the translated origin, so it starts at 0 and is advance wide.
    p.scale(box.width() / advance, 1.0);
    p.drawText(QRectF(0, box.top(), advance, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

void drawBarcode(QPainter& p, const BarcodeItem& item, int value, const QColor& ink)
{
    using namespace ticketbarcode;
    // A negative value yields no elements, and narrowFor() answers 0 for an empty symbol, so
    // nothing is drawn.
    const std::vector<Element> symbol = elements(item.symbology, value, item.digits);
    // In whole pixels with its quiet zones, or not at all: a value longer than
    // the box was laid out for leaves it empty rather than cut or smeared.
    const int narrow = narrowFor(symbol, item.box.width());
    if (narrow == 0)
        return;
    const int wide = wideFor(narrow);
    const int width = widthWithQuietZones(symbol, narrow);
    // Centres the symbol with its quiet zones, then steps over the left zone to the first bar. A
    // width of 153 at narrow 2 in a box of 180 starts at left + 13 + 20.
    int x = item.box.left() + (item.box.width() - width) / 2 + kQuietNarrows * narrow;
    p.save();
    p.setClipRect(item.box);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const Element& e : symbol) {
        const int w = e.wide ? wide : narrow;
        if (e.bar)
            p.drawRect(QRect(x, item.box.top(), w, item.box.height()));
        x += w;
    }
    p.restore();
}

} // namespace

QString ticketFontFamily(bool mincho)
{
    return mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
}

void paintTicket(QPainter& p, const TicketPlugin& plugin, const TicketFields& f)
{
    const Layout& l = plugin.layout;
    const QColor ink = rgb(l.ink);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, plugin.info.width, plugin.info.height), rgb(l.paper));

    for (const BoxItem& b : l.boxes) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QRect r = b.box;
        // A line thicker than the box is cut to its shorter side, so no frame side leaves the box.
        // Reader::barcodeZonesClear() computes the same four rectangles; change both together.
        const int w = std::min(b.line, std::min(r.width(), r.height()));
        p.drawRect(QRect(r.left(), r.top(), r.width(), w));
        p.drawRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w));
        p.drawRect(QRect(r.left(), r.top(), w, r.height()));
        p.drawRect(QRect(r.right() - w + 1, r.top(), w, r.height()));
    }

    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    for (const TextItem& t : l.texts)
        drawItem(p, t, t.pattern, l.mincho);
    const auto item = [&](const std::optional<TextItem>& t, const QString& value) {
        if (t)
            drawItem(p, *t, fill(t->pattern, value), l.mincho);
    };
    item(l.stop, f.stopName);
    const auto dated = [&](const std::optional<TextItem>& t, const QString& value) {
        // Both texts go along whichever item is drawn, so a date item may also hold time tokens.
        if (t)
            drawItem(p, *t, ticketdate::format(t->pattern, value, f.date, f.time), l.mincho);
    };
    dated(l.date, f.date);
    dated(l.time, f.time);
    item(l.route, QString::number(f.route));
    item(l.ticket, QString::number(f.ticketNumber));
    item(l.row, QString::number(f.row));
    if (f.corpIndex >= 0 && f.corpIndex < plugin.companies.size())
        item(l.company, plugin.companies.at(f.corpIndex));

    for (const BarcodeItem& b : l.barcodes) {
        const int value = b.data == BarcodeData::Ticket ? f.ticketNumber
                          : b.data == BarcodeData::Row  ? f.row
                                                        : f.route;
        drawBarcode(p, b, value, ink);
    }
    p.restore();
}
