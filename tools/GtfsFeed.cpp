/*
 * Reads the text files of a GTFS feed kept in a folder or a zip archive, and splits one into CSV
 * rows. After open(), a null m_zip means a folder; read() and stream() branch on it, and both
 * report an absent file through present, not as an error. A GtfsTable takes bytes in memory or a
 * stream: start() must come first to consume the header, then next() moves row by row and field()
 * looks into the current one. Streamed text passes through refill(), which hands whole records to
 * a fresh CsvSplitter. An error stored in m_error ends the rows for good.
 */
#include "tools/GtfsFeed.h"

#include "tools/FileIo.h"
#include "tools/ToolText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hy3 {

GtfsFeed::GtfsFeed() = default;
GtfsFeed::~GtfsFeed() = default;

// m_zip is set only once the archive has opened and been searched, so after a failure no archive
// is held. An archive without stops.txt still opens, with an empty prefix.
std::optional<QString> GtfsFeed::open(const QString& path)
{
    m_path = path;
    m_prefix.clear();
    m_zip.reset();
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1: cannot read: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(st.st_mode))
        return std::nullopt;
    // QuaZip opens the archive itself: anything but a regular file could block it.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1: cannot read: it is neither a zip archive nor a folder")
            .arg(path);

    auto zip = std::make_unique<QuaZip>(path);
    if (!zip->open(QuaZip::mdUnzip))
        return QStringLiteral("%1: cannot read: not a zip archive").arg(path);
    // Published feeds keep their files at the top, or in one folder of the archive.
    bool found = false;
    // A stops.txt at the top wins at once. Otherwise the folder with the fewest characters in its
    // path wins, and the first listed on a tie.
    for (const QString& name : zip->getFileNameList()) {
        if (name == u"stops.txt") {
            m_prefix.clear();
            found = true;
            break;
        }
        if (name.endsWith(u"/stops.txt") && !name.startsWith(u"__MACOSX/")) {
            // Cuts the 9 characters of "stops.txt" but keeps the slash: "feed/stops.txt" gives
            // "feed/", so m_prefix + name is a full entry name.
            const QString folder = name.chopped(9);
            if (!found || folder.size() < m_prefix.size())
                m_prefix = folder;
            found = true;
        }
    }
    m_zip = std::move(zip);
    return std::nullopt;
}

// The name used in messages. For an archive it is no path that could be opened: "/data/feed.zip"
// with the prefix "feed/" gives "/data/feed.zip/feed/stops.txt".
QString GtfsFeed::where(const QString& name) const
{
    const QString base = m_path.endsWith(u'/') ? m_path.chopped(1) : m_path;
    return base + u'/' + m_prefix + name;
}

std::optional<QString> GtfsFeed::read(const QString& name, QByteArray& bytes, bool& present) const
{
    bytes.clear();
    present = false;
    const QString file = where(name);
    if (!m_zip) {
        const QString path = QDir(m_path).filePath(name);
        // exists() follows links, so a link to a missing file needs the second test. It then
        // counts as present and fails with a reason instead of passing for an absent file.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return std::nullopt;
        present = true;
        FileBytes read;
        if (auto error = readRegularFile(path, kLongestFile, LongerFile::Refuse, read))
            return error;
        bytes = std::move(read.bytes);
        return std::nullopt;
    }

    if (!m_zip->setCurrentFile(m_prefix + name, QuaZip::csSensitive))
        return std::nullopt;
    present = true;
    const auto damaged = [&](int error) {
        return QStringLiteral("%1: cannot read: the archive is damaged (zip error %2)")
            .arg(file)
            .arg(error);
    };
    QuaZipFile entry(m_zip.get());
    if (!entry.open(QIODevice::ReadOnly))
        return damaged(entry.getZipError());
    // The size the archive states may lie: read no more than the bound either way.
    const qint64 stated = entry.usize();
    if (stated > kLongestFile)
        return QStringLiteral("%1: cannot read: %2 bytes unpacked, more than the %3 a file of "
                              "a feed may have")
            .arg(file)
            .arg(stated)
            .arg(kLongestFile);
    bytes.reserve(static_cast<qsizetype>(std::max<qint64>(stated, 0)));
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = entry.read(buffer, sizeof buffer);
        if (n < 0)
            return damaged(entry.getZipError());
        if (n == 0)
            break;
        // Checked before the append, so bytes never grows past kLongestFile whatever size the
        // archive stated.
        if (bytes.size() + n > kLongestFile)
            return QStringLiteral("%1: cannot read: more than the %2 bytes a file of a feed may "
                                  "have")
                .arg(file)
                .arg(kLongestFile);
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    // Closing checks the entry's CRC.
    entry.close();
    if (entry.getZipError() != UNZ_OK)
        return damaged(entry.getZipError());
    return std::nullopt;
}

