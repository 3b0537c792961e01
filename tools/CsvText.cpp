#include "tools/CsvText.h"

#include "text/Sjis.h"

#include <QStringDecoder>
#include <algorithm>

namespace hy3 {

bool CsvRow::isBlank() const
{
    return usedFields() == 0;
}

qsizetype CsvRow::usedFields() const
{
    qsizetype n = static_cast<qsizetype>(fields.size());
    while (n > 0 && fields[static_cast<size_t>(n - 1)].text.isEmpty())
        --n;
    return n;
}

Parsed<std::vector<CsvRow>> parseCsv(const QString& text)
{
    using Result = Parsed<std::vector<CsvRow>>;
    Result result;
    std::vector<CsvRow>& rows = result.value;

    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto atLineEnd = [&](qsizetype at) {
        return at >= n || text[at] == u'\n' || text[at] == u'\r';
    };

    while (i < n) {
        CsvRow row;
        row.line = line;
        for (;;) {
            CsvField field;
            field.line = line;
            const int column = static_cast<int>(row.fields.size()) + 1;
            // Hand-typed files put spaces after the comma before a quoted field.
            qsizetype q = i;
            while (q < n && text[q] == u' ')
                ++q;
            if (q < n && text[q] == u'"')
                i = q;
            if (i < n && text[i] == u'"') {
                const int quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        return Result::failure(quoteLine, column,
                                               QStringLiteral("quoted field is never closed"));
                    const QChar c = text[i];
                    if (c == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field.text += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n')))
                        ++line;
                    field.text += c;
                    ++i;
                }
                // Only spaces may follow the closing quote before the separator.
                while (i < n && text[i] == u' ')
                    ++i;
                if (i < n && text[i] != u',' && !atLineEnd(i))
                    return Result::failure(line, column,
                                           QStringLiteral("text after the closing quote"));
            } else {
                const qsizetype start = i;
                while (i < n && text[i] != u',' && !atLineEnd(i))
                    ++i;
                field.text = text.mid(start, i - start);
                if (field.text.contains(u'"'))
                    return Result::failure(
                        line, column,
                        QStringLiteral("stray double quote; quote the whole field and double "
                                       "the quotes inside"));
            }
            row.fields.push_back(std::move(field));
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) {
            // A CR LF pair ends one line.
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++i;
            ++line;
        }
        rows.push_back(std::move(row));
    }
    return result;
}

Parsed<CsvTable> readCsv(const QByteArray& bytes)
{
    Parsed<CsvTable> result;
    CsvTable& table = result.value;

    QByteArray body = bytes;
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    if (bom)
        body.remove(0, 3);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) {
        table.encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    } else {
        table.encoding = TextEncoding::ShiftJis;
        text = sjis::toUnicode(body);
    }

    auto rows = parseCsv(text);
    if (rows.error) {
        result.error = rows.error;
        return result;
    }
    table.rows = std::move(rows.value);

    // The decoder marks each byte that is not Shift-JIS with U+FFFD.
    if (table.encoding == TextEncoding::ShiftJis) {
        for (const CsvRow& row : table.rows) {
            for (size_t c = 0; c < row.fields.size(); ++c) {
                if (row.fields[c].text.contains(QChar(0xFFFD)))
                    return Parsed<CsvTable>::failure(
                        row.fields[c].line, static_cast<int>(c) + 1,
                        QStringLiteral("text is neither UTF-8 nor Shift-JIS"));
            }
        }
    }
    return result;
}

QString quoteCsvField(const QString& field)
{
    const bool needsQuotes = field.isEmpty() || field.contains(u',') || field.contains(u'"') ||
                             field.contains(u'\n') || field.contains(u'\r') ||
                             field.front().isSpace() || field.back().isSpace();
    if (!needsQuotes)
        return field;
    QString out = field;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

std::optional<long long> parseDecimal(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    constexpr long long cap = 1'000'000'000'000LL; // far outside every range we check
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(cap, value * 10 + (c - u'0'));
    }
    return negative ? -value : value;
}

} // namespace hy3
