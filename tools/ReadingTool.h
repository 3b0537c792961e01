// vanta-hy3 reading: what the announcement voice will be given for a text or
// for every entry of an announcement file, with the reading dictionary
// applied, and check of a reading dictionary file.
#pragma once

#include "tools/Hy3Tool.h"

namespace hy3 {

// reading [--why] [--folder DIR] [--route NUMBER] TEXT
// reading [--why] --file NNNtp.csv
CommandResult readingCommand(const QStringList& arguments);

// yomi.csv, NNNyomi.csv, whatever the letter case.
bool isReadingDictionaryName(const QString& path);
// Every bad line of a reading dictionary with its number.
CommandResult checkReadingDictionary(const QString& path);

QString readingHelp();

} // namespace hy3
