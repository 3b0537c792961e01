/*
 * Looks a message up in a translation handed in, falling back to the source text.
 */
#include "core/ProgramText.h"

#include <QTranslator>

QString ProgramText::early(const QTranslator* translation, const char* source)
{
    if (translation) {
        QString text = translation->translate("ProgramText", source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}