namespace {

// Both values go in with one arg() call, so that a "%2" within the file name is not taken for a
// placeholder.
QString damagedText(const QString& file, int error)
{
    return ToolText::tr("%1: cannot read: the archive is damaged (zip error %2)")
        .arg(file, QString::number(error));
}

QString tooLongText(const QString& file)
{
    return ToolText::tr("%1: cannot read: more than the %2 bytes a file of a feed may have")
        .arg(file, QString::number(GtfsFeed::kLongestFile));
}

// A file of an unpacked feed.
class FolderStream : public GtfsFileStream
{
public:
    // Takes over fd, which the destructor closes.
    FolderStream(QString file, int fd) : m_file(std::move(file)), m_fd(fd) {}
    ~FolderStream() override { ::close(m_fd); }

    // Appends up to max bytes to what is already in to; got == 0 without an error means the end.
    // The buffer grows by max first and then shrinks to what arrived, so a failed read leaves it
    // as it was. Past the size bound the bytes are already appended while got stays 0, so check
    // the error first.
    std::optional<QString> readSome(QByteArray& to, qint64 max, qint64& got) override
    {
        got = 0;
        const qsizetype at = to.size();
        to.resize(at + static_cast<qsizetype>(max));
        ssize_t n = -1;
        do
            n = ::read(m_fd, to.data() + at, static_cast<size_t>(max));
        while (n < 0 && errno == EINTR);
        to.resize(at + std::max<qsizetype>(n, 0));
        if (n < 0)
            return ToolText::tr("%1: cannot read: %2")
                .arg(m_file, QString::fromLocal8Bit(std::strerror(errno)));
        m_total += n;
        if (m_total > GtfsFeed::kLongestFile)
            return tooLongText(m_file);
        got = n;
        return std::nullopt;
    }

private:
    QString m_file;
    int m_fd;
    qint64 m_total = 0;
};

// A file of a zip archive; closing it at the end checks its CRC.
class ZipStream : public GtfsFileStream
{
public:
    ZipStream(QString file, std::unique_ptr<QuaZipFile> entry)
        : m_file(std::move(file)), m_entry(std::move(entry))
    {
    }

    std::optional<QString> readSome(QByteArray& to, qint64 max, qint64& got) override
    {
        got = 0;
        if (m_closed)
            return std::nullopt;
        const qsizetype at = to.size();
        to.resize(at + static_cast<qsizetype>(max));
        const qint64 n = m_entry->read(to.data() + at, max);
        to.resize(at + static_cast<qsizetype>(std::max<qint64>(n, 0)));
        if (n < 0)
            return damagedText(m_file, m_entry->getZipError());
        m_total += n;
        if (m_total > GtfsFeed::kLongestFile)
            return tooLongText(m_file);
        // The end is reported only after the CRC has been checked, so a damaged entry fails here
        // even though its earlier pieces were already handed out. m_closed keeps later calls from
        // reading the closed entry.
        if (n == 0) {
            m_closed = true;
            m_entry->close();
            if (m_entry->getZipError() != UNZ_OK)
                return damagedText(m_file, m_entry->getZipError());
        }
        got = n;
        return std::nullopt;
    }

private:
    QString m_file;
    std::unique_ptr<QuaZipFile> m_entry;
    qint64 m_total = 0;
    bool m_closed = false;
};

} // namespace

// The entry of an archive borrows m_zip and its current-file position. The stream must therefore
// not outlive the feed or a new open(), and should be finished before another file of the same
// archive is asked for.
std::optional<QString> GtfsFeed::stream(const QString& name, std::unique_ptr<GtfsFileStream>& out,
                                        bool& present) const
{
    out.reset();
    present = false;
    const QString file = where(name);
    if (!m_zip) {
        const QString path = QDir(m_path).filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return std::nullopt;
        present = true;
        // A pipe or a device in the file's place must not hang the tool.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return ToolText::tr("%1: cannot read: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        struct stat st;
        // Tests the opened descriptor, not the path, so the file checked is the very one that will
        // be read.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return ToolText::tr("%1: cannot read: it is not a regular file").arg(path);
        }
        out = std::make_unique<FolderStream>(path, fd);
        return std::nullopt;
    }
    if (!m_zip->setCurrentFile(m_prefix + name, QuaZip::csSensitive))
        return std::nullopt;
    present = true;
    auto entry = std::make_unique<QuaZipFile>(m_zip.get());
    if (!entry->open(QIODevice::ReadOnly))
        return damagedText(file, entry->getZipError());
    out = std::make_unique<ZipStream>(file, std::move(entry));
    return std::nullopt;
}

// The bytes are not copied and must outlive the table. m_splitter is built from m_bytes, so
// m_bytes has to be declared before it.
GtfsTable::GtfsTable(QByteArrayView bytes)
    : m_bytes(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes), m_ended(true),
      m_splitter(std::make_unique<CsvSplitter>(m_bytes))
{
}

// Starts with an empty splitter, so the first next() finds no row and goes on to refill().
GtfsTable::GtfsTable(std::unique_ptr<GtfsFileStream> stream)
    : m_stream(std::move(stream)), m_splitter(std::make_unique<CsvSplitter>(QByteArrayView()))
{
}

GtfsTable::~GtfsTable() = default;

