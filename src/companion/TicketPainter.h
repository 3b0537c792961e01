// Draws a ticket of a .4SP plug-in with QPainter: the paper, the boxes and
// fixed texts, each item the plug-in lays out with the values of one stop
// (dates and times formatted by their patterns), and the barcodes in whole
// pixels with their quiet zones. Every text stays in its box: one wider than
// the box is condensed to fit, as a ticket printer does, and a size taller
// than the box is drawn smaller.
#pragma once

#include "companion/TicketPlugin.h"

#include <QString>
#include <cstdint>

class QPainter;

// The values of one stop, as VO4_DrawSeiriken receives them.
struct TicketFields
{
    QString stopName;
    QString date;
    QString time;
    int32_t route = 0;
    int16_t ticketNumber = 0;
    int16_t row = 0;
    int16_t corpIndex = -1; // -1 or beyond the list: no company name
};

// The face names the two font choices use.
QString ticketFontFamily(bool mincho);

void paintTicket(QPainter& painter, const ticketplugin::TicketPlugin& plugin,
                 const TicketFields& fields);
