// The program's own messages outside its fixed Japanese texts (the command
// line, the lines on standard error), in one translation context so that a
// translation (Qt Linguist, context "ProgramText") can replace them. English
// is written in the code; Japanese comes from app/translations/Vanta_000_ja.ts.
#pragma once

#include <QCoreApplication>
#include <QString>

class QTranslator;

struct ProgramText
{
    Q_DECLARE_TR_FUNCTIONS(ProgramText)

public:
    // For what is said before the application exists, when tr() cannot see
    // an installed translator: source (marked with QT_TRANSLATE_NOOP) looked
    // up in translation, or as written when it has none.
    static QString early(const QTranslator* translation, const char* source);
};
