// Parser and reader of the announcement file. It works on the Shift-JIS bytes:
// no second byte of a double-byte character is a comma, quote or line break,
// so fields split safely before the text is decoded.
#include "sound/TapeData.h"

#include "text/Sjis.h"

#include "core/RegularFile.h"

namespace {

// The result carries an error and no entries, so entries read before the bad line are not passed
// on. Lines count from 1; 0 stands for a failure of the file as a whole.
TapeData refused(int line, const QString& what)
{
    TapeData result;
    result.error = TapeDataError{line, what};
    return result;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmed(const QByteArray& field)
{
    qsizetype from = 0;
    qsizetype to = field.size();
    // A field of blanks alone ends with from equal to to, which gives an empty field.
    while (from < to && isBlank(field[from]))
        ++from;
    while (to > from && isBlank(field[to - 1]))
        --to;
    return field.mid(from, to - from);
}

// The fields of one line, or nullopt with why.
std::optional<std::vector<QByteArray>> splitFields(const QByteArray& line, QString* why)
{
    std::vector<QByteArray> fields;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    // Each round reads one field and stops at its comma or at the end of the line. For example, "a
    // ""b""", 2, gives three fields: a "b", then 2, then an empty one.
    for (;;) {
        while (pos < n && isBlank(line[pos]))
            ++pos;
        QByteArray field;
        // A quote opens a quoted field only as the first character after blanks; further on it is
        // an ordinary character. Inside quotes, commas and blanks are kept.
        if (pos < n && line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < n) {
                if (line[pos] == '"') {
                    // A doubled quote stands for one quote and does not close the field, so it
                    // must be tested before the closing case.
                    if (pos + 1 < n && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                field += line[pos++];
            }
            if (!closed) {
                *why = QStringLiteral("a quoted field is not closed");
                return std::nullopt;
            }
            while (pos < n && isBlank(line[pos]))
                ++pos;
            if (pos < n && line[pos] != ',') {
                *why = QStringLiteral("text follows a closing quote");
                return std::nullopt;
            }
        } else {
            const qsizetype comma = line.indexOf(',', pos);
            const qsizetype end = comma < 0 ? n : comma;
            field = trimmed(line.mid(pos, end - pos));
            pos = end;
        }
        fields.push_back(field);
        if (pos >= n)
            return fields;
        ++pos; // the comma; a comma at the end leaves one more, empty field
    }
}

// Decimal digits with an optional sign. An empty field, a sign alone or any other character gives
// nullopt.
std::optional<int16_t> int16From(const QByteArray& field)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    if (i == field.size())
        return std::nullopt;
    int32_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        value = value * 10 + (field[i] - '0');
        // Checked after every digit, so value never exceeds 327689 and cannot overflow. 32768 is
        // let through because the sign is applied only afterwards.
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Refuses 32768 while -32768, the lowest 16-bit value, is accepted.
    if (value > 32767)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

} // namespace

// All or nothing: the first bad line refuses the whole input. Empty input gives no entries and no
// error.
TapeData TapeData::parse(const QByteArray& bytes)
{
    TapeData result;
    qsizetype start = 0;
    int lineNo = 0;
    while (start < bytes.size()) {
        ++lineNo;
        qsizetype end = bytes.indexOf('\n', start);
        // A line break at the very end makes next equal to the size, so the loop stops and no
        // extra blank line is seen. A second break there would be refused as a blank line.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        // Accepts CRLF as well as LF; the last field would otherwise end in a carriage return and
        // not parse as a number.
        if (line.endsWith('\r'))
            line.chop(1);
        start = next;

        if (trimmed(line).isEmpty())
            return refused(lineNo, QStringLiteral("blank line"));
        QString why;
        const auto fields = splitFields(line, &why);
        if (!fields)
            return refused(lineNo, why);
        // A comma in the text must therefore be quoted: a,b,1,0 has 4 fields and is refused.
        if (fields->size() != 3)
            return refused(lineNo, QStringLiteral("%1 fields, not 3").arg(fields->size()));
        const auto link = int16From((*fields)[1]);
        if (!link)
            return refused(lineNo, QStringLiteral("the link is not a 16-bit decimal number"));
        const auto flag = int16From((*fields)[2]);
        if (!flag)
            return refused(lineNo, QStringLiteral("the sound flag is not a 16-bit decimal number"));
        result.entries.push_back({sjis::toUnicode((*fields)[0]), *link, *flag});
    }
    return result;
}

TapeData TapeData::read(const QString& path)
{
    // A pipe or device in the file's place must not hang route setting.
    const regularfile::Read r = regularfile::read(path, kLongestFile);
    switch (r.status) {
    case regularfile::Status::Ok:
        return parse(r.bytes);
    case regularfile::Status::BadName:
        return refused(0, QStringLiteral("bad file name"));
    case regularfile::Status::OpenFailed:
        return refused(0, QStringLiteral("cannot open"));
    case regularfile::Status::NotRegular:
        return refused(0, QStringLiteral("not a regular file"));
    case regularfile::Status::TooLong:
        return refused(0, QStringLiteral("longer than any announcement file"));
    case regularfile::Status::ReadFailed:
        // Leaves the switch for the read error below, as would a status not listed here.
        break;
    }
    return refused(0, QStringLiteral("read error"));
}
