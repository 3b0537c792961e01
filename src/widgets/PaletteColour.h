// One colour of a widget's palette, set the way every painted control here
// sets it: through the palette, so that a disabled state still greys it.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

inline void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}
