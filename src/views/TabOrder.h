// The Tab order of a panel that reads in columns: down the first column, then
// the next, each from top to bottom and, on one line, from left to right.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace taborder {

// The order of places (rectangles in the window), given where each column
// after the first starts; indexes into places.
QList<int> columnOrder(const QList<QRect>& places, const QList<int>& columnStarts);

// Sets the Tab order of every control of window that takes focus by Tab, by
// columnOrder on their places. Controls out of view (a hidden frame's) keep
// their place in the chain; Tab passes them by while they are hidden.
void orderByColumns(QWidget& window, const QList<int>& columnStarts);

} // namespace taborder
