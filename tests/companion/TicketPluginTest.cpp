// The .4SP reader: a table of plug-in texts it takes and refuses, the record
// it reports, the sample plug-ins, the file reader's limits and the barcodes.
#include "companion/TicketPlugin.h"
#include "companion/TicketBarcode.h"
#include "text/Sjis.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

using namespace ticketplugin;

namespace {

// A plug-in text built from parts, so that each case changes only what it shows.
struct Text
{
    // An edit may append a line break and more lines here to put text before [info]; each one
    // moves all later lines down by one.
    QString header = QStringLiteral("4SP 1");
    std::map<QString, QString> info{{"width", "100"}, {"height", "50"}, {"date", "0"},
                                    {"time", "0"},    {"route", "0"},   {"stop", "0"},
                                    {"barcode", "0"}};
    QStringList layout{QStringLiteral("ticket = 0, 0, 100, 50, 40, bold, center")};
    // Written after all layout lines, so a case can open further sections here, or open [info] a
    // second time.
    QStringList more; // lines after [layout]
    QString eol = QStringLiteral("\n");
    bool empty = false; // no bytes at all

    // Joins the parts in a fixed order and ends the last line as well. Everything goes through
    // Shift-JIS, the encoding the reader expects.
    QByteArray bytes() const
    {
        if (empty)
            return {};
        QStringList lines{header, QStringLiteral("[info]")};
        for (const auto& [key, value] : info)
            lines << key + QStringLiteral(" = ") + value;
        lines << QStringLiteral("[layout]") << layout << more;
        return sjis::fromUnicode(lines.join(eol) + eol);
    }
};

// Must stay equal to the default layout line in Text, since withBarcode compares against it to see
// whether a case has already moved the ticket.
const QString kBaseTicket = QStringLiteral("ticket = 0, 0, 100, 50, 40, bold, center");

// Every text item the barcode-free base can print, with [info] saying so.
void printsEverything(Text& t)
{
    // The flags and the layout have to agree, because the reader refuses an item that only one of
    // them names.
    for (const char* key : {"date", "time", "route", "stop"})
        t.info[QLatin1String(key)] = QStringLiteral("1");
    // Moved to the lower right, so that the four boxes of 50 by 10 fill the top 20 pixels without
    // an overlap, which would bring a warning.
    t.layout[0] = QStringLiteral("ticket = 60, 20, 40, 10, 8, bold, center");
    t.layout << QStringLiteral("date = 0, 0, 50, 10, 8, normal")
             << QStringLiteral("time = 50, 0, 50, 10, 8, normal")
             << QStringLiteral("route = 0, 10, 50, 10, 8, normal")
             << QStringLiteral("stop = 50, 10, 50, 10, 8, normal");
}

void withBarcode(Text& t)
{
    t.info["barcode"] = "1";
    t.info["barcode_count"] = "1";
    t.info["barcode_route"] = "0";
    t.info["route_max"] = "500";
    t.info["stop_from"] = "2";
    t.info["stop_to"] = "40";
    // The full-height ticket would lie over the barcode, so it is cut to 30 pixels. A ticket
    // placed by printsEverything already ends at 30 and is left alone.
    if (t.layout[0] == kBaseTicket)
        t.layout[0] = QStringLiteral("ticket = 0, 0, 100, 30, 24, bold, center");
    // No digit count is given, so the reader uses its own, six for itf. That symbol needs 83 of
    // the 100 pixels.
    t.layout << QStringLiteral("barcode = 0, 30, 100, 20, itf");
}

void withTwoBarcodes(Text& t)
{
    withBarcode(t);
    t.info["barcode_count"] = "2";
    // The second barcode reaches from 55 to 75, below the base height of 50, so the ticket has to
    // grow.
    t.info["height"] = "80";
    t.layout << QStringLiteral("barcode = 0, 55, 100, 20, nw7, route");
}

struct Case
{
    // Doubles as the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Changes a fresh Text, so no case sees what another one did.
    std::function<void(Text&)> edit;
    // Refusals: a part of the reason, and the line (-1: not checked).
    const char* refusal = nullptr;
    // 0 stands for a reason that belongs to the whole file, such as a missing key. With -1 the
    // test still asks for some line above 0.
    int line = -1;
    // A plug-in taken with a warning: a part of it, and its line.
    const char* warning = nullptr;
    int warningLine = -1;
};

// A row without a refusal must be taken. If it names no warning either, it must be taken with no
// warnings at all.
const Case kCases[] = {
    {"minimal", [](Text&) {}},
    {"crlf_lines", [](Text& t) { t.eol = QStringLiteral("\r\n"); }},
    {"comments_blank_lines_and_spacing",
     [](Text& t) {
         // Comment lines, a blank line, and tabs and spaces around key and value must neither
         // refuse the file nor warn.
         t.layout << QStringLiteral("; a comment") << QStringLiteral("# another") << QString()
                  << QStringLiteral("\tfont\t=\tmincho  ");
     }},
    {"keys_and_sections_ignore_case",
     [](Text& t) {
         t.layout = QStringList{QStringLiteral("TICKET = 0, 0, 100, 50, 40, BOLD, Center")};
         t.header = QStringLiteral("4sp 1");
     }},
    {"unknown_key_is_ignored_with_a_warning",
     [](Text& t) { t.layout << QStringLiteral("hologram = yes"); }, nullptr, -1,
     "unknown key 'hologram' in [layout] is ignored", 12},
    {"misspelt_info_key_names_the_key_meant", [](Text& t) { t.info["stop_form"] = "3"; }, nullptr,
     -1, "(did you mean stop_from?)", 8},
    {"misspelt_layout_key_names_the_key_meant",
     [](Text& t) { t.layout << QStringLiteral("fnot = mincho"); }, nullptr, -1,
     "'fnot' in [layout] is ignored (did you mean font?)", 12},
    {"unknown_keys_may_repeat",
     [](Text& t) {
         t.layout << QStringLiteral("hologram = yes") << QStringLiteral("hologram = no");
         t.more << QStringLiteral("[info]") << QStringLiteral("colour_depth = 24")
                << QStringLiteral("colour_depth = 8");
     },
     nullptr, -1, "hologram", 12},
    {"size_taller_than_its_box_is_drawn_smaller",
     [](Text& t) { t.layout[0] = QStringLiteral("ticket = 0, 0, 100, 50, 60, bold"); }, nullptr, -1,
     "ticket: size 60 is taller than its box (50 pixels)", 11},
    {"texts_laid_over_each_other",
     [](Text& t) { t.layout << QStringLiteral("text = 90, 40, 10, 10, 8, normal, left, 印"); },
     nullptr, -1, "text: its box overlaps the ticket on line 11", 12},
    {"frame_around_a_barcode_leaves_it_clear",
     [](Text& t) {
         // The frame's one-pixel lines run at y 28 and 49 and at x 0 and 99. The barcode takes y
         // 30 to 46 and x 2 to 97, so nothing touches it although it lies inside the frame.
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 2, 30, 96, 17, itf");
         t.layout << QStringLiteral("box = 0, 28, 100, 22, 1");
     }},
    {"two_barcodes_of_both_symbologies_with_stated_digits",
     [](Text& t) {
         // Three digits are fine for nw7, which doesn't pair its digits. It needs 12 * 3 + 47 = 83
         // pixels of the 100.
         withTwoBarcodes(t);
         t.layout.back() = QStringLiteral("barcode = 0, 55, 100, 20, nw7, route, 3");
     }},
    {"unknown_section", [](Text& t) { t.more << QStringLiteral("[注意]") << QStringLiteral("a"); },
     "[注意] is no section of this format", 12},
    {"key_before_the_first_section", [](Text& t) { t.header += QStringLiteral("\nwidth = 3"); },
     "stands before the first section", 2},
    {"itf_box_narrower_than_symbol_and_quiet_zones",
     [](Text& t) {
         // One pixel short: six digits need 9 * 6 + 29 = 83.
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 82, 20, itf");
     },
     "the box is 82 pixels wide, but itf with 6 digits and its quiet zones needs at least 83"},
    {"nw7_box_narrower_than_symbol_and_quiet_zones",
     [](Text& t) {
         // One pixel short here too: four digits need 12 * 4 + 47 = 95.
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 94, 20, nw7");
     },
     "nw7 with 4 digits and its quiet zones needs at least 95"},
    {"itf_with_an_odd_digit_count",
     [](Text& t) {
         // An itf symbol codes its digits in pairs, so a stated odd count can't be met.
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 100, 20, itf, ticket, 5");
     },
     "itf takes an even number of digits, not 5"},
    {"barcode_digits_out_of_range",
     [](Text& t) {
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 100, 20, nw7, ticket, 11");
     },
     "digits: 11 is outside 1..10"},
    {"frame_line_in_a_barcodes_quiet_zone",
     [](Text& t) {
         withBarcode(t);
         t.layout << QStringLiteral("box = 0, 0, 100, 50, 1");
     },
     "the box on line 18 reaches into it", 17},
    {"text_in_a_barcodes_quiet_zone",
     [](Text& t) {
         // The text covers x 0 to 7 and y 45 to 49, a corner of the barcode's box. Between two
         // texts an overlap is just a warning; at a barcode it refuses the file.
         withBarcode(t);
         t.layout << QStringLiteral("text = 0, 45, 8, 5, 6, normal, left, x");
     },
     "the text on line 18 reaches into it", 17},
    {"barcodes_over_each_other",
     [](Text& t) {
         // Moved up from 55 to 40, the second barcode covers the lower half of the first, which
         // reaches from 30 to 50.
         withTwoBarcodes(t);
         t.layout.back() = QStringLiteral("barcode = 0, 40, 100, 20, nw7");
     },
     "the barcode on line 18 reaches into it", 17},
    {"layout_before_info",
     [](Text& t) {
         // Opens [layout] before the ticket's size is known and then a second time after [info].
         // Both parts have to be taken as one layout.
         t.header += QStringLiteral("\n[layout]\nrow = 0, 0, 10, 10, 8, normal");
         t.layout[0] = QStringLiteral("ticket = 20, 0, 80, 50, 40, bold");
     }},
    {"every_text_item", printsEverything},
    {"barcode_ticket", withBarcode},
    {"numeric_weight_right_align_and_hash_colour",
     [](Text& t) {
         // A weight may be a number as well as a word, and a colour may start with a hash sign.
         t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50, 40, 600, right"),
                                QStringLiteral("paper = #ffeedd")};
     }},
    {"pattern_keeps_its_commas",
     [](Text& t) {
         // The text is the last field and takes the rest of the line, so the comma inside it
         // doesn't start another field.
         t.layout = QStringList{QStringLiteral("ticket = 0, 10, 100, 40, 30, bold"),
                                QStringLiteral("text = 0, 0, 100, 10, 8, normal, left, 甲, 乙")};
     }},

