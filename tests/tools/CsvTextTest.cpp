// CSV splitting, encoding detection and the integer cells.
#include "tools/CsvText.h"
#include "text/Sjis.h"

#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Table-driven checks of how CSV bytes become rows of text with line numbers. Most tests pass
// bytes to readAllRows, look at the error of the result first, and then flatten the rows with
// fieldsOf and linesOf so that whole tables compare with ==. The rest check the helpers for
// decimal cells, UTF-8 validity and the escaping of control characters. A failing case prints its
// name or text, so a new case needs nothing more than a row in its table.
std::vector<std::vector<QString>> fieldsOf(const std::vector<CsvRow>& rows)
{
    std::vector<std::vector<QString>> out;
    for (const CsvRow& r : rows) {
        // Opened before the fields are copied, so out.back() is this row and a row without fields
        // would still be counted.
        out.emplace_back();
        for (const CsvField& f : r.fields)
            out.back().push_back(f.text);
    }
    return out;
}

// The line is where a row starts, not its index: a quoted line break makes the two differ.
std::vector<int> linesOf(const std::vector<CsvRow>& rows)
{
    std::vector<int> out;
    for (const CsvRow& r : rows)
        out.push_back(r.line);
    return out;
}

} // namespace

TEST(CsvText, SplitsFieldsAsSpreadsheetsWriteThem)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::vector<QString>> rows;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"plain LF", "a,1\nb,2\n", {{"a", "1"}, {"b", "2"}}, {1, 2}},
        {"CR LF and no final break", "a,1\r\nb,2", {{"a", "1"}, {"b", "2"}}, {1, 2}},
        {"lone CR", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        {"quoted comma", "\"本町, 北\",2", {{"本町, 北", "2"}}, {1}},
        {"doubled quotes", "\"say \"\"hi\"\"\",1", {{"say \"hi\"", "1"}}, {1}},
        {"empty and trailing fields", ",,x,\n", {{"", "", "x", ""}}, {1}},
        {"quoted line break counts lines",
         "\"a\nb\",1\nc,2\n",
         {{"a\nb", "1"}, {"c", "2"}},
         {1, 3}},
        {"blank line is a row", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        {"space after closing quote", "\"a\" ,1", {{"a", "1"}}, {1}},
        {"spaces around a quoted field", "1, \"a,b\" ,2", {{"1", "a,b", "2"}}, {1}},
    };
    for (const Case& c : cases) {
        const auto parsed = readAllRows(QByteArray(c.text));
        // The streamed text is evaluated when the assertion fails, so error->what is not read on
        // an empty error.
        ASSERT_FALSE(parsed.error) << c.name << ": " << parsed.error->what.toStdString();
        EXPECT_EQ(fieldsOf(parsed.value), c.rows) << c.name;
        EXPECT_EQ(linesOf(parsed.value), c.lines) << c.name;
    }
}

TEST(CsvText, ReportsMalformedQuotesWithLineAndField)
{
    struct Case
    {
        const char* name;
        const char* text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"never closed", "a,1\nb,\"open\n\n", 2, 2},
        {"text after closing quote", "a,\"x\"y,1", 1, 2},
        {"stray quote in a plain field", "a,b\"c", 1, 2},
    };
    for (const Case& c : cases) {
        const auto parsed = readAllRows(QByteArray(c.text));
        ASSERT_TRUE(parsed.error) << c.name;
        EXPECT_EQ(parsed.error->line, c.line) << c.name;
        EXPECT_EQ(parsed.error->column, c.column) << c.name;
    }
}

