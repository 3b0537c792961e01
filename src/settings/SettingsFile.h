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
// A symbolic link at path is followed to a regular file; anything else there
// (a pipe, device, socket or link loop) is refused (75) and left untouched.
// The new file keeps the old one's owner and permissions, and what an earlier
// save killed halfway left behind is removed. Where no new file can take the
// old one's place (a folder that cannot be written, an owner that cannot be
// kept) or should not (a file with other hard links), the file is written in
// place, every byte flushed to disk before the save counts.
std::optional<AppError> replaceWhole(const QString& path, QByteArrayView bytes);

} // namespace settingsfile