    {"empty_file", [](Text& t) { t.empty = true; }, "is empty", 0},
    {"first_line_lacks_version", [](Text& t) { t.header = QStringLiteral("4SP"); }, "first line",
     1},
    {"first_line_names_another_format", [](Text& t) { t.header = QStringLiteral("INI 1"); },
     "first line", 1},
    {"later_version", [](Text& t) { t.header = QStringLiteral("4SP 2"); }, "version 2", 1},
    {"missing_width", [](Text& t) { t.info.erase("width"); }, "[info] lacks width", 0},
    {"width_below_range", [](Text& t) { t.info["width"] = "15"; }, "outside 16..480"},
    {"height_above_range", [](Text& t) { t.info["height"] = "321"; }, "outside 16..320"},
    {"flag_two", [](Text& t) { t.info["date"] = "2"; }, "date: 2 is outside 0..1"},
    {"number_with_unit", [](Text& t) { t.info["width"] = "100px"; }, "not a number"},
    {"huge_number", [](Text& t) { t.info["width"] = "99999999999"; }, "not a number"},
    {"barcode_without_its_count",
     [](Text& t) {
         withBarcode(t);
         t.info.erase("barcode_count");
     },
     "[info] lacks barcode_count", 0},
    {"barcode_count_disagrees",
     [](Text& t) {
         withBarcode(t);
         t.info["barcode_count"] = "2";
     },
     "barcode_count = 2 but [layout] has 1"},
    {"barcode_laid_out_but_not_said",
     [](Text& t) { t.layout << QStringLiteral("barcode = 0, 30, 100, 20, nw7"); },
     "[layout] has barcode but [info] says barcode = 0"},
    {"stop_range_backwards",
     [](Text& t) {
         // The range starts at 2, so an end of 1 is the nearest value that runs backwards.
         withBarcode(t);
         t.info["stop_to"] = "1";
     },
     "stop_to 1 is before stop_from 2"},
    {"date_said_but_not_laid_out", [](Text& t) { t.info["date"] = "1"; },
     "date = 1 in [info] but [layout] has no date", 4}, // keys stand in name order
    {"date_laid_out_but_not_said",
     [](Text& t) { t.layout << QStringLiteral("date = 0, 0, 50, 10, 8, normal"); },
     "[layout] has date but [info] says date = 0"},
    {"no_ticket_item", [](Text& t) { t.layout.clear(); }, "[layout] lacks ticket", 0},
    {"item_beyond_the_right_edge",
     [](Text& t) { t.layout = QStringList{QStringLiteral("ticket = 10, 0, 91, 50, 40, bold")}; },
     "width: 91 is outside 1..90"},
    {"item_too_few_fields",
     [](Text& t) { t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50")}; },
     "needs left, top, width, height, size and weight"},
    {"text_without_text",
     [](Text& t) { t.layout << QStringLiteral("text = 0, 0, 10, 10, 8, normal, left, "); },
     "text has no text"},
    {"text_size_too_small",
     [](Text& t) { t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50, 5, bold")}; },
     "size: 5 is outside 6..200"},
    {"unknown_align",
     [](Text& t) {
         // The word is left, center or right; anything else is refused and not replaced by a
         // default.
         t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50, 40, bold, middle")};
     },
     "align: 'middle'"},
    {"unknown_weight",
     [](Text& t) { t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50, 40, heavy")}; },
     "weight: 'heavy' is not a number"},
    {"unknown_symbology",
     [](Text& t) {
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 100, 20, qr");
     },
     "'qr' is not nw7 or itf"},
    {"unknown_barcode_data",
     [](Text& t) {
         withBarcode(t);
         t.layout.back() = QStringLiteral("barcode = 0, 30, 100, 20, nw7, fare");
     },
     "'fare' is not ticket, row or route"},
    {"bad_colour", [](Text& t) { t.layout << QStringLiteral("ink = GG0000"); }, "not a colour"},
    {"unknown_font", [](Text& t) { t.layout << QStringLiteral("font = serif"); }, "font: 'serif'"},
    {"line_without_equals", [](Text& t) { t.layout << QStringLiteral("ticket at the top"); },
     "expected key = value"},
    {"info_key_twice", [](Text& t) { t.more << QStringLiteral("[info]") << "time = 1"; },
     "time is given twice"},
    {"item_twice", [](Text& t) { t.layout << QStringLiteral("ticket = 0, 0, 10, 10, 8, bold"); },
     "ticket is given twice"},
    {"too_many_companies",
     [](Text& t) {
         t.more << QStringLiteral("[companies]");
         // Runs up to and including the limit, so it writes one name more than is allowed. The
         // number in each name keeps them different.
         for (int i = 0; i <= kMaxCompanies; ++i)
             t.more << QStringLiteral("会社%1").arg(i);
     },
     "more than 32 company names"},
    {"company_name_too_long",
     [](Text& t) { t.more << QStringLiteral("[companies]") << QString(41, QChar(u'長')); },
     "longer than 40 characters"},
};

// Shows the row's name in GoogleTest's output; the struct holds a function, whose bytes would tell
// a reader nothing.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PluginTexts : public ::testing::TestWithParam<Case>
{
};

TEST_P(PluginTexts, AreTakenOrRefusedWithTheirReason)
{
    const Case& c = GetParam();
    Text text;
    // The edit works on a new base text, so the order of the rows doesn't matter.
    c.edit(text);
    const ParseResult r = parse(text.bytes());
    if (!c.refusal) {
        EXPECT_TRUE(r.plugin.has_value())
            << "refused on line " << r.error.line << ": " << r.error.what.toStdString();
        if (!c.warning) {
            // Each unexpected warning is a failure of its own, so the output shows all of them and
            // their lines.
            for (const ParseError& w : r.warnings)
                ADD_FAILURE() << "warned on line " << w.line << ": " << w.what.toStdString();
            return;
        }
        // Stops here when there is no warning, because the next lines read the first one.
        ASSERT_FALSE(r.warnings.empty());
        EXPECT_TRUE(r.warnings[0].what.contains(QString::fromUtf8(c.warning)))
            << "warning: " << r.warnings[0].what.toStdString();
        EXPECT_EQ(r.warnings[0].line, c.warningLine);
        return;
    }
    EXPECT_FALSE(r.plugin.has_value());
    // A result holds either a plug-in, perhaps with warnings, or an error alone.
    EXPECT_TRUE(r.warnings.empty()) << "a refused file has no warnings";
    EXPECT_TRUE(r.error.what.contains(QString::fromUtf8(c.refusal)))
        << "reason: " << r.error.what.toStdString();
    // An expected 0 is compared exactly as well; only -1 falls through to the looser check.
    if (c.line >= 0)
        EXPECT_EQ(r.error.line, c.line);
    else
        EXPECT_GT(r.error.line, 0) << "a refused value names its line";
}

INSTANTIATE_TEST_SUITE_P(Table, PluginTexts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TicketPlugin, RefusesBytesThatAreNotShiftJisOrText)
{
    Text text;
    QByteArray bytes = text.bytes();
    // The line break after the byte 0x82 is no valid second byte, so the character is incomplete.
    // The break must still count as the end of a line.
    const QByteArray lone = bytes + "[remarks]\n\x82\n"; // a lead byte without its trail
    // The length is given because the constructor would otherwise stop at the zero byte: 10 bytes
    // for the section line and 5 for the next make 15.
    const QByteArray nul = bytes + QByteArray("[remarks]\nab\0c\n", 15);
    const qsizetype lines = bytes.count('\n');

    ParseResult r = parse(lone);
    EXPECT_FALSE(r.plugin);
    EXPECT_EQ(r.error.line, lines + 2);
    EXPECT_TRUE(r.error.what.contains(QStringLiteral("Shift-JIS")));

    r = parse(nul);
    EXPECT_FALSE(r.plugin);
    EXPECT_EQ(r.error.line, lines + 2);

    QByteArray huge = bytes + "[remarks]\n" + QByteArray(kMaxFileBytes, 'x') + "\n";
    r = parse(huge);
    EXPECT_FALSE(r.plugin);
    EXPECT_EQ(r.error.line, 0);
}

TEST(TicketPlugin, ReportsItsRecordCompaniesRemarksAndLayout)
{
    Text text;
    // Called before withBarcode, which then finds the ticket moved and leaves it there. The
    // barcode starts at 30, just below the other items.
    printsEverything(text);
    withBarcode(text);
    text.layout << QStringLiteral("company = 0, 20, 60, 10, 8, 500, left, （%）")
                << QStringLiteral("box = 1, 2, 30, 20, 3") << QStringLiteral("ink = 102030");
    // Names are taken without the spaces around them, and comment and blank lines between them
    // don't count, so two companies remain.
    text.more << QStringLiteral("[companies]") << QStringLiteral("  みなと交通  ")
              << QStringLiteral("; not a company") << QString() << QStringLiteral("山手バス")
              << QStringLiteral("[remarks]") << QString() << QStringLiteral("一行目") << QString()
              << QStringLiteral("; a comment, skipped here as everywhere")
              << QStringLiteral("  三行目; そのまま  ") << QString() << QString();
    const ParseResult r = parse(text.bytes());
    ASSERT_TRUE(r.plugin) << r.error.line << ": " << r.error.what.toStdString();
    const TicketPlugin& p = *r.plugin;

    // route_max 500, barcode_route 0, the stops 2 to 40 and two companies differ from one another
    // enough to show two swapped fields; the flags before them are all 1.
    const PlgInfoRecord expected{1, 100, 50, 1, 1, 1, 1, 1, 1, 500, 0, 2, 40, 2};
    EXPECT_EQ(p.plgInfo(), expected);
    EXPECT_EQ(p.companies, (QStringList{QStringLiteral("みなと交通"), QStringLiteral("山手バス")}));
    // Blank lines inside are kept, around the text dropped; a comment sign inside a line is text.
    EXPECT_EQ(p.remarks, QStringLiteral("一行目\n\n  三行目; そのまま"));

    ASSERT_TRUE(p.layout.company);
    EXPECT_EQ(p.layout.company->box, QRect(0, 20, 60, 10));
    EXPECT_EQ(p.layout.company->weight, 500);
    // The pattern keeps its brackets, and the value takes the place of the percent sign.
    EXPECT_EQ(fill(p.layout.company->pattern, QStringLiteral("山手バス")),
              QStringLiteral("（山手バス）"));
    ASSERT_EQ(p.layout.boxes.size(), 1u);
    EXPECT_EQ(p.layout.boxes[0].line, 3);
    EXPECT_EQ(p.layout.ink, 0x102030u);
    // The text sets ink but no paper, so this is the default, white.
    EXPECT_EQ(p.layout.paper, 0xFFFFFFu);
    ASSERT_EQ(p.layout.barcodes.size(), 1u);
    EXPECT_EQ(p.layout.barcodes[0].symbology, Symbology::Itf);
    EXPECT_EQ(p.layout.barcodes[0].data, BarcodeData::Ticket);
    // The barcode line stops after itf, so the data and the digit count are both defaults here.
    EXPECT_EQ(p.layout.barcodes[0].digits, kItfDigits);
    EXPECT_EQ(p.layout.ticket->align, Align::Center);
    EXPECT_EQ(p.layout.ticket->pixelSize, 8);
    // The frame crosses some of the text boxes, and that brings no warning.
    EXPECT_TRUE(r.warnings.empty());
}

TEST(TicketPlugin, SamplePluginsAreTakenWithWhatTheyPrint)
{
    struct Sample
    {
        // A file name inside the sample folder, whose path the build passes in as a string macro.
        const char* file;
        PlgInfoRecord info;
        int companies;
    };
    const Sample samples[] = {
        {"ticket-plain.4SP", {1, 220, 93, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"ticket-barcode.4SP", {1, 220, 112, 1, 1, 1, 1, 1, 1, 999, 1, 1, 99, 2}, 2},
        {"ticket-nw7.4SP", {1, 220, 104, 1, 0, 1, 1, 1, 1, 9999, 0, 1, 301, 1}, 1},
    };
    for (const Sample& s : samples) {
        const ParseResult r =
            loadChecked(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/") + QLatin1String(s.file));
        ASSERT_TRUE(r.plugin) << s.file << ": " << describe(r.error).toStdString();
        // The message is built only when the check fails, so the first warning is not read from an
        // empty list.
        EXPECT_TRUE(r.warnings.empty()) << s.file << ": " << describe(r.warnings[0]).toStdString();
        const std::optional<TicketPlugin>& p = r.plugin;
        // The expected record is written out by hand, so a change to a sample's size, flags or
        // company list has to be made here too.
        EXPECT_EQ(p->plgInfo(), s.info) << s.file;
        EXPECT_EQ(p->companies.size(), s.companies) << s.file;
        EXPECT_FALSE(p->remarks.isEmpty()) << s.file;
    }
}

// The README's complete example is the barcode sample as a person copies it:
// the indented block, saved as Shift-JIS.
TEST(TicketPlugin, ReadmeExampleIsTheBarcodeSample)
{
    QFile readme(QStringLiteral(VANTA_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    // Looks for this exact line, so rewording it in the README fails the next check.
    const qsizetype intro = lines.indexOf(QStringLiteral("The barcode sample in full:"));
    ASSERT_GE(intro, 0) << "the README introduces its example";
    QStringList example;
    // Starts two lines further on, past the sentence and the blank line after it.
    for (qsizetype i = intro + 2; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Blank lines belong to the block. It ends at the first line with text that is indented by
        // fewer than four spaces.
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("    ")))
            break;
        example << line.mid(4);
    }
    // Drops the blank lines between the block and the text that follows, so that one line break is
    // left at the end, as in the sample.
    while (!example.isEmpty() && example.constLast().isEmpty())
        example.removeLast();
    const QByteArray bytes = sjis::fromUnicode(example.join(u'\n') + u'\n');

    const ParseResult r = parse(bytes);
    ASSERT_TRUE(r.plugin) << r.error.line << ": " << r.error.what.toStdString();
    const std::optional<TicketPlugin> sample =
        load(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-barcode.4SP"));
    ASSERT_TRUE(sample);
    EXPECT_EQ(r.plugin->plgInfo(), sample->plgInfo());
    EXPECT_EQ(r.plugin->remarks, sample->remarks);
    // Compares the bytes, so comments and spacing have to match too, not just what the reader
    // makes of them.
    EXPECT_EQ(bytes, readFile(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-barcode.4SP")))
        << "the README shows the sample file as it is";
}

TEST(TicketPlugin, ReadsOnlyARegularFileOfAtMostTheLimit)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.4SP"));
    const QString big = dir.filePath(QStringLiteral("big.4SP"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.4SP"));
    // An ASSERT needs a function that returns nothing and leaves only this lambda, so a failed
    // write doesn't stop the test itself.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(good, Text{}.bytes());
    // One byte over the limit, the smallest size that has to be refused.
    write(big, QByteArray(kMaxFileBytes + 1, ';'));
    // Needs a system with named pipes. encodeName turns the path into the bytes the system call
    // takes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_TRUE(load(good));
    EXPECT_FALSE(readFile(big));
    EXPECT_FALSE(readFile(fifo)); // returns at once instead of waiting for a writer
    // A folder, a missing file and an empty path all give no bytes, the same as a file that is too
    // large.
    EXPECT_FALSE(readFile(dir.path()));
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("missing.4SP"))));
    EXPECT_FALSE(readFile(QString()));
}

TEST(TicketBarcode, PadsTheNumberToTheStatedDigits)
{
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Itf, 3, 6), QByteArray("000003"));
    // A number with more digits than stated is not cut: seven digits are kept and padded to eight,
    // since itf needs an even count.
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Itf, 1234567, 6), QByteArray("01234567"));
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Nw7, 12, 4), QByteArray("A0012A"));
    // Five digits for a stated four stay as they are, because nw7 takes an odd count. The A on
    // either side is the start and stop character.
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Nw7, 32767, 4), QByteArray("A32767A"));
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Nw7, 5, 1), QByteArray("A5A"));
    // A negative number has no digits to print, so the data is empty, and elements gives no bars
    // for it.
    EXPECT_TRUE(ticketbarcode::dataFor(Symbology::Itf, -1, 6).isEmpty());
    EXPECT_TRUE(ticketbarcode::elements(Symbology::Nw7, -5, 4).empty());
}

