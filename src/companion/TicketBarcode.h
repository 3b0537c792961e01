// The barcodes of a ticket: a number as NW-7 (Codabar, start and stop A) or
// ITF (Interleaved 2 of 5), zero-padded to the digits the plug-in states.
// libzint encodes the characters; the symbol comes back as its bars and
// spaces, each narrow or wide, so that it can be drawn in whole pixels at a
// wide-to-narrow ratio of 2.5 to 3 with its quiet zones, as scanners read it.
#pragma once

#include "companion/TicketPlugin.h"

#include <QByteArray>
#include <vector>

namespace ticketbarcode {

// Clear space each side of a symbol, in narrow widths.
inline constexpr int kQuietNarrows = 10;

struct Element
{
    bool bar = false;
    bool wide = false;
    bool operator==(const Element&) const = default;
};

// The characters encoded for value: "000003" (ITF, 6 digits), "A0003A" (NW-7,
// 4 digits). A longer value keeps its digits (ITF pads to an even count).
// Empty for a negative value, which no ticket barcode carries.
QByteArray dataFor(ticketplugin::Symbology symbology, int value, int digits);

// The symbol's elements from left to right, without quiet zones; empty when
// value cannot be encoded.
std::vector<Element> elements(ticketplugin::Symbology symbology, int value, int digits);

// A wide element's width for a narrow one of narrow pixels: 3 at 1, 5 at 2, 8 at 3...
constexpr int wideFor(int narrow)
{
    return (5 * narrow + 1) / 2;
}

// Pixels the symbol takes at narrow pixels a narrow element, quiet zones included.
int widthWithQuietZones(const std::vector<Element>& symbol, int narrow);

// The largest narrow width at which the symbol and its quiet zones fit
// boxWidth; 0 when not even one pixel does.
int narrowFor(const std::vector<Element>& symbol, int boxWidth);

// The narrowest box that holds a symbol of digits digits with its quiet zones.
int minimumBoxWidth(ticketplugin::Symbology symbology, int digits);

} // namespace ticketbarcode
