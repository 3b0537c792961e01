// The fare data file (.hy3): a signed 16-bit record count, then the records
// back to back, each a 16-bit name length, the Shift-JIS name, a 16-bit ticket
// number and 150 signed 16-bit columns. Little-endian, no padding.
// The reader works on bytes in memory so that it can be tested and fuzzed.
#pragma once

#include "core/Constants.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kFareRows = faretable::kRows;                 // rows of the fare table, 1..301
inline constexpr int kFareColumns = faretable::kColumns;           // Fare(1)..Fare(150)
inline constexpr int kFixedRecordBytes = 2 + 2 + 2 * kFareColumns; // all but the name

struct StopRecord
{
    QString StopName;
    int16_t SeiriNum = 0;
    std::array<int16_t, kFareColumns> Fare{}; // Fare(k) is Fare[k - 1]

    // 1 <= k <= 150
    int16_t fare(int k) const { return Fare[static_cast<size_t>(k - 1)]; }
    bool operator==(const StopRecord&) const = default;
};

// Why a fare file was refused, in the order the reader checks.
enum class FareFileStatus
{
    Ok,
    NoRecords,         // N = 0
    SectionBeyondData, // N - 1 < sectionNo, every negative N included
    TooManyRecords,    // N > 301
    Truncated,         // ends before the N-th record is complete
};

struct FareFileResult
{
    FareFileStatus status = FareFileStatus::Ok;
    int recordCount = 0;       // N as stored
    qsizetype errorOffset = 0; // byte offset where a truncated file ended
    int errorRecord = 0;       // 1-based record that was incomplete
    std::vector<StopRecord> records;
    std::vector<QByteArray> rawNames; // the names' bytes as stored, one per record
};

// sectionNo is the keyed section (1..300); the file must hold sectionNo + 1 records.
FareFileResult parseFareFile(QByteArrayView bytes, int sectionNo);

// The exact layout the reader expects. Names are converted to Shift-JIS
// (unmappable characters become '?'); at most 301 records make a loadable file.
// Throws AppError(Overflow) for more than 32767 records or a name over 65535 bytes.
QByteArray writeFareFile(const std::vector<StopRecord>& records);
