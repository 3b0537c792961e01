// File names formed by the program itself (fare data, announcement data).
#pragma once

#include <QString>

namespace paths {

// The folder with a trailing separator, unless it is empty or already ends
// with "/" or "\".
QString withSeparator(const QString& folder);

// folder + name when that file exists; otherwise the one entry of folder whose
// name equals name ignoring ASCII letter case (route data often comes from a
// desktop whose file names ignore case); otherwise folder + name unchanged.
QString resolveIgnoringCase(const QString& folder, const QString& name);

} // namespace paths
