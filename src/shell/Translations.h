// Qt's own dialogs (the file, folder and colour pickers, standard buttons)
// speak Japanese like the rest of the program.
#pragma once

class QCoreApplication;

// Installs Qt's Japanese translations on app; false when they are not there.
bool installJapaneseTranslations(QCoreApplication& app);
