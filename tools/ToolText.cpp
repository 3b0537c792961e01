#include "tools/ToolText.h"

#include "core/LocaleTranslation.h"

#include <QLocale>
#include <QTranslator>

namespace hy3 {

void installToolTranslation(QCoreApplication& app)
{
    // Owned by the application, which outlives every message.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("vanta-hy3"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    // The ticket plug-in messages of `check` come from the companion library.
    installLocaleTranslation(app, QStringLiteral("vanta_companion"));
}

} // namespace hy3
