/*
 * Holds the fare table in memory and fills it from a route's file. A load reads the bytes with
 * readWholeFile, decodes them with parseFareFile against the current section, and overwrites the
 * table, stop count and stop index only after both succeed. The section therefore has to be set
 * before the load.
 */
#include "fare/DataIo.h"

#include "core/Errors.h"
#include "core/RegularFile.h"

DataIo::DataIo() = default;

const StopRecord& DataIo::FareTable(int row) const
{
    if (row < 1 || row > kFareRows)
        throw AppError(err::IndexOutOfRange);
    return m_table[static_cast<size_t>(row - 1)];
}

void DataIo::ClearFareTable()
{
    m_table.fill(StopRecord{});
}

// Converts and checks before it stores, so a refused value leaves the cell as it was.
void DataIo::SetFareCell(int row, int column, const QVariant& value)
{
    if (row < 1 || row > kFareRows || column < 1 || column > kFareColumns + 2)
        throw AppError(err::IndexOutOfRange);
    StopRecord& rec = m_table[static_cast<size_t>(row - 1)];
    if (column == 1) {
        rec.StopName = value.toString();
        return;
    }
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok)
        throw AppError(err::InvalidCall);
    // Checked in 64 bits before the cast, which would wrap: 40000 would become -25536.
    if (v < -32768 || v > 32767)
        throw AppError(err::Overflow);
    // Column 3 lands in Fare[0], column 152 in Fare[149].
    if (column == 2)
        rec.SeiriNum = static_cast<int16_t>(v);
    else
        rec.Fare[static_cast<size_t>(column - 3)] = static_cast<int16_t>(v);
}

QString DataIo::fileMissingText()
{
    return QStringLiteral("指定した系統のデータがありません...");
}

QString DataIo::noRecordsText()
{
    return QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
}

QString DataIo::sectionBeyondText()
{
    return QStringLiteral(
        "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
}

int readWholeFile(const QString& path, QByteArray* out)
{
    // Bytes after the largest possible file's last record are never read.
    constexpr qint64 kLongestFile = 2 + qint64{kFareRows} * (kFixedRecordBytes + 0xFFFF);
    regularfile::Read r = regularfile::read(path, kLongestFile, regularfile::Longer::ReadStart);
    // Only a regular file is fare data: a folder, pipe or device is an access error.
    if (r.status == regularfile::Status::NotRegular)
        return err::PathFileAccess;
    // ReadStart never yields TooLong, so the last argument only fills the parameter.
    if (const int number = regularfile::errorNumber(r, path, err::PathFileAccess))
        return number;
    *out = std::move(r.bytes);
    return 0;
}

std::optional<AppError> DataIo::LoadFareData(const QString& path)
{
    QByteArray bytes;
    if (const int number = readWholeFile(path, &bytes); number != 0) {
        // A missing folder has a different number and keeps the standard description.
        if (number == err::FileNotFound)
            return AppError(number, fileMissingText());
        return AppError(number);
    }
    FareFileResult parsed = parseFareFile(bytes, m_sectionNo);
    switch (parsed.status) {
    case FareFileStatus::Ok:
        break;
    case FareFileStatus::NoRecords:
        return AppError(err::Internal, noRecordsText());
    case FareFileStatus::SectionBeyondData:
        return AppError(err::Internal, sectionBeyondText());
    case FareFileStatus::TooManyRecords:
        return AppError(err::IndexOutOfRange);
    case FareFileStatus::Truncated:
        return AppError(err::InputPastEnd);
    }

    m_stopCount = static_cast<int16_t>(parsed.records.size());
    // The index is 0-based and currentRow adds one back: section 3 gives index 2 and shows row 3.
    m_stopIndex = static_cast<int16_t>(m_sectionNo - 1);
    ClearFareTable();
    // The parser has limited the count to kFareRows, so i stays inside the array; later rows stay
    // blank from the clear above.
    for (size_t i = 0; i < parsed.records.size(); ++i)
        m_table[i] = std::move(parsed.records[i]);
    return std::nullopt;
}
