// The ticket plug-in file (.4SP): a small Shift-JIS text file describing one
// ticket design. Its first line names the format and its version ("4SP 1");
// then come sections of "key = value" lines: [info] with what the ticket
// prints, [companies] with one company name a line, [remarks] with free text,
// and [layout] with where each item stands. A section this version does not
// know, a missing required key or a value out of range refuses the file; an
// unknown key is ignored with a warning for the checker to show. The README
// describes the format with a complete example.
//
// The reader works on bytes in memory so that it can be tested and fuzzed.
#pragma once

#include "companion/Companion.h"

#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ticketplugin {

inline constexpr int kVersion = 1;                // the version this reader knows
inline constexpr qsizetype kMaxFileBytes = 65536; // a longer file is no plug-in
inline constexpr int kMinSide = 16, kMaxWidth = 480, kMaxHeight = 320;
inline constexpr int kMaxCompanies = 32;
inline constexpr int kMaxCompanyChars = 40;
inline constexpr int kMaxBarcodes = 4;
inline constexpr int kMaxStatics = 32; // text and box lines each
inline constexpr int kMinTextPx = 6, kMaxTextPx = 200;
inline constexpr int kMaxRouteMax = 99999;
inline constexpr int kMaxStop = 301;
inline constexpr int kMaxBarcodeDigits = 10;
inline constexpr int kItfDigits = 6; // ordinary scanners read ITF from six digits
inline constexpr int kNw7Digits = 4;

enum class Align
{
    Left,
    Center,
    Right
};

enum class Symbology
{
    Nw7, // NW-7 (Codabar), start and stop character A
    Itf  // Interleaved 2 of 5
};

// What a barcode encodes.
enum class BarcodeData
{
    Ticket, // the ticket number
    Row,    // the stop row
    Route   // the route number
};

// One line of text in a box: the item's value put into its pattern (see fill).
struct TextItem
{
    int lineNo = 0; // where the file lays it out
    QRect box;
    int pixelSize = 12;
    int weight = 400; // 100..900, 400 normal, 700 bold
    Align align = Align::Left;
    QString pattern = QStringLiteral("%"); // fixed text for a static item
};

struct BoxItem
{
    int lineNo = 0;
    QRect box;
    int line = 1; // outline width in pixels
};

// The box holds the symbol and its quiet zones; nothing else is drawn into it.
struct BarcodeItem
{
    int lineNo = 0;
    QRect box;
    Symbology symbology = Symbology::Itf;
    BarcodeData data = BarcodeData::Ticket;
    int digits = kItfDigits; // the value is zero-padded to this many
};

// What [info] says the ticket prints.
struct Capabilities
{
    int width = 0, height = 0;
    bool date = false, time = false, route = false, stop = false, barcode = false;
    int barcodeCount = 0;
    int routeMax = 0;
    int barcodeRoute = 0; // 1 = serial numbers, 0 = route number and direction flag
    int stopFrom = 0, stopTo = 0;
};

struct Layout
{
    bool mincho = false;       // font = mincho, else gothic
    uint32_t paper = 0xFFFFFF; // 0xRRGGBB
    uint32_t ink = 0x000000;
    std::vector<BoxItem> boxes;
    std::vector<TextItem> texts; // fixed texts, pattern holds the text
    std::optional<TextItem> stop, date, time, route, ticket, row, company;
    std::vector<BarcodeItem> barcodes;
};

struct TicketPlugin
{
    int version = kVersion;
    Capabilities info;
    QStringList companies;
    QString remarks; // lines joined with "\n"
    Layout layout;

    // The record VO4_GetPlgInfo fills; InfoHead holds the format version.
    PlgInfoRecord plgInfo() const;
};

struct ParseError
{
    int line = 0; // 1-based; 0 when the file as a whole is wrong
    QString what;
};

// "line 12: reason", or the reason alone for the file as a whole.
QString describe(const ParseError& error);

struct ParseResult
{
    std::optional<TicketPlugin> plugin; // set exactly when the file is a plug-in
    ParseError error;
    // What a plug-in is taken with but its writer should hear: unknown keys,
    // texts drawn smaller than their size, items laid over one another.
    std::vector<ParseError> warnings;
};

ParseResult parse(QByteArrayView bytes);

// The file's bytes, or nullopt when it is missing, no regular file, unreadable
// or longer than kMaxFileBytes. A pipe or device in its place is not waited on.
std::optional<QByteArray> readFile(const QString& path);

// readFile, then parse; a file that cannot be read is refused at line 0 with why.
ParseResult loadChecked(const QString& path);

// loadChecked without the reasons; nullopt for anything that is not a plug-in.
std::optional<TicketPlugin> load(const QString& path);

// pattern with "%%" written as "%" and every other "%" as value.
QString fill(const QString& pattern, const QString& value);

} // namespace ticketplugin