// Elements written n (narrow) and w (wide), bar and space taking turns from a bar.
std::string pattern(const std::vector<ticketbarcode::Element>& elements)
{
    std::string s;
    // A symbol starts with a bar, and each element flips the expectation. The text holds the
    // widths alone, so the alternation has to be checked here.
    bool bar = true;
    for (const auto& e : elements) {
        EXPECT_EQ(e.bar, bar) << "bars and spaces alternate";
        bar = !bar;
        s += e.wide ? 'w' : 'n';
    }
    return s;
}

TEST(TicketBarcode, ElementsFollowTheSymbologies)
{
    // ITF: start nnnn, then each pair interleaves the bars of its first digit
    // with the spaces of its second, then the stop wnn.
    const char* const itf[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                 "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    // For 0 and 9 the patterns nnwwn and nwnwn give nnnwwnwwnn: the first of each two letters is a
    // bar of the 0, the second a space of the 9.
    const auto interleave = [&](int a, int b) {
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += std::string{itf[a][i], itf[b][i]};
        return s;
    };
    // 907 is padded to 000907, which makes the pairs 00, 09 and 07.
    EXPECT_EQ(pattern(ticketbarcode::elements(Symbology::Itf, 907, 6)),
              "nnnn" + interleave(0, 0) + interleave(0, 9) + interleave(0, 7) + "wnn");
    // NW-7: each character seven elements, one narrow space between characters.
    const std::string a = "nnwwnwn", zero = "nnnnnww", three = "wwnnnnn";
    // 3 is padded to 0003 and set between two A characters. The single n between characters is a
    // space, and none follows the last A.
    EXPECT_EQ(pattern(ticketbarcode::elements(Symbology::Nw7, 3, 4)),
              a + "n" + zero + "n" + zero + "n" + zero + "n" + three + "n" + a);
}

// A box's width decides the narrow element's pixels: whole pixels, wide at 2.5
// to 3 times narrow, ten narrow widths of quiet zone each side.
TEST(TicketBarcode, FitsWholePixelsAndQuietZonesIntoTheBox)
{
    using namespace ticketbarcode;
    for (int narrow = 1; narrow <= 12; ++narrow) {
        // Converted before the division, which would otherwise drop the fraction. For a narrow
        // width of 1 only 3 fits the range; for 2 both 5 and 6 would.
        const double ratio = double(wideFor(narrow)) / narrow;
        EXPECT_GE(ratio, 2.5) << narrow;
        EXPECT_LE(ratio, 3.0) << narrow;
    }
    // ITF: 9 pixels a digit and 29 more; NW-7 (A...A): 12 a digit and 47 more.
    for (int digits : {2, 4, 6, 10}) {
        // At narrow 1 and wide 3 a pair of digits takes 6 + 12 = 18 pixels, so 9 a digit. The
        // start takes 4, the stop 5 and the quiet zones 20, which makes 29.
        EXPECT_EQ(minimumBoxWidth(Symbology::Itf, digits), 9 * digits + 29) << digits;
        // A digit is 11 pixels and its gap 1. The two A characters take 26, the one gap left over
        // 1 and the quiet zones 20, which makes 47.
        EXPECT_EQ(minimumBoxWidth(Symbology::Nw7, digits), 12 * digits + 47) << digits;
    }
    const std::vector<Element> itf = elements(Symbology::Itf, 12, 6);
    EXPECT_EQ(widthWithQuietZones(itf, 1), 83);
    // 0 means that the symbol doesn't fit even at one pixel a narrow bar.
    EXPECT_EQ(narrowFor(itf, 82), 0);
    EXPECT_EQ(narrowFor(itf, 83), 1);
    // The bars take 113 pixels at 2 and 5, and the quiet zones 20 on each side.
    EXPECT_EQ(widthWithQuietZones(itf, 2), 153);
    EXPECT_EQ(narrowFor(itf, 152), 1);
    // Three pixels would need a wide element of at least 8 and more than 200 pixels in all, so 2
    // stays the largest that fits.
    EXPECT_EQ(narrowFor(itf, 180), 2);
    // With no elements there is nothing to size, so the result is 0 however wide the box is.
    EXPECT_EQ(narrowFor({}, 500), 0);
}

} // namespace
