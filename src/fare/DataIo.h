// The fare table of the current route and the route state around it.
// One instance lives for the whole run; a successful load replaces the table
// as a whole, a failed one changes nothing.
#pragma once

#include "core/Errors.h"
#include "fare/FareFile.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class DataIo
{
public:
    DataIo();

    // 1 <= row <= 301
    const StopRecord& FareTable(int row) const;

    int16_t StopCount() const { return m_stopCount; }
    int16_t StopIndex() const { return m_stopIndex; }
    void setStopIndex(int16_t index) { m_stopIndex = index; }
    int16_t SectionNo() const { return m_sectionNo; }
    void setSectionNo(int16_t section) { m_sectionNo = section; }
    const QString& RouteNo() const { return m_routeNo; }
    void setRouteNo(const QString& route) { m_routeNo = route; }

    // The row shown: StopIndex + 1.
    const StopRecord& currentRow() const { return FareTable(m_stopIndex + 1); }

    void ClearFareTable();

    // column 1 = StopName (stored as text), 2 = SeiriNum, 3..152 = Fare(1..150).
    // Throws AppError(IndexOutOfRange) for a row outside 1..301 or a column
    // outside 1..152, AppError(Overflow) for a number outside 16 bits.
    void SetFareCell(int row, int column, const QVariant& value);

    // Reads the route's fare file. On failure the table and state are as they
    // were and the error to show comes back: its description is the message
    // (a missing file says fileMissingText()).
    std::optional<AppError> LoadFareData(const QString& path);

    // Message texts of the refusals.
    static QString fileMissingText();
    static QString noRecordsText();
    static QString sectionBeyondText();

private:
    std::array<StopRecord, kFareRows> m_table;
    int16_t m_stopCount = 0;
    int16_t m_stopIndex = 0;
    int16_t m_sectionNo = 1;
    QString m_routeNo;
};

// Reads a whole file without ever creating it. Returns an error number of the
// shared table (53 missing, 76 folder missing, 52 bad name, 75 access), 0 on success.
int readWholeFile(const QString& path, QByteArray* out);
