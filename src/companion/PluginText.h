// The messages of the ticket plug-in reader, its host and its checker, in one
// translation context so that they can be translated together.
#pragma once

#include <QCoreApplication>
#include <QString>

struct PluginText
{
    Q_DECLARE_TR_FUNCTIONS(PluginText)
};
