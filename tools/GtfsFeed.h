// A GTFS feed's files, from a zip archive (read with QuaZip) or a folder, and
// its CSV tables read row by row with their fields found by the header's names.
#pragma once

#include "tools/CsvText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class QuaZip;

namespace hy3 {

class GtfsFeed
{
public:
    GtfsFeed();
    ~GtfsFeed();
    GtfsFeed(const GtfsFeed&) = delete;
    GtfsFeed& operator=(const GtfsFeed&) = delete;

    // A zip archive or a folder; the error text starts with path.
    std::optional<QString> open(const QString& path);

    // How messages name a file of the feed: FEED.zip/stops.txt, FEED/stops.txt.
    QString where(const QString& name) const;

    // The file's bytes; present is false when the feed has no such file. The
    // error text starts with where(name). Allocation failures throw std::bad_alloc.
    std::optional<QString> read(const QString& name, QByteArray& bytes, bool& present) const;

    // The most a file of a feed may hold once unpacked.
    static constexpr qint64 kLongestFile = qint64{512} << 20;

private:
    QString m_path;
    QString m_prefix; // the folder inside the archive that holds the files
    std::unique_ptr<QuaZip> m_zip;
};

// One table of a feed: a header line naming the fields, then one record a line.
class GtfsTable
{
public:
    // bytes (UTF-8, with or without a byte-order mark) must outlive the table.
    explicit GtfsTable(QByteArrayView bytes);

    // Reads the header; an error when the text is not UTF-8 or the header is missing.
    std::optional<InputError> start();
    // The field's position, or -1 when the header does not name it.
    int column(QByteArrayView name) const { return m_columns.value(name.toByteArray(), -1); }

    // The next record; false at the end or at a malformed line (error() says which).
    bool next() { return m_splitter.next(); }
    const std::optional<InputError>& error() const { return m_splitter.error(); }
    int line() const { return m_splitter.line(); }
    // True when every field of the current record is empty.
    bool isBlank() const;
    // The field at column of the current record; empty when column is -1 or the
    // record is shorter.
    QByteArrayView field(int column) const;
    QString text(int column) const { return QString::fromUtf8(field(column)); }

private:
    QByteArrayView m_bytes;
    CsvSplitter m_splitter;
    QHash<QByteArray, int> m_columns;
};

} // namespace hy3
