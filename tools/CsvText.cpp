/*
 * Turns CSV bytes into rows of text and helps to check and write single cells. The splitter cuts
 * the raw bytes into fields first, and the reader then decodes each field in the one encoding it
 * chose for the whole input. Cutting before decoding works for both encodings, because no later
 * byte of a UTF-8 or Shift-JIS character equals a comma, quote, space or line end. A false from
 * next() means either the end or a failure, so callers ask error() afterwards, as readAllRows
 * does.
 */
#include "tools/CsvText.h"
#include "tools/ToolText.h"

#include "text/Sjis.h"

#include <algorithm>

namespace hy3 {

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Line breaks inside [from, to): LF, CR LF and a lone CR each count once.
int lineBreaks(QByteArrayView bytes, qsizetype from, qsizetype to)
{
    // A CR before an LF is left for the LF to count, so "a\r\n\rb" holds two breaks.
    int n = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (bytes[i] == '\n')
            ++n;
        else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            ++n;
    }
    return n;
}

// The mark has to go before splitting, or it would become part of the first field and make an
// opening quote there a stray one.
QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

} // namespace

bool CsvRow::isBlank() const
{
    return usedFields() == 0;
}

// Only empty fields at the end are dropped: "a,,b,," has three used fields, and a row of nothing
// but commas has none and counts as blank.
qsizetype CsvRow::usedFields() const
{
    qsizetype n = static_cast<qsizetype>(fields.size());
    while (n > 0 && fields[static_cast<size_t>(n - 1)].text.isEmpty())
        --n;
    return n;
}

// Quoted fields are read from the unescaped buffer, the others from the input itself. Views into
// the buffer last only until the next call of next(), which clears it.
QByteArrayView CsvSplitter::field(qsizetype i) const
{
    const Field& f = m_fields[static_cast<size_t>(i)];
    if (f.unquoted)
        return m_bytes.sliced(f.start, f.length);
    return QByteArrayView(m_unescaped).sliced(f.start, f.length);
}

