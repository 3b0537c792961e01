/*
 * Turns a module's file name into candidate paths based on the running executable's folder,
 * without checking that they exist.
 */
#include "sound/ModulePath.h"

#include <QFileInfo>

#ifndef VANTA_SOUND_MODULE_RELDIR
#error "VANTA_SOUND_MODULE_RELDIR is the installed module folder relative to the executable's"
#endif

QStringList moduleCandidates(const QString& fileName)
{
    // Resolved through /proc, so neither the working directory nor a symlinked launch changes the
    // folder.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString dir = QFileInfo(exe).path() + QLatin1Char('/');
    return {dir + QStringLiteral(VANTA_SOUND_MODULE_RELDIR) + QLatin1Char('/') + fileName,
            dir + fileName};
}
