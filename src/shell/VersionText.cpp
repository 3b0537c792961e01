/*
 * Composes the version box's text from the build's version numbers, and derives the model name
 * from the running executable.
 */
#include "shell/VersionText.h"

#include <QCoreApplication>
#include <QFileInfo>

QString versionText(const QString& modelName, int year)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("型番：") + modelName + crlf +
           QStringLiteral("バージョン：%1.%2.%3")
               .arg(kVersionMajor)
               .arg(kVersionMinor)
               .arg(kVersionRevision) +
           crlf + crlf + QStringLiteral("配布：運賃表示器シミュレータ開発チーム") + crlf +
           QStringLiteral("開発：運賃表示器シミュレータ開発チーム (C) %1").arg(year) + crlf;
}

QString modelName()
{
    // Only the last extension goes: a file named a.b.exe gives a.b.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
