/*
 * Derives a Tab chain from where the controls stand: the window's Tab-focusable widgets are
 * gathered with their rectangles, sorted by column, top and left, then linked pairwise in that
 * order.
 */
#include "views/TabOrder.h"

#include <QWidget>
#include <algorithm>
#include <numeric>
#include <tuple>

namespace taborder {

QList<int> columnOrder(const QList<QRect>& places, const QList<int>& columnStarts)
{
    // A column is the number of starts at or left of the rectangle's left edge, so columnStarts
    // must ascend. With {135, 230}, left 134 gives 0 and left 230 gives 2.
    const auto column = [&](const QRect& r) {
        return static_cast<int>(std::upper_bound(columnStarts.begin(), columnStarts.end(), r.left()) -
                                columnStarts.begin());
    };
    QList<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QRect& ra = places[a];
        const QRect& rb = places[b];
        return std::tuple(column(ra), ra.top(), ra.left()) <
               std::tuple(column(rb), rb.top(), rb.left());
    });
    return order;
}

void orderByColumns(QWidget& window, const QList<int>& columnStarts)
{
    QList<QWidget*> controls;
    QList<QRect> places;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        controls.append(w);
        // Nested controls are mapped to window coordinates, since their own positions are relative
        // to their parents.
        places.append(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
    }
    const QList<int> order = columnOrder(places, columnStarts);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(controls[order[i - 1]], controls[order[i]]);
}

} // namespace taborder
