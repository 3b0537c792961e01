/*
 * Changes the font, position and text of labels numbered from 1; the setters get their QLabel from
 * label(), which throws on an index out of range.
 */
#include "panel/SeiriLabelWidgets.h"

#include "core/Errors.h"

#include <QLabel>

QLabel* SeiriLabelWidgets::label(int index) const
{
    if (index < 1 || index > panel::kFareCells)
        throw AppError(err::IndexOutOfRange);
    return m_labels[static_cast<size_t>(index - 1)];
}

void SeiriLabelWidgets::setFontName(int index, const QString& name)
{
    QLabel* l = label(index);
    // Changed in a copy and set back, so the other font attributes stay.
    QFont f = l->font();
    f.setFamily(name);
    l->setFont(f);
}

void SeiriLabelWidgets::setFontSize(int index, int points)
{
    QLabel* l = label(index);
    QFont f = l->font();
    f.setPointSize(points);
    l->setFont(f);
}

void SeiriLabelWidgets::setTop(int index, int top)
{
    QLabel* l = label(index);
    l->move(l->x(), top);
}

void SeiriLabelWidgets::setCaption(int index, const QString& text)
{
    label(index)->setText(text);
}
