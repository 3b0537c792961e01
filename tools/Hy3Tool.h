// The commands of vanta-hy3 (dump, build, triangle, tape, check, gtfs, --help),
// callable without a process so that tests see their messages and exit codes.
#pragma once

#include "tools/FileIo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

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
    QStringList messages;      // one line each, for standard error; control characters escaped
};

// arguments without the program name.
CommandResult runCommand(const QStringList& arguments);

// How far a long command has come (gtfs reading a feed, gtfs --all importing
// its patterns), for a person watching a terminal: done of total steps and what
// the current one is; done == total when the work is over. The entry point sets
// it when standard error is a terminal; unset, nothing is reported.
using ProgressReport = std::function<void(int done, int total, const QString& what)>;
void setProgressReport(ProgressReport report);

// Writes the output to outFd and the messages to errFd; returns the exit status,
// 1 with "standard output: write error: reason" when the output could not be written.
int finishCommand(const CommandResult& result, int outFd, int errFd);

QString helpText();

// The most a CSV source may hold: far more than 301 stops with the longest names.
inline constexpr qint64 kLongestSource = qint64{64} << 20;

} // namespace hy3
