// The ticket preview that DispData draws at every stop. Implemented by the
// ticket preview of the operation panel (panel/TicketPreviewPane), which
// draws into its own picture with the company chosen in its own list.
#pragma once

#include <QString>
#include <cstdint>

// The arguments of one ticket-preview drawing, in the plug-in's order.
struct TicketDraw
{
    QString plgPath;   // SeiriPlgPath
    QString stopName;  // StopName of the row shown
    QString date;      // the ticket date text
    QString time;      // "hh:mm:ss", 24-hour
    int32_t route = 0; // numeric value of RouteNo
    int16_t ticketNumber = 0;
    int16_t row = 0;
};

class TicketPreview
{
public:
    virtual ~TicketPreview() = default;
    // picSeirikenPrev cleared to white.
    virtual void clearPreview() = 0;
    // Draws the ticket through the plug-in, with the company chosen in the
    // panel's company list, and refreshes the preview.
    virtual void drawPreview(const TicketDraw& draw) = 0;
};
