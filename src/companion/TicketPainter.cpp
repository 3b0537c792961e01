#include "companion/TicketPainter.h"

#include "companion/TicketBarcode.h"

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
    font.setPixelSize(item.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(item.weight));
    p.setFont(font);
    const Qt::Alignment h = item.align == Align::Left     ? Qt::AlignLeft
                            : item.align == Align::Center ? Qt::AlignHCenter
                                                          : Qt::AlignRight;
    const QRectF box(item.box);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= box.width()) {
        p.drawText(box, h | Qt::AlignVCenter, text);
        return;
    }
    // Condensed into the box's width.
    p.save();
    p.translate(box.left(), 0);
    p.scale(box.width() / advance, 1.0);
    p.drawText(QRectF(0, box.top(), advance, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

void drawBarcode(QPainter& p, const BarcodeItem& item, int value, const QColor& ink)
{
    const std::vector<bool> bars = ticketbarcode::modules(item.symbology, value);
    if (bars.empty())
        return;
    const QRectF box(item.box);
    const int n = static_cast<int>(bars.size());
    // Whole pixels per module where they fit, centred; thinner otherwise.
    const qreal module = item.box.width() >= n ? qreal(item.box.width() / n) : box.width() / n;
    const qreal left = box.left() + (box.width() - module * n) / 2;
    p.save();
    p.setClipRect(box);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int i = 0; i < n;) {
        if (!bars[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && bars[static_cast<size_t>(i + run)])
            ++run;
        p.drawRect(QRectF(left + module * i, box.top(), module * run, box.height()));
        i += run;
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
    item(l.date, f.date);
    item(l.time, f.time);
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