// Reads one row and returns true with at least one field; an empty line gives a single empty one.
// After a failure every later call returns false.
bool CsvSplitter::next()
{
    m_fields.clear();
    m_unescaped.clear();
    const qsizetype n = m_bytes.size();
    if (m_error || m_pos >= n)
        return false;
    m_rowLine = m_line;
    // Drops the fields read so far, so that no half row is left. The column is the field's number
    // in the row, from 1, not a character position.
    auto fail = [this](int line, int column, const char* what) {
        m_error = InputError{line, column, QString::fromLatin1(what)};
        m_fields.clear();
        return false;
    };

    // Each pass reads one field and only a comma starts another, so "a," gives two fields, the
    // second empty.
    for (;;) {
        Field field;
        field.line = m_line;
        const int column = static_cast<int>(m_fields.size()) + 1;
        // Hand-typed files put spaces after the comma before a quoted field.
        qsizetype q = m_pos;
        while (q < n && m_bytes[q] == ' ')
            ++q;
        if (q < n && m_bytes[q] == '"') {
            // Kept because m_line moves on inside the field, while an unclosed quote is reported
            // where it opened.
            const int quoteLine = m_line;
            m_pos = q + 1;
            field.unquoted = false;
            field.start = m_unescaped.size();
            for (;;) {
                const qsizetype quote = m_bytes.indexOf('"', m_pos);
                if (quote < 0)
                    return fail(quoteLine, column, "quoted field is never closed");
                m_line += lineBreaks(m_bytes, m_pos, quote);
                m_unescaped.append(m_bytes.sliced(m_pos, quote - m_pos));
                // A doubled quote stands for one quote and the field goes on: "a""b" is gathered
                // as a, then a quote, then b.
                if (quote + 1 < n && m_bytes[quote + 1] == '"') {
                    m_unescaped.append('"');
                    m_pos = quote + 2;
                    continue;
                }
                m_pos = quote + 1;
                break;
            }
            field.length = m_unescaped.size() - field.start;
            // Only spaces may follow the closing quote before the separator.
            while (m_pos < n && m_bytes[m_pos] == ' ')
                ++m_pos;
            if (m_pos < n && m_bytes[m_pos] != ',' && !isLineEnd(m_bytes[m_pos]))
                return fail(m_line, column, "text after the closing quote");
        } else {
            // Starts at m_pos and not at q, so leading spaces stay part of an unquoted field.
            field.start = m_pos;
            while (m_pos < n && m_bytes[m_pos] != ',' && !isLineEnd(m_bytes[m_pos])) {
                if (m_bytes[m_pos] == '"')
                    return fail(m_line, column,
                                "stray double quote; quote the whole field and double the "
                                "quotes inside");
                ++m_pos;
            }
            field.length = m_pos - field.start;
        }
        m_fields.push_back(field);
        if (m_pos < n && m_bytes[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        break;
    }
    // A last row without a line end is still returned, and a line end at the very end adds no
    // further row.
    if (m_pos < n) {
        // A CR LF pair ends one line.
        if (m_bytes[m_pos] == '\r' && m_pos + 1 < n && m_bytes[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }
    return true;
}

// One byte sequence that is not UTF-8 makes the whole input Shift-JIS. A shorter body means that a
// byte order mark was removed.
CsvReader::CsvReader(QByteArrayView bytes) : m_splitter(withoutBom(bytes))
{
    const QByteArrayView body = withoutBom(bytes);
    if (!isValidUtf8(body))
        m_encoding = TextEncoding::ShiftJis;
    else if (body.size() != bytes.size())
        m_encoding = TextEncoding::Utf8WithBom;
}

bool CsvReader::next(CsvRow& row)
{
    if (m_error || !m_splitter.next())
        return false;
    row.line = m_splitter.line();
    // The caller's row is reused and may hold old fields, so both the line and the text of each
    // are set below.
    row.fields.resize(static_cast<size_t>(m_splitter.size()));
    for (qsizetype i = 0; i < m_splitter.size(); ++i) {
        CsvField& field = row.fields[static_cast<size_t>(i)];
        field.line = m_splitter.fieldLine(i);
        const QByteArrayView raw = m_splitter.field(i);
        if (m_encoding != TextEncoding::ShiftJis) {
            field.text = QString::fromUtf8(raw);
            continue;
        }
        // fromRawData does not copy the bytes; they stay valid here because the splitter moves on
        // only with the next row.
        field.text = sjis::toUnicode(QByteArray::fromRawData(raw.data(), raw.size()));
        // The decoder marks each byte that is not Shift-JIS with U+FFFD.
        if (field.text.contains(QChar(0xFFFD))) {
            m_error = InputError{field.line, static_cast<int>(i) + 1,
                                 ToolText::tr("text is neither UTF-8 nor Shift-JIS")};
            return false;
        }
    }
    return true;
}

// At most one of the two is set, since the reader stops at the first failure of either kind.
std::optional<InputError> CsvReader::error() const
{
    return m_error ? m_error : m_splitter.error();
}

bool RowList::next(CsvRow& row)
{
    if (m_next >= m_rows.size())
        return false;
    row = m_rows[m_next++];
    return true;
}

// Rows read before a failure stay in the value, so check the error before using them.
Parsed<std::vector<CsvRow>> readAllRows(QByteArrayView bytes)
{
    Parsed<std::vector<CsvRow>> result;
    CsvReader reader(bytes);
    CsvRow row;
    while (reader.next(row))
        result.value.push_back(row);
    result.error = reader.error();
    return result;
}

// Takes the length from the lead byte, then gathers six bits from each following byte: E3 81 82
// gives U+3042. Empty input is valid.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        qsizetype len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // Must come before the following bytes are read, as a sequence cut off by the end would
        // lead past it.
        if (i + len > n)
            return false;
        for (qsizetype k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), values above
        // Unicode's range and surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

QString quoteCsvField(const QString& field)
{
    // The test for an empty field comes first because front() and back() need at least one
    // character.
    const bool needsQuotes = field.isEmpty() || field.contains(u',') || field.contains(u'"') ||
                             field.contains(u'\n') || field.contains(u'\r') ||
                             field.front().isSpace() || field.back().isSpace();
    if (!needsQuotes)
        return field;
    QString out = field;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

namespace {

// Full-width forms read as their ASCII twins: spreadsheets and Japanese input
// methods write them in number cells.
char16_t narrowed(char16_t c)
{
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return static_cast<char16_t>(u'0' + (c - u'\uFF10'));
    switch (c) {
    case u'\uFF0B':
        return u'+';
    case u'\uFF0D': // full-width hyphen-minus
    case u'\u2212': // minus sign
        return u'-';
    case u'\uFF0C':
        return u',';
    default:
        return c;
    }
}

} // namespace

// Gives no value for empty text, a sign alone or any character that is not a digit or a
// well-placed comma.
std::optional<long long> parseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (narrowed(t[0].unicode()) == u'+' || narrowed(t[0].unicode()) == u'-')) {
        negative = narrowed(t[0].unicode()) == u'-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    constexpr long long cap = 1'000'000'000'000LL; // far outside every range we check
    // Thousands separators as a spreadsheet writes them: 1-3 digits, then groups of
    // exactly three ("1,200", "12,345,678"); anything else is not a number.
    int digitsInGroup = 0;
    bool grouped = false;
    for (; i < t.size(); ++i) {
        const char16_t c = narrowed(t[i].unicode());
        if (c == u',') {
            // In "1,200" one digit stands before the comma, which is allowed. "1234,567" fails
            // with four, and a comma with no digit before it fails too.
            if (digitsInGroup == 0 || (grouped ? digitsInGroup != 3 : digitsInGroup > 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digitsInGroup;
        // With the value held at the cap, the next step reaches at most about ten times that,
        // which fits a long long, so digit strings of any length cannot overflow.
        value = std::min(cap, value * 10 + (c - u'0'));
    }
    // No comma closes the last group, so it is checked here; this refuses "1,20" and "1,".
    if (grouped && digitsInGroup != 3)
        return std::nullopt;
    return negative ? -value : value;
}

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString escapeControls(const QString& text)
{
    if (firstControl(text) < 0)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isControl(c))
            out += ch;
        else if (c < 0x80)
            out += QStringLiteral("\\x%1").arg(uint{c}, 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(uint{c}, 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Gives the index in UTF-16 units, or -1 if there is none.
qsizetype firstControl(const QString& text)
{
    const auto it =
        std::find_if(text.begin(), text.end(), [](QChar ch) { return isControl(ch.unicode()); });
    return it == text.end() ? -1 : it - text.begin();
}

} // namespace hy3
