/*
 * Passes each caption, font and position change on to the QLabel behind a 1-based index, with
 * label() checking the range for every setter.
 */
#include "panel/TicketLabelWidgets.h"

#include "core/Errors.h"

#include <QLabel>

QLabel* TicketLabelWidgets::label(int index) const
{
    if (index < 1 || index > panel::kFareCells)
        throw AppError(err::IndexOutOfRange);
    return m_labels[static_cast<size_t>(index - 1)];
}

void TicketLabelWidgets::setFontName(int index, const QString& name)
{
    QLabel* l = label(index);
    // The label's other font attributes survive because its current font is copied and only the
    // family is changed.
    QFont f = l->font();
    f.setFamily(name);
    l->setFont(f);
}

void TicketLabelWidgets::setFontSize(int index, int points)
{
    QLabel* l = label(index);
    QFont f = l->font();
    f.setPointSize(points);
    l->setFont(f);
}

void TicketLabelWidgets::setTop(int index, int top)
{
    QLabel* l = label(index);
    l->move(l->x(), top);
}

void TicketLabelWidgets::setCaption(int index, const QString& text)
{
    label(index)->setText(text);
}
