/*
 * Builds file paths and finds files whose names differ from the request only in letter case.
 * resolveIgnoringCase joins by plain concatenation, so its folder must be empty or already end in
 * a separator, as withSeparator leaves it.
 */
#include "text/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace paths {

QString withSeparator(const QString& folder)
{
    // An empty folder stays empty: a lone "/" would turn a relative name into one at the root.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

namespace {
bool equalsIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = x - u'A' + u'a';
        if (y >= u'A' && y <= u'Z')
            y = y - u'A' + u'a';
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

QString resolveIgnoringCase(const QString& folder, const QString& name)
{
    const QString exact = folder + name;
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder is searched as the working directory.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Sorted, so that two candidates differing only in case resolve the same way every time.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (equalsIgnoringAsciiCase(entry, name))
            return folder + entry;
    }
    return exact;
}

} // namespace paths
