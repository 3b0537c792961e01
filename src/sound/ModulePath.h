// Where the program's modules (the mixer, the speech engine) may lie: in their
// installed folder relative to the executable, then beside it (build tree).
#pragma once

#include <QStringList>

QStringList moduleCandidates(const QString& fileName);