// Replaces the used-up region with the next run of whole records. False means an error when
// m_error is set, and otherwise the end.
bool GtfsTable::refill()
{
    m_lineOffset += m_splitter->nextLine() - 1;
    // Keeps only the unfinished record behind the old region. Field views into that region are
    // invalid from here on.
    m_buffer.remove(0, m_bytes.size());
    // The region ends after the last line break outside quotes: whole records only.
    qsizetype end = -1;
    for (;;) {
        if (!m_ended) {
            qint64 got = 0;
            if (auto error = m_stream->readSome(m_buffer, kPiece, got)) {
                m_error = InputError{0, 0, *error};
                return false;
            }
            m_ended = got == 0;
            // A byte-order mark can come in more than one piece.
            if (!m_started && (m_buffer.size() >= 3 || m_ended)) {
                if (m_buffer.startsWith("\xEF\xBB\xBF"))
                    m_buffer.remove(0, 3);
                m_started = true;
            }
            // Fewer than three bytes cannot yet be told from the start of a byte-order mark, so
            // more are read first.
            if (!m_started)
                continue;
        }
        const qsizetype n = m_buffer.size();
        const char* bytes = m_buffer.constData();
        // Most tables quote nothing: the last LF ends whole records when the quotes
        // before it pair up.
        const void* lastLf = n > 0 ? ::memrchr(bytes, '\n', static_cast<size_t>(n)) : nullptr;
        const qsizetype lf = lastLf ? static_cast<const char*>(lastLf) - bytes : -1;
        // The buffer starts at a record's start, so an even count puts the last LF outside quotes.
        // A doubled quote counts twice and does not change that.
        size_t quotes = 0;
        for (const char* q = bytes; lf >= 0; ++q, ++quotes) {
            q = static_cast<const char*>(::memchr(q, '"', static_cast<size_t>(bytes + lf - q)));
            if (!q)
                break;
        }
        if (lf >= 0 && quotes % 2 == 0) {
            end = lf + 1;
        } else {
            bool quoted = false;
            // Finds the last break outside quotes. In 1,x LF 2,"a LF b the second LF is quoted, so
            // the region ends after the first, at offset 4, and the rest waits for more bytes. A
            // CR in the last place also waits, since an LF may follow and the pair must not be
            // split.
            for (qsizetype i = 0; i < n; ++i) {
                const char c = bytes[i];
                if (c == '"')
                    quoted = !quoted;
                else if (!quoted && (c == '\n' || (c == '\r' && i + 1 < n)))
                    end = i + 1;
            }
        }
        // Nothing more will come, so a last record without a line break is taken too.
        if (m_ended)
            end = n;
        if (end >= 0)
            break;
    }
    // The cut falls after an ASCII line break or at the end of the file, so it cannot split a
    // UTF-8 character and each region can be checked by itself.
    m_bytes = QByteArrayView(m_buffer).first(end);
    if (!isValidUtf8(m_bytes)) {
        m_error = InputError{0, 0, ToolText::tr("the text is not UTF-8, as GTFS files must be")};
        return false;
    }
    m_splitter = std::make_unique<CsvSplitter>(m_bytes);
    return !m_bytes.isEmpty();
}

bool GtfsTable::next()
{
    for (;;) {
        if (m_error)
            return false;
        if (m_splitter->next())
            return true;
        if (m_splitter->error()) {
            m_error = m_splitter->error();
            m_error->line += m_lineOffset;
            return false;
        }
        // Bytes in memory form a single region. A stream is done once it has ended and its last
        // region covered the whole buffer.
        if (!m_stream || (m_ended && m_buffer.size() == m_bytes.size()))
            return false;
        if (!refill())
            return false;
    }
}

// Call once, before reading rows: it consumes the first row as the header. Bytes in memory are
// checked as UTF-8 here, streamed ones in refill().
std::optional<InputError> GtfsTable::start()
{
    if (!m_stream && !isValidUtf8(m_bytes))
        return InputError{0, 0, ToolText::tr("the text is not UTF-8, as GTFS files must be")};
    if (!next()) {
        if (m_error)
            return m_error;
        return InputError{0, 0, ToolText::tr("the file is empty: no header line")};
    }
    // The names are copied because the field views die with the next row.
    for (qsizetype i = 0; i < m_splitter->size(); ++i)
        m_columns.insert(m_splitter->field(i).trimmed().toByteArray(), static_cast<int>(i));
    return std::nullopt;
}

// Spaces count as content: a row of bare commas is blank, one with a space between them is not.
bool GtfsTable::isBlank() const
{
    for (qsizetype i = 0; i < m_splitter->size(); ++i) {
        if (!m_splitter->field(i).isEmpty())
            return false;
    }
    return true;
}

// A negative column, or one past the end of a short row, reads as empty, so a missing field looks
// the same as an empty one. The view lasts until the next call of next().
QByteArrayView GtfsTable::field(int column) const
{
    if (column < 0 || column >= m_splitter->size())
        return {};
    return m_splitter->field(column);
}

} // namespace hy3
