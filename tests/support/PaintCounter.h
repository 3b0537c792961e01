// Counts the paint events of the widgets it is installed on.
#pragma once

#include <QEvent>
#include <QObject>

struct PaintCounter : QObject
{
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};
