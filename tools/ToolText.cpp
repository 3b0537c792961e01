#include "tools/ToolText.h"

#include "core/LocaleTranslation.h"

namespace hy3 {

void installToolTranslation(QCoreApplication& app)
{
    installLocaleTranslation(app, QStringLiteral("vanta-hy3"));
    // The ticket plug-in messages of `check` come from the companion library.
    installLocaleTranslation(app, QStringLiteral("vanta_companion"));
}

} // namespace hy3
