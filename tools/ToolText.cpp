#include "tools/ToolText.h"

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
}

} // namespace hy3
