// The settings file on disk: read whole, and replaced whole. Failures are
// numbers of the shared error table, taken from the system's own error.
#pragma once

#include "core/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace settingsfile {

struct ReadResult
{
    // FileNotFound (53) for a missing file, BadFileName (52) for a name the
    // system refuses; PathFileAccess (75) for a folder, pipe or device.
    std::optional<AppError> error;
    QByteArray bytes;
};

// At most maxBytes of the file at path. Nothing is created.
ReadResult readWhole(const QString& path, qsizetype maxBytes);

// Replaces the file at path with bytes as one step: they go into a new file in
// the same folder, which is flushed to disk and renamed over the old one only
// once every byte is written. On any failure the old file stays as it was and
// the new one is gone. A file that cannot be written to is refused as it
// would be when written in place (75); a missing folder is PathNotFound (76).
// A symbolic link at path is followed, the new file keeps the old one's
// permissions, and what an earlier save killed halfway left behind is removed.
std::optional<AppError> replaceWhole(const QString& path, QByteArrayView bytes);

} // namespace settingsfile
