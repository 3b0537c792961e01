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

// A file of a feed read a piece at a time, so that a large table never has to
// be held whole.
class GtfsFileStream
{
public:
    virtual ~GtfsFileStream() = default;
    // Appends up to max bytes to to; got is 0 at the end. The error text starts
    // with the feed's name of the file.
    virtual std::optional<QString> readSome(QByteArray& to, qint64 max, qint64& got) = 0;
};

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
    // The same a piece at a time; one file of an archive can be open at once.
    std::optional<QString> stream(const QString& name, std::unique_ptr<GtfsFileStream>& out,
                                  bool& present) const;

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
    // Reads the stream a piece at a time: memory for the longest record and a
    // piece, not for the file.
    explicit GtfsTable(std::unique_ptr<GtfsFileStream> stream);
    ~GtfsTable();

    // Reads the header; an error when the text is not UTF-8 or the header is missing.
    std::optional<InputError> start();
    // The field's position, or -1 when the header does not name it.
    int column(QByteArrayView name) const { return m_columns.value(name.toByteArray(), -1); }

    // The next record; false at the end or at a malformed line (error() says which).
    bool next();
    const std::optional<InputError>& error() const { return m_error; }
    int line() const { return m_splitter->line() + m_lineOffset; }
    // True when every field of the current record is empty.
    bool isBlank() const;
    // The field at column of the current record; empty when column is -1 or the
    // record is shorter.
    QByteArrayView field(int column) const;
    QString text(int column) const { return QString::fromUtf8(field(column)); }

    // How much of a stream is read at a time.
    static constexpr qint64 kPiece = qint64{64} << 10;

private:
    // The next region of whole records from the stream; false at its end or an error.
    bool refill();

    QByteArrayView m_bytes; // the region the splitter reads
    std::unique_ptr<GtfsFileStream> m_stream;
    QByteArray m_buffer;  // streamed bytes from the region's start
    bool m_ended = false; // the stream has given everything
    bool m_started = false;
    std::unique_ptr<CsvSplitter> m_splitter;
    int m_lineOffset = 0; // lines before the region
    std::optional<InputError> m_error;
    QHash<QByteArray, int> m_columns;
};

} // namespace hy3
