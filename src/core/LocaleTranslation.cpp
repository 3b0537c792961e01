#include "core/LocaleTranslation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// Whether the messages' locale is C or POSIX, which asks for the untranslated
// texts. As in gettext, LANGUAGE (a list Qt would follow on its own) then has
// no say: "LC_ALL=C tool" gives English also on a desktop that sets LANGUAGE=ja.
bool messagesLocaleIsC()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return true;
}

} // namespace

std::unique_ptr<QTranslator> localeTranslation(const QString& name)
{
    if (messagesLocaleIsC())
        return nullptr;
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
