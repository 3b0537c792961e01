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
    QString header = QStringLiteral("4SP 1");
    std::map<QString, QString> info{{"width", "100"}, {"height", "50"}, {"date", "0"},
                                    {"time", "0"},    {"route", "0"},   {"stop", "0"},
                                    {"barcode", "0"}};
    QStringList layout{QStringLiteral("ticket = 0, 0, 100, 50, 40, bold, center")};
    QStringList more; // lines after [layout]
    QString eol = QStringLiteral("\n");
    bool empty = false; // no bytes at all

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

// Every text item the barcode-free base can print, with [info] saying so.
void printsEverything(Text& t)
{
    for (const char* key : {"date", "time", "route", "stop"})
        t.info[QLatin1String(key)] = QStringLiteral("1");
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
    t.layout << QStringLiteral("barcode = 0, 30, 100, 20, itf");
}

struct Case
{
    const char* name;
    std::function<void(Text&)> edit;
    // Refusals: a part of the reason, and the line (-1: not checked).
    const char* refusal = nullptr;
    int line = -1;
};

const Case kCases[] = {
    {"minimal", [](Text&) {}},
    {"crlf_lines", [](Text& t) { t.eol = QStringLiteral("\r\n"); }},
    {"comments_blank_lines_and_spacing",
     [](Text& t) {
         t.layout << QStringLiteral("; a comment") << QStringLiteral("# another") << QString()
                  << QStringLiteral("\tfont\t=\tmincho  ");
     }},
    {"keys_and_sections_ignore_case",
     [](Text& t) {
         t.layout = QStringList{QStringLiteral("TICKET = 0, 0, 100, 50, 40, BOLD, Center")};
         t.header = QStringLiteral("4sp 1");
     }},
    {"unknown_keys_and_sections_are_ignored",
     [](Text& t) {
         t.info["colour_depth"] = "24";
         t.layout << QStringLiteral("hologram = yes");
         t.more << QStringLiteral("[printer]") << QStringLiteral("anything without an equals");
     }},
    {"unknown_keys_may_repeat",
     [](Text& t) {
         t.layout << QStringLiteral("hologram = yes") << QStringLiteral("hologram = no");
         t.more << QStringLiteral("[info]") << QStringLiteral("colour_depth = 24")
                << QStringLiteral("colour_depth = 8");
     }},
    {"layout_before_info",
     [](Text& t) { t.header += QStringLiteral("\n[layout]\nrow = 0, 0, 10, 10, 8, normal"); }},
    {"every_text_item", printsEverything},
    {"barcode_ticket", withBarcode},
    {"numeric_weight_right_align_and_hash_colour",
     [](Text& t) {
         t.layout = QStringList{QStringLiteral("ticket = 0, 0, 100, 50, 40, 600, right"),
                                QStringLiteral("paper = #ffeedd")};
     }},
    {"pattern_keeps_its_commas",
     [](Text& t) { t.layout << QStringLiteral("text = 0, 0, 100, 10, 8, normal, left, 甲, 乙"); }},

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
         for (int i = 0; i <= kMaxCompanies; ++i)
             t.more << QStringLiteral("会社%1").arg(i);
     },
     "more than 32 company names"},
    {"company_name_too_long",
     [](Text& t) { t.more << QStringLiteral("[companies]") << QString(41, QChar(u'長')); },
     "longer than 40 characters"},
};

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
    c.edit(text);
    const ParseResult r = parse(text.bytes());
    if (!c.refusal) {
        EXPECT_TRUE(r.plugin.has_value())
            << "refused on line " << r.error.line << ": " << r.error.what.toStdString();
        return;
    }
    EXPECT_FALSE(r.plugin.has_value());
    EXPECT_TRUE(r.error.what.contains(QString::fromUtf8(c.refusal)))
        << "reason: " << r.error.what.toStdString();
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
    const QByteArray lone = bytes + "[remarks]\n\x82\n"; // a lead byte without its trail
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
    printsEverything(text);
    withBarcode(text);
    text.layout << QStringLiteral("company = 0, 20, 60, 10, 8, 500, left, （%）")
                << QStringLiteral("box = 1, 2, 30, 20, 3") << QStringLiteral("ink = 102030");
    text.more << QStringLiteral("[companies]") << QStringLiteral("  みなと交通  ")
              << QStringLiteral("; not a company") << QString() << QStringLiteral("山手バス")
              << QStringLiteral("[remarks]") << QString() << QStringLiteral("一行目") << QString()
              << QStringLiteral("  三行目; そのまま  ") << QString() << QString();
    const ParseResult r = parse(text.bytes());
    ASSERT_TRUE(r.plugin) << r.error.line << ": " << r.error.what.toStdString();
    const TicketPlugin& p = *r.plugin;

    const PlgInfoRecord expected{1, 100, 50, 1, 1, 1, 1, 1, 1, 500, 0, 2, 40, 2};
    EXPECT_EQ(p.plgInfo(), expected);
    EXPECT_EQ(p.companies, (QStringList{QStringLiteral("みなと交通"), QStringLiteral("山手バス")}));
    // Blank lines inside are kept, around the text dropped; comment signs are text here.
    EXPECT_EQ(p.remarks, QStringLiteral("一行目\n\n  三行目; そのまま"));

    ASSERT_TRUE(p.layout.company);
    EXPECT_EQ(p.layout.company->box, QRect(0, 20, 60, 10));
    EXPECT_EQ(p.layout.company->weight, 500);
    EXPECT_EQ(fill(p.layout.company->pattern, QStringLiteral("山手バス")),
              QStringLiteral("（山手バス）"));
    ASSERT_EQ(p.layout.boxes.size(), 1u);
    EXPECT_EQ(p.layout.boxes[0].line, 3);
    EXPECT_EQ(p.layout.ink, 0x102030u);
    EXPECT_EQ(p.layout.paper, 0xFFFFFFu);
    ASSERT_EQ(p.layout.barcodes.size(), 1u);
    EXPECT_EQ(p.layout.barcodes[0].symbology, Symbology::Itf);
    EXPECT_EQ(p.layout.barcodes[0].data, BarcodeData::Ticket);
    EXPECT_EQ(p.layout.ticket->align, Align::Center);
    EXPECT_EQ(p.layout.ticket->pixelSize, 40);
}

