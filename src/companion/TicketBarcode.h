// The barcodes of a ticket, encoded by libzint: a number as NW-7 (Codabar,
// start and stop A) or ITF (Interleaved 2 of 5), written with at least four
// digits, an even count for ITF. The modules come back as a row of bars and
// spaces for whoever draws them.
#pragma once

#include "companion/TicketPlugin.h"

#include <QByteArray>
#include <vector>

namespace ticketbarcode {

// The characters encoded for value: "0003" (ITF), "A0003A" (NW-7). Empty for
// a negative value, which no ticket barcode carries.
QByteArray dataFor(ticketplugin::Symbology symbology, int value);

// The symbol's modules from left to right, true = bar, without quiet zones;
// empty when value cannot be encoded.
std::vector<bool> modules(ticketplugin::Symbology symbology, int value);

} // namespace ticketbarcode
