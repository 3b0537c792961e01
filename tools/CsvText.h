// Reading the CSV that spreadsheets write: UTF-8 (with or without a byte-order
// mark) or Shift-JIS, quoted fields with commas, doubled quotes and line breaks.
// Every error carries the line and the field number where it was found.
#pragma once

#include <QByteArray>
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

struct CsvTable
{
    TextEncoding encoding = TextEncoding::Utf8;
    std::vector<CsvRow> rows;
};

// Valid UTF-8 is read as UTF-8 (a leading byte-order mark is dropped),
// anything else as Shift-JIS; bytes that are neither are an error.
Parsed<CsvTable> readCsv(const QByteArray& bytes);

// Splits decoded text into rows; CR LF, LF and CR all end a line.
Parsed<std::vector<CsvRow>> parseCsv(const QString& text);

// One field as a spreadsheet would read it back.
QString quoteCsvField(const QString& field);

// A decimal integer with an optional sign and spaces around it; nullopt when the
// text is not one. Huge values saturate so that range checks still see them.
std::optional<long long> parseDecimal(const QString& text);

} // namespace hy3
