// The one place the tool's own messages pass through, so that a translation
// (Qt Linguist, context "ToolText") can replace them.
#pragma once

#include <QCoreApplication>

class ToolText
{
    Q_DECLARE_TR_FUNCTIONS(ToolText)
};
