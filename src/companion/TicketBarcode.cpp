#include "companion/TicketBarcode.h"

#include <zint.h>

#include <memory>

namespace ticketbarcode {

QByteArray dataFor(ticketplugin::Symbology symbology, int value)
{
    if (value < 0)
        return {};
    QByteArray digits = QByteArray::number(value);
    const qsizetype width = symbology == ticketplugin::Symbology::Itf && digits.size() > 4
                                ? digits.size() + digits.size() % 2
                                : 4;
    digits = digits.rightJustified(width, '0');
    if (symbology == ticketplugin::Symbology::Nw7)
        return 'A' + digits + 'A';
    return digits;
}

std::vector<bool> modules(ticketplugin::Symbology symbology, int value)
{
    const QByteArray data = dataFor(symbology, value);
    if (data.isEmpty())
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology =
        symbology == ticketplugin::Symbology::Nw7 ? BARCODE_CODABAR : BARCODE_C25INTER;
    symbol->option_2 = 0; // no check digit
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1 || symbol->width > 144 * 8)
        return {};
    std::vector<bool> row(static_cast<size_t>(symbol->width));
    for (int x = 0; x < symbol->width; ++x)
        row[static_cast<size_t>(x)] = (symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    // The symbol ends with its last bar; the quiet zone is the drawing's.
    while (!row.empty() && !row.back())
        row.pop_back();
    return row;
}

} // namespace ticketbarcode
