// The commands of vanta-hy3 (dump, build, triangle, tape, --help), callable
// without a process so that tests see their messages and exit codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace hy3 {

enum ExitCode : int
{
    ExitOk = 0,
    ExitBadInput = 1, // a file could not be read, was refused or could not be written
    ExitUsage = 2,    // unknown command or wrong number of arguments
};

struct CommandResult
{
    int exitCode = ExitOk;
    QByteArray standardOutput; // UTF-8
    QStringList messages;      // one line each, for standard error
};

// arguments without the program name.
CommandResult runCommand(const QStringList& arguments);

QString helpText();

// Writes through a temporary file renamed into place; on failure the target
// keeps its old content (or stays absent) and the error text is returned.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace hy3
