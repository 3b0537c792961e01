// Translations built into the executables as ":/i18n/<name>_<language>.qm",
// chosen by the locale's languages (LANG=ja_JP.UTF-8 gives Japanese); where no
// file matches, or the locale is C or POSIX, the messages stay English.
#pragma once

#include <QString>
#include <memory>

class QCoreApplication;
class QTranslator;

// The translation of name for the locale, or null when there is none. Usable
// before the application exists.
std::unique_ptr<QTranslator> localeTranslation(const QString& name);

// Installs translation on app, which takes it; nothing when it is null.
void installTranslation(QCoreApplication& app, std::unique_ptr<QTranslator> translation);

// Both in one: the usual case once the application exists.
void installLocaleTranslation(QCoreApplication& app, const QString& name);
