#include "companion/TicketBarcode.h"

#include <zint.h>

#include <memory>

namespace ticketbarcode {

using ticketplugin::Symbology;

QByteArray dataFor(Symbology symbology, int value, int digits)
{
    if (value < 0)
        return {};
    QByteArray text = QByteArray::number(value).rightJustified(digits, '0');
    if (symbology == Symbology::Itf)
        return text.size() % 2 ? '0' + text : text;
    return 'A' + text + 'A';
}

std::vector<Element> elements(Symbology symbology, int value, int digits)
{
    const QByteArray data = dataFor(symbology, value, digits);
    if (data.isEmpty())
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology == Symbology::Nw7 ? BARCODE_CODABAR : BARCODE_C25INTER;
    symbol->option_2 = 0; // no check digit
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1 || symbol->width > 144 * 8)
        return {};
    // libzint draws a wide element 3 modules (ITF) or 2 (NW-7) wide; every
    // run of modules is one element, and any run longer than one is wide.
    std::vector<Element> out;
    const auto module = [&](int x) { return (symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1; };
    for (int x = 0; x < symbol->width;) {
        const bool bar = module(x);
        int run = 1;
        while (x + run < symbol->width && module(x + run) == bar)
            ++run;
        out.push_back({bar, run > 1});
        x += run;
    }
    // The symbol ends with its last bar; the quiet zone is the drawing's.
    while (!out.empty() && !out.back().bar)
        out.pop_back();
    return out;
}

int widthWithQuietZones(const std::vector<Element>& symbol, int narrow)
{
    int width = 2 * kQuietNarrows * narrow;
    for (const Element& e : symbol)
        width += e.wide ? wideFor(narrow) : narrow;
    return width;
}

int narrowFor(const std::vector<Element>& symbol, int boxWidth)
{
    if (symbol.empty() || widthWithQuietZones(symbol, 1) > boxWidth)
        return 0;
    int narrow = 1;
    while (widthWithQuietZones(symbol, narrow + 1) <= boxWidth)
        ++narrow;
    return narrow;
}

int minimumBoxWidth(Symbology symbology, int digits)
{
    // Every digit string of one length takes the same width in both symbologies.
    return widthWithQuietZones(elements(symbology, 0, digits), 1);
}

} // namespace ticketbarcode
