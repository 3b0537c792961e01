#include "views/PanelPicture.h"

#include "core/Constants.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace panelpicture {

namespace {
constexpr int kColumnLefts[6] = {124, 206, 288, 370, 452, 534};
constexpr int kRowTops[4] = {40, 91, 142, 194};
constexpr int kLabelLefts[6] = {135, 217, 299, 381, 463, 545};
constexpr int kLabelTops[4] = {18, 69, 120, 172};
constexpr int kCellWidth = 76;
constexpr int kCellHeight = 29;

QFont gothic(int pixels, bool bold = false)
{
    QFont f(screenface::gothic());
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A box of whole logical pixels: a one-pixel frame around a filled inside.
// Filled rather than stroked, so that at any device pixel ratio it covers
// exactly the device pixels of those logical pixels (a stroked one-pixel
// outline lands half a pixel off at twice the ratio).
void frameBox(QPainter& p, const QRect& box, const QColor& frame, const QColor& inside)
{
    p.fillRect(box, frame);
    p.fillRect(box.adjusted(1, 1, -1, -1), inside);
}

// Unlit seven segments of a four-digit window, as the real face shows them
// when the cells are off.
void drawUnlitDigits(QPainter& p, const QRect& window)
{
    const int cell = window.width() / 4;
    const QColor unlit(58, 58, 58);
    const auto segment = [&](int x, int y, int w, int h) { p.fillRect(x, y, w, h, unlit); };
    for (int d = 0; d < 4; ++d) {
        const int x = window.left() + d * cell + 4;
        const int w = cell - 8;
        const int top = window.top() + 3;
        const int h = window.height() - 6;
        const int t = 2;
        const int mid = top + h / 2;
        segment(x + t, top, w - 2 * t, t);         // a
        segment(x + w - t, top + t, t, h / 2 - t); // b
        segment(x + w - t, mid + 1, t, h / 2 - t); // c
        segment(x + t, top + h - t, w - 2 * t, t); // d
        segment(x, mid + 1, t, h / 2 - t);         // e
        segment(x, top + t, t, h / 2 - t);         // f
        segment(x + t, mid - t / 2, w - 2 * t, t); // g
    }
}
} // namespace

QPoint cellOrigin(int k)
{
    return {kColumnLefts[(k - 1) % 6], kRowTops[(k - 1) / 6]};
}

QPoint labelOrigin(int k)
{
    return {kLabelLefts[(k - 1) % 6], kLabelTops[(k - 1) / 6]};
}

QImage builtIn(qreal dpr)
{
    if (!(dpr >= 1.0) || dpr > 8.0)
        dpr = 1.0;
    QImage img(qCeil(kWidth * dpr), qCeil(kHeight * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(200, 200, 196));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Bezel: a lighter rim with a soft inner edge, then the black face.
    QPainterPath bezel;
    bezel.addRoundedRect(QRectF(1.5, 1.5, kWidth - 3, kHeight - 3), 10, 10);
    p.setPen(QPen(QColor(150, 150, 146), 2));
    p.setBrush(QColor(212, 212, 208));
    p.drawPath(bezel);
    QPainterPath face;
    face.addRoundedRect(QRectF(8, 6, kWidth - 16, kHeight - 12), 6, 6);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(8, 8, 8));
    p.drawPath(face);
    p.setRenderHint(QPainter::Antialiasing, false);

    // 次は over the slot of the stop-name strip.
    p.setPen(QColor(235, 235, 235));
    p.setFont(gothic(12, true));
    p.drawText(QRect(20, 6, 60, 16), Qt::AlignCenter, QStringLiteral("次は"));
    frameBox(p, QRect(31, 21, 41, 197), QColor(100, 100, 100), QColor(128, 128, 128));

    // Caption column: 整理券 beside the ticket strips, 運賃 beside the digit windows.
    p.setPen(QColor(235, 235, 235));
    p.setFont(gothic(11, true));
    p.drawText(QRect(76, 18, 44, 20), Qt::AlignCenter, QStringLiteral("整理券"));
    p.setFont(gothic(15, true));
    p.drawText(QRect(76, 40, 44, 29), Qt::AlignCenter, QStringLiteral("運賃"));
    p.setPen(QColor(170, 170, 170)); // also the note's colour
    p.fillRect(80, 39, 37, 1, QColor(170, 170, 170));
    p.setFont(gothic(9));
    p.drawText(QRect(76, 150, 44, 70), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("小児\n半額\n(10円\n未満\n切上げ)"));

    // The 6 x 4 boxes: a dark ticket-number strip above a digit window.
    for (int k = 1; k <= panel::kFareCells; ++k) {
        const QPoint c = cellOrigin(k);
        const QPoint l = labelOrigin(k);
        const QRect box(c.x() - 3, l.y() - 2, kCellWidth + 6, c.y() - l.y() + kCellHeight + 4);
        frameBox(p, box, QColor(70, 70, 70), QColor(26, 26, 30));
        p.fillRect(QRect(c.x() - 1, l.y(), kCellWidth + 2, c.y() - l.y() - 1), QColor(44, 44, 52));
        const QRect window(c.x(), c.y(), kCellWidth, kCellHeight);
        p.fillRect(window, QColor(16, 16, 16));
        drawUnlitDigits(p, window);
    }
    return img;
}

QImage windowIcon()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 146), 1.5));
    p.setBrush(QColor(16, 16, 16));
    p.drawRoundedRect(QRectF(1, 4, 30, 24), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 210, 114));
    // "1" and "0" in amber segments.
    p.drawRect(QRectF(9, 9, 2.5, 6));
    p.drawRect(QRectF(9, 17, 2.5, 6));
    p.drawRect(QRectF(16, 8, 7, 2.5));
    p.drawRect(QRectF(16, 21.5, 7, 2.5));
    p.drawRect(QRectF(14, 10, 2.5, 12));
    p.drawRect(QRectF(22.5, 10, 2.5, 12));
    return img;
}

} // namespace panelpicture
