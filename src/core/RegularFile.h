// Reading a user's file the one safe way: opening never creates it, only a
// regular file is read (a folder, pipe or device in its place is refused
// without blocking on it), and never more than a bound, so that no file can
// hang the program or take all its memory. Callers turn a refusal into their
// own message or error number.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace regularfile {

enum class Longer
{
    Refuse,   // a file over the bound is refused
    ReadStart // only its first bound bytes are read
};

enum class Status
{
    Ok,
    BadName,    // empty, or holding a NUL
    OpenFailed, // osError says why (ENOENT: missing)
    NotRegular, // mode says what it is
    TooLong,    // over the bound, with Longer::Refuse
    ReadFailed, // osError says why
};

struct Read
{
    Status status = Status::Ok;
    QByteArray bytes;
    qint64 fileSize = 0; // as the file stood when opened; may exceed bytes
    int osError = 0;
    mode_t mode = 0;
};

// Allocation failures throw std::bad_alloc.
Read read(const QString& path, qint64 limit, Longer longer = Longer::Refuse);

// The number of the shared table for a refusal: 52 bad name, 53 missing, 76
// a missing folder, 75 a folder or access refused, 68 a pipe or device,
// 57 a read error, and what the system's error maps onto otherwise; 0 for Ok.
// A file over the bound reads as tooLongNumber.
int errorNumber(const Read& read, const QString& path, int tooLongNumber);

} // namespace regularfile
