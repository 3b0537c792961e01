// Draws a ticket of a .4SP plug-in with QPainter: the paper, the boxes and
// fixed texts, each item the plug-in lays out with the values of one stop,
// and the barcodes' bars from libzint's modules. Item texts that are wider
// than their box are condensed to fit, as a ticket printer does.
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