TEST(TicketPlugin, SamplePluginsAreTakenWithWhatTheyPrint)
{
    struct Sample
    {
        const char* file;
        PlgInfoRecord info;
        int companies;
    };
    const Sample samples[] = {
        {"ticket-plain.4SP", {1, 220, 93, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"ticket-barcode.4SP", {1, 220, 112, 1, 1, 1, 1, 1, 1, 999, 1, 1, 99, 2}, 2},
    };
    for (const Sample& s : samples) {
        const std::optional<TicketPlugin> p =
            load(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/") + QLatin1String(s.file));
        ASSERT_TRUE(p) << s.file;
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
    const qsizetype intro = lines.indexOf(QStringLiteral("The barcode sample in full:"));
    ASSERT_GE(intro, 0) << "the README introduces its example";
    QStringList example;
    for (qsizetype i = intro + 2; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("    ")))
            break;
        example << line.mid(4);
    }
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
    EXPECT_EQ(bytes, readFile(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/ticket-barcode.4SP")))
        << "the README shows the sample file as it is";
}

TEST(TicketPlugin, ReadsOnlyARegularFileOfAtMostTheLimit)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.4SP"));
    const QString big = dir.filePath(QStringLiteral("big.4SP"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.4SP"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(good, Text{}.bytes());
    write(big, QByteArray(kMaxFileBytes + 1, ';'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_TRUE(load(good));
    EXPECT_FALSE(readFile(big));
    EXPECT_FALSE(readFile(fifo)); // returns at once instead of waiting for a writer
    EXPECT_FALSE(readFile(dir.path()));
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("missing.4SP"))));
    EXPECT_FALSE(readFile(QString()));
}

TEST(TicketBarcode, EncodesTheNumberWithAtLeastFourDigits)
{
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Itf, 3), QByteArray("0003"));
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Itf, 12345), QByteArray("012345"));
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Nw7, 12), QByteArray("A0012A"));
    EXPECT_EQ(ticketbarcode::dataFor(Symbology::Nw7, 32767), QByteArray("A32767A"));
    EXPECT_TRUE(ticketbarcode::dataFor(Symbology::Itf, -1).isEmpty());
    EXPECT_TRUE(ticketbarcode::modules(Symbology::Nw7, -5).empty());
}

// Bars and spaces written as '#' and '.'.
std::string pattern(const std::vector<bool>& modules)
{
    std::string s;
    for (bool bar : modules)
        s += bar ? '#' : '.';
    return s;
}

TEST(TicketBarcode, ModulesFollowTheSymbologies)
{
    // ITF, wide = 3 narrow: start 1010; pairs interleave the bars of the first
    // digit with the spaces of the second (0 = nnwwn, 3 = wwnnn); stop 11101.
    EXPECT_EQ(pattern(ticketbarcode::modules(Symbology::Itf, 3)), "#.#."
                                                                  "#.#.###...###...#."
                                                                  "#...#...###.###.#."
                                                                  "###.#");
    // NW-7, wide = 2 narrow, one narrow space between characters:
    // A = nnwwnwn, 0 = nnnnnww, 3 = wwnnnnn (bar, space, bar, ... of each).
    const std::string a = "#.##..#..#", zero = "#.#.#..##", three = "##..#.#.#";
    EXPECT_EQ(pattern(ticketbarcode::modules(Symbology::Nw7, 3)),
              a + "." + zero + "." + zero + "." + zero + "." + three + "." + a);
}

} // namespace
