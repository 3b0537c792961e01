#include "core/LocaleTranslation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

std::unique_ptr<QTranslator> localeTranslation(const QString& name)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), name, QStringLiteral("_"), QStringLiteral(":/i18n")))
        return nullptr;
    return translator;
}

void installTranslation(QCoreApplication& app, std::unique_ptr<QTranslator> translation)
{
    if (!translation)
        return;
    translation->setParent(&app);
    QCoreApplication::installTranslator(translation.release());
}

void installLocaleTranslation(QCoreApplication& app, const QString& name)
{
    installTranslation(app, localeTranslation(name));
}
