// The tool's files. Inputs are read only when they are regular files and never
// beyond a bound, so that a device, a pipe or a huge file cannot hang the tool
// or take all memory. Outputs replace a regular file whole or not at all, and
// every failure names the system's reason.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace hy3 {

struct FileBytes
{
    QByteArray bytes;
    qint64 fileSize = 0; // the whole file's size, which may exceed bytes
};

enum class LongerFile
{
    Refuse,   // a file over the limit is an error
    ReadStart // only the first limit bytes are read
};

// Error texts start with the path. Allocation failures throw std::bad_alloc.
std::optional<QString> readRegularFile(const QString& path, qint64 limit, LongerFile longer,
                                       FileBytes& out);

// Writes through a temporary file in the target's folder renamed into place; on
// failure the target keeps its old content (or stays absent) and the error text,
// starting with the path, is returned. A target that exists must be a regular
// file; a symbolic link to one is followed and stays a link.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

// renameat2(from, to, flags): 0 or the error number.
using RenameFunction = std::function<int(const char* from, const char* to, unsigned flags)>;

// The same for several files, all or none: every file is written and flushed
// to disk, and every target checked to be replaceable (not immutable or
// append-only, not another user's in a sticky folder), before the first is
// renamed into place; when a rename fails, those before it are put back.
// Temporaries are named .NAME.vanta-hy3-XXXXXX beside their targets; those a
// killed run left behind are removed by the next write to the same name.
// rename replaces the system call, for tests.
std::optional<QString>
writeFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files,
                     const RenameFunction& rename = {});

// Writes every byte to fd; the system's reason on failure.
std::optional<QString> writeAll(int fd, QByteArrayView bytes);

} // namespace hy3
