// The one place the tool's own messages pass through, so that a translation
// (Qt Linguist, context "ToolText") can replace them: English as written in the
// code, Japanese from translations/vanta-hy3_ja.ts, built into the tool.
#pragma once

#include <QCoreApplication>

class ToolText
{
    Q_DECLARE_TR_FUNCTIONS(ToolText)
};

namespace hy3 {

// Loads the translation that the locale's languages ask for (LANG=ja_JP.UTF-8
// gives Japanese); without one the messages stay English.
void installToolTranslation(QCoreApplication& app);

} // namespace hy3