TEST(CsvText, ShiftJisAndBomUtf8ReadTheSameAsUtf8)
{
    // 髙 is in code page 932 but not in JIS X 0208, and half-width kana take one byte each there,
    // so a plain Shift-JIS table would fail on this text.
    const QString text = QStringLiteral("StopName,SeiriNum\n髙田橋,1\nﾊﾞｽ停,2\n");
    const QByteArray utf8Bytes = text.toUtf8();
    const QByteArray bomBytes = "\xEF\xBB\xBF" + utf8Bytes;
    const QByteArray sjisBytes = sjis::fromUnicode(text);
    // Were the two byte strings equal, the Shift-JIS checks below would just read UTF-8 again.
    ASSERT_NE(sjisBytes, utf8Bytes);
    EXPECT_EQ(CsvReader(utf8Bytes).encoding(), TextEncoding::Utf8);
    EXPECT_EQ(CsvReader(bomBytes).encoding(), TextEncoding::Utf8WithBom);
    EXPECT_EQ(CsvReader(sjisBytes).encoding(), TextEncoding::ShiftJis);
    const auto utf8 = readAllRows(utf8Bytes);
    const auto bom = readAllRows(bomBytes);
    const auto shiftJis = readAllRows(sjisBytes);
    ASSERT_FALSE(utf8.error || bom.error || shiftJis.error);
    EXPECT_EQ(fieldsOf(bom.value), fieldsOf(utf8.value));
    EXPECT_EQ(fieldsOf(shiftJis.value), fieldsOf(utf8.value));
    // A byte-order mark left in the text would become part of this header, and a search for the
    // column name would miss it.
    EXPECT_EQ(bom.value.front().fields.front().text, QStringLiteral("StopName"));
}

TEST(CsvText, BytesThatAreNeitherEncodingAreLocated)
{
    // 0x81 0x20 is a Shift-JIS lead byte with an invalid trail.
    const auto parsed = readAllRows("a,1\nb,\x81\x20x\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 2);
    EXPECT_EQ(parsed.error->column, 2);
}

TEST(CsvText, DecimalCells)
{
    struct Case
    {
        const char* text;
        // Empty means the cell is not a number, which keeps a refused cell apart from a real 0.
        std::optional<long long> value;
    };
    // Twenty digits still count as a number, but the result stops at 1'000'000'000'000 instead of
    // wrapping round. Commas are accepted as thousands separators when one to three digits come
    // first and exactly three follow each comma: 12,345,678 passes, 1,20 and 1234,567 do not.
    const Case cases[] = {
        {"210", 210}, {" -1 ", -1},
        {"+5", 5},    {"-32769", -32769},
        {"", {}},     {"-", {}},
        {"1.0", {}},  {"12a", {}},
        {"99999999999999999999", 1'000'000'000'000LL},
        // What spreadsheets and Japanese input methods write.
        {"２１０", 210},     {"０", 0},
        {"－１", -1},        {"＋５", 5},
        {"\u2212" "3", -3}, {"\u3000" "２１０\u3000", 210},
        {"1,200", 1200},     {"１，２００", 1200},
        {"12,345,678", 12345678}, {"-1,000", -1000},
        {"1,2", {}},         {"1,20", {}},
        {"1,2000", {}},      {"1234,567", {}},
        {",100", {}},        {"100,", {}},
        {"1,,000", {}},      {"1 000", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(CsvText, StrictUtf8)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    // The refused bytes fail for different reasons: E9 A7 lacks its third byte, C0 AF spells "/"
    // in two bytes, ED A0 80 would be U+D800, F4 90 80 80 would be U+110000, and 0x89 is a
    // continuation byte with no lead.
    const Case cases[] = {
        {"ASCII and kanji", "a,\xE9\xA7\x85", true},
        {"four-byte character", "\xF0\x9F\x9A\x8C", true},
        {"cut sequence at the end", "\xE9\xA7", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"Shift-JIS kanji", "\x89\x77", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(CsvText, ControlCharactersAreEscapedForMessages)
{
    struct Case
    {
        QString text;
        const char* shown;
    };
    // Controls up to 0x7F are shown with two digits and 0x9B with four. ESC [2J clears a terminal,
    // so such text printed raw in a message would wipe the screen.
    const Case cases[] = {
        {QStringLiteral("本町"), "本町"},
        {QString(QChar(0)) + QStringLiteral("x"), "\\x00x"},
        {QStringLiteral("\x1b[2J\t"), "\\x1b[2J\\x09"},
        {QStringLiteral("a\x7f") + QChar(0x9B), "a\\x7f\\u009b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeControls(c.text).toStdString(), c.shown);
        // Ties the two functions together: what escapeControls returns must hold nothing that
        // firstControl finds, and -1 means none found.
        EXPECT_EQ(firstControl(escapeControls(c.text)), -1) << c.shown;
    }
}
