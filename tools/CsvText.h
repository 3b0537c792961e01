// Reading the CSV that spreadsheets write: UTF-8 (with or without a byte-order
// mark) or Shift-JIS, quoted fields with commas, doubled quotes and line breaks.
// Rows are read one at a time straight from the file's bytes, so that a large
// file costs little more memory than its bytes. Every error carries the line and
// the field number where it was found.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace hy3 {

// Where and what; the caller puts the file name in front.
struct InputError
{
    int line = 0;   // 1-based; 0 when the error concerns the whole file
    int column = 0; // 1-based field number
    QString what;
};

// A value, or why there is none.
template <typename T> struct Parsed
{
    T value{};
    std::optional<InputError> error;

    static Parsed failure(int line, int column, QString what)
    {
        Parsed p;
        p.error = InputError{line, column, std::move(what)};
        return p;
    }
};

enum class TextEncoding
{
    Utf8,
    Utf8WithBom,
    ShiftJis
};

struct CsvField
{
    QString text;
    int line = 0; // line where the field starts
};

struct CsvRow
{
    int line = 0; // line where the row starts
    std::vector<CsvField> fields;

    // True when every field is empty: the lines spreadsheets leave between blocks.
    bool isBlank() const;
    // Fields without the empty ones at the end, which spreadsheets pad rows with.
    qsizetype usedFields() const;
};

// Splits bytes into rows of undecoded fields. Separators, quotes and line
// breaks are ASCII bytes, which neither UTF-8 nor Shift-JIS uses inside a
// character, so the split comes before decoding. CR LF, LF and CR all end a
// line; spaces around a quoted field are dropped.
class CsvSplitter
{
public:
    // bytes must outlive the splitter.
    explicit CsvSplitter(QByteArrayView bytes) : m_bytes(bytes) {}

    // Reads the next row; false at the end or at a malformed row (error() says which).
    bool next();
    const std::optional<InputError>& error() const { return m_error; }

    int line() const { return m_rowLine; } // where the current row starts
    int nextLine() const { return m_line; } // where the next row would start
    qsizetype size() const { return static_cast<qsizetype>(m_fields.size()); }
    // Field i of the current row, quotes removed; valid until the next call of next().
    QByteArrayView field(qsizetype i) const;
    int fieldLine(qsizetype i) const { return m_fields[static_cast<size_t>(i)].line; }

private:
    struct Field
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool unquoted = true; // in m_bytes; otherwise in m_unescaped
        int line = 0;
    };

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_rowLine = 0;
    std::vector<Field> m_fields;
    QByteArray m_unescaped; // quoted fields of the current row, doubled quotes undone
    std::optional<InputError> m_error;
};

// A sequence of rows read one at a time.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // Reads the next row into row; false at the end or at a malformed row.
    virtual bool next(CsvRow& row) = 0;
    // Why the last next() returned false, when it was not the end.
    virtual std::optional<InputError> error() const = 0;
};

// Rows decoded from a file's bytes. Valid UTF-8 is read as UTF-8 (a leading
// byte-order mark is dropped), anything else as Shift-JIS; a field whose bytes
// are neither is an error.
class CsvReader final : public RowSource
{
public:
    // bytes must outlive the reader.
    explicit CsvReader(QByteArrayView bytes);

    TextEncoding encoding() const { return m_encoding; }
    bool next(CsvRow& row) override;
    std::optional<InputError> error() const override;

private:
    TextEncoding m_encoding = TextEncoding::Utf8;
    CsvSplitter m_splitter;
    std::optional<InputError> m_error;
};

// Rows already in memory, for tests and small tables.
class RowList final : public RowSource
{
public:
    explicit RowList(std::vector<CsvRow> rows) : m_rows(std::move(rows)) {}
    bool next(CsvRow& row) override;
    std::optional<InputError> error() const override { return std::nullopt; }

private:
    std::vector<CsvRow> m_rows;
    size_t m_next = 0;
};

// Every row of small input, or the first error.
Parsed<std::vector<CsvRow>> readAllRows(QByteArrayView bytes);

// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

// One field as a spreadsheet would read it back.
QString quoteCsvField(const QString& field);

// A decimal integer with an optional sign and spaces around it, as spreadsheets
// write it: full-width digits and signs read as ASCII ones, and thousands
// separators are allowed in groups of three ("1,200", "１，２００"); nullopt when
// the text is not one. Huge values saturate so that range checks still see them.
std::optional<long long> parseDecimal(const QString& text);

// Text quoted in a message: control characters become \xHH (\u00HH above 0x7F)
// so that a NUL does not cut the line and an escape sequence does not reach the
// terminal.
QString escapeControls(const QString& text);

// The first control character in text (C0, DEL or C1), or -1.
qsizetype firstControl(const QString& text);

} // namespace hy3
