// The announcement file of a route (NNNtp.csv): one entry a line, three
// comma-separated fields (text, link, sound flag), Shift-JIS. The text may be
// quoted, so that it can hold commas; a doubled quote inside stands for one.
// A file is taken whole or refused whole, with the line that refused it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct TapeEntry
{
    QString Text;
    int16_t StepLink = 0;  // 1: stepping onto this entry also steps the fare display
    int16_t SoundFlag = 0; // 1..3: pre-announcement sound SoundFile(4)..(6) in by-flag mode
    bool operator==(const TapeEntry&) const = default;
};

struct TapeDataError
{
    int line = 0; // 1-based; 0 when the file itself could not be read
    QString what;
};

struct TapeData
{
    // Larger files are refused unread; a real tape is a few kilobytes.
    static constexpr qint64 kLongestFile = 1 << 20;

    std::vector<TapeEntry> entries;
    std::optional<TapeDataError> error; // set: refused, entries empty

    bool ok() const { return !error.has_value(); }

    // CR LF and LF end a line; a last line without a break is a line. A blank
    // line, a line of other than three fields, or a link or flag that is not a
    // decimal 16-bit number refuses the file.
    static TapeData parse(const QByteArray& bytes);
    // Reads a regular file; a missing one, a folder, a pipe or device, or one
    // longer than kLongestFile is refused without blocking.
    static TapeData read(const QString& path);
};
