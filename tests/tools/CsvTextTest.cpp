// CSV splitting, encoding detection and the integer cells.
#include "tools/CsvText.h"
#include "text/Sjis.h"

#include <gtest/gtest.h>

using namespace hy3;

namespace {

std::vector<std::vector<QString>> fieldsOf(const std::vector<CsvRow>& rows)
{
    std::vector<std::vector<QString>> out;
    for (const CsvRow& r : rows) {
        out.emplace_back();
        for (const CsvField& f : r.fields)
            out.back().push_back(f.text);
    }
    return out;
}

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
        const auto parsed = parseCsv(QString::fromUtf8(c.text));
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
        const auto parsed = parseCsv(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.error) << c.name;
        EXPECT_EQ(parsed.error->line, c.line) << c.name;
        EXPECT_EQ(parsed.error->column, c.column) << c.name;
    }
}

TEST(CsvText, ShiftJisAndBomUtf8ReadTheSameAsUtf8)
{
    const QString text = QStringLiteral("StopName,SeiriNum\n髙田橋,1\nﾊﾞｽ停,2\n");
    const auto utf8 = readCsv(text.toUtf8());
    const auto bom = readCsv("\xEF\xBB\xBF" + text.toUtf8());
    const auto sjisBytes = sjis::fromUnicode(text);
    ASSERT_NE(sjisBytes, text.toUtf8());
    const auto shiftJis = readCsv(sjisBytes);
    ASSERT_FALSE(utf8.error || bom.error || shiftJis.error);
    EXPECT_EQ(utf8.value.encoding, TextEncoding::Utf8);
    EXPECT_EQ(bom.value.encoding, TextEncoding::Utf8WithBom);
    EXPECT_EQ(shiftJis.value.encoding, TextEncoding::ShiftJis);
    EXPECT_EQ(fieldsOf(bom.value.rows), fieldsOf(utf8.value.rows));
    EXPECT_EQ(fieldsOf(shiftJis.value.rows), fieldsOf(utf8.value.rows));
    EXPECT_EQ(bom.value.rows.front().fields.front().text, QStringLiteral("StopName"));
}

TEST(CsvText, BytesThatAreNeitherEncodingAreLocated)
{
    // 0x81 0x20 is a Shift-JIS lead byte with an invalid trail.
    const auto parsed = readCsv(QByteArray("a,1\nb,\x81\x20x\n"));
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 2);
    EXPECT_EQ(parsed.error->column, 2);
}

TEST(CsvText, DecimalCells)
{
    struct Case
    {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"210", 210}, {" -1 ", -1},
        {"+5", 5},    {"-32769", -32769},
        {"", {}},     {"-", {}},
        {"1.0", {}},  {"２１０", {}},
        {"12a", {}},  {"99999999999999999999", 1'000'000'000'000LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}
