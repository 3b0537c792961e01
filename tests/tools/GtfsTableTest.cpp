// A feed's table read a piece at a time gives the same records, fields, line
// numbers and errors as the whole file, wherever the pieces break.
#include "tools/GtfsFeed.h"

#include "PieceStream.h"

#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Every record as "line: field|field|...", then the error if any.
std::string records(GtfsTable& t)
{
    std::string out;
    if (auto e = t.start())
        return "start " + std::to_string(e->line) + ": " + e->what.toStdString();
    const int columns = t.column("c");
    while (t.next()) {
        out += std::to_string(t.line()) + ":";
        for (int c = 0; c <= columns + 1; ++c)
            out += "|" + t.field(c).toByteArray().toStdString();
        out += "\n";
    }
    if (t.error())
        out += "error " + std::to_string(t.error()->line) + ": " + t.error()->what.toStdString();
    return out;
}

} // namespace

TEST(GtfsTable, PiecesReadAsTheWholeFile)
{
    const struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"line breaks inside quotes, CR LF, a byte-order mark",
         "\xEF\xBB\xBF"
         "a,b,c\r\n1,\"two\r\nlines\",3\r\n\"x\"\"y\",,z\r\n4,5,6"},
        {"CR alone ends lines", "a,b,c\r1,2,3\r4,\"5\r6\",7\r"},
        {"multibyte names", "a,b,c\n駅前,本町二丁目,中之原住宅前１番のりば\nう,\"え,お\",か\n"},
        {"an unclosed quote", "a,b,c\n1,2,3\n4,\"5,6\n7,8,9\n"},
        {"a stray quote", "a,b,c\n1,2,3\n4,5\"x,6\n7,8,9\n"},
        {"not UTF-8", "a,b,c\n1,2,3\n\xff,5,6\n"},
        {"empty", ""},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
        {"a byte-order mark and a header", "\xEF\xBB\xBF" "a,b,c"},
    };
    for (const auto& c : cases) {
        GtfsTable whole{QByteArrayView(c.text)};
        const std::string expected = records(whole);
        for (qsizetype piece = 1; piece <= 14; ++piece) {
            GtfsTable streamed(std::make_unique<PieceStream>(c.text, piece));
            const std::string got = records(streamed);
            // A stream says a text is not UTF-8 where it reads it, not at the start.
            if (expected.rfind("start 0: the text is not UTF-8", 0) == 0)
                EXPECT_NE(got.find("the text is not UTF-8"), std::string::npos) << c.name << got;
            else
                EXPECT_EQ(got, expected) << c.name << ", pieces of " << piece;
        }
    }
}
