// Writes GTFS feeds for tests and benchmarks: a folder of files or a zip
// archive, optionally with the files inside one folder of the archive.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <map>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using GtfsFiles = std::map<QString, QByteArray>;

inline bool writeGtfsFolder(const QString& folder, const GtfsFiles& files)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

inline bool writeGtfsZip(const QString& path, const GtfsFiles& files,
                         const QString& inside = QString())
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, bytes] : files) {
        QuaZipFile entry(&zip);
        const QString entryName = inside.isEmpty() ? name : inside + u'/' + name;
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName)) ||
            entry.write(bytes) != bytes.size())
            return false;
        entry.close();
        if (entry.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}
