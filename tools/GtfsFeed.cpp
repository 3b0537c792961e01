#include "tools/GtfsFeed.h"

#include "tools/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <quazip.h>
#include <quazipfile.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace hy3 {

GtfsFeed::GtfsFeed() = default;
GtfsFeed::~GtfsFeed() = default;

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
    for (const QString& name : zip->getFileNameList()) {
        if (name == u"stops.txt") {
            m_prefix.clear();
            found = true;
            break;
        }
        if (name.endsWith(u"/stops.txt") && !name.startsWith(u"__MACOSX/")) {
            const QString folder = name.chopped(9);
            if (!found || folder.size() < m_prefix.size())
                m_prefix = folder;
            found = true;
        }
    }
    m_zip = std::move(zip);
    return std::nullopt;
}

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

GtfsTable::GtfsTable(QByteArrayView bytes)
    : m_bytes(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes), m_splitter(m_bytes)
{
}

std::optional<InputError> GtfsTable::start()
{
    if (!isValidUtf8(m_bytes))
        return InputError{0, 0, QStringLiteral("the text is not UTF-8, as GTFS files must be")};
    if (!m_splitter.next()) {
        if (m_splitter.error())
            return m_splitter.error();
        return InputError{0, 0, QStringLiteral("the file is empty: no header line")};
    }
    for (qsizetype i = 0; i < m_splitter.size(); ++i)
        m_columns.insert(m_splitter.field(i).trimmed().toByteArray(), static_cast<int>(i));
    return std::nullopt;
}

bool GtfsTable::isBlank() const
{
    for (qsizetype i = 0; i < m_splitter.size(); ++i) {
        if (!m_splitter.field(i).isEmpty())
            return false;
    }
    return true;
}

QByteArrayView GtfsTable::field(int column) const
{
    if (column < 0 || column >= m_splitter.size())
        return {};
    return m_splitter.field(column);
}

} // namespace hy3
