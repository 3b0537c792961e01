// Fuzz target for the .4SP reader: any bytes parse without crashing, and a
// file that is taken keeps every promise the host relies on when it draws.
#include "companion/TicketBarcode.h"
#include "companion/TicketDate.h"
#include "companion/TicketPlugin.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A failed check calls abort(), which the fuzzer records as a crash together with the input that
// caused it. Unlike assert, it also works in builds that define NDEBUG.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "taken plug-in breaks: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ticketplugin;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ParseResult r = parse(bytes);
    // A refusal ends here: everything below reads the plug-in, and a refused file has none. All it
    // must carry is a reason.
    if (!r.plugin) {
        check(!r.error.what.isEmpty(), "a refusal without a reason");
        return 0;
    }
    const TicketPlugin& p = *r.plugin;
    const PlgInfoRecord info = p.plgInfo();
    check(info[1] >= kMinSide && info[1] <= kMaxWidth, "width");
    check(info[2] >= kMinSide && info[2] <= kMaxHeight, "height");
    for (int flag = 3; flag <= 7; ++flag)
        check(info[flag] == 0 || info[flag] == 1, "a capability flag");
    check(info[13] == p.companies.size() && p.companies.size() <= kMaxCompanies, "companies");
    // The count in info[8] is compared only when info[7] is 1; with 0 it may hold another number.
    check(!info[7] || info[8] == static_cast<int>(p.layout.barcodes.size()), "barcode count");
    check(p.layout.ticket.has_value(), "the ticket number");

    const QRect ticket(0, 0, info[1], info[2]);
    // Boxes may touch the ticket's edge but not cross it: on a ticket 400 wide, a box at x 0 with
    // width 400 passes and the same box at x 1 fails.
    const auto inside = [&](const QRect& box) { return !box.isEmpty() && ticket.contains(box); };
    for (const auto* item : {&p.layout.stop, &p.layout.date, &p.layout.time, &p.layout.route,
                             &p.layout.ticket, &p.layout.row, &p.layout.company}) {
        // An item may be absent, except the ticket number, which was required above.
        if (*item) {
            check(inside((*item)->box), "an item's box");
            check((*item)->pixelSize >= kMinTextPx && (*item)->pixelSize <= kMaxTextPx, "size");
        }
    }
    for (const TextItem& t : p.layout.texts)
        check(inside(t.box) && !t.pattern.isEmpty(), "a text");
    for (const BoxItem& b : p.layout.boxes)
        check(inside(b.box) && b.line >= 1 && b.line <= 8, "a box");
    for (const BarcodeItem& b : p.layout.barcodes) {
        check(inside(b.box), "a barcode's box");
        // The box holds the symbol at one pixel a narrow bar, quiet zones included.
        check(b.box.width() >= ticketbarcode::minimumBoxWidth(b.symbology, b.digits),
              "a barcode's width");
        // This reaches the width rule by a second way: the bar width computed from the symbol's
        // own elements must come to at least one pixel.
        check(ticketbarcode::narrowFor(ticketbarcode::elements(b.symbology, 0, b.digits),
                                       b.box.width()) >= 1,
              "a barcode that fits");
        // Each text is held against each barcode. Boxes that only share an edge do not intersect,
        // so a text may start right where a quiet zone ends.
        for (const TextItem& t : p.layout.texts)
            check(!t.box.intersects(b.box), "a text in a quiet zone");
    }
    for (const ParseError& w : r.warnings)
        check(w.line > 0 && !w.what.isEmpty(), "a warning without its line");
    // Patterns format without trouble whatever the date text is.
    for (const auto* item : {&p.layout.date, &p.layout.time}) {
        // The results are dropped, since only a crash would count. The second call passes an empty
        // text, a date in another order and a time that is none.
        if (*item) {
            (void)ticketdate::format((*item)->pattern, QStringLiteral("12-20-2026"),
                                     QStringLiteral("12-20-2026"), QStringLiteral("14:05:09"));
            (void)ticketdate::format((*item)->pattern, QString(), QStringLiteral("2019/05/01"),
                                     QStringLiteral("x"));
        }
    }
    return 0;
}
