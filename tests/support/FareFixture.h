// Builds fare files in tests from a compact description.
#pragma once

#include "fare/FareFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>

// A record named name with ticket number ticketNumber and the given first columns.
inline StopRecord stop(const QString& name, int16_t ticketNumber,
                       std::initializer_list<int16_t> fares = {})
{
    StopRecord r;
    r.StopName = name;
    r.SeiriNum = ticketNumber;
    size_t k = 0;
    for (int16_t f : fares)
        r.Fare[k++] = f;
    return r;
}

// n records "停留所1".."停留所n" with ticket number i and Fare(k) = 10 * i + k.
inline std::vector<StopRecord> numberedRoute(int n)
{
    std::vector<StopRecord> out;
    for (int i = 1; i <= n; ++i) {
        StopRecord r = stop(QStringLiteral("停留所%1").arg(i), static_cast<int16_t>(i));
        for (int k = 1; k <= kFareColumns; ++k)
            r.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(10 * i + k);
        out.push_back(r);
    }
    return out;
}

// count records "停留所1".."停留所<count>" with ticket number i whose fares
// differ in every cell: Fare(k) = 100 * i + 10 * k.
inline std::vector<StopRecord> distinctFareRoute(int count = 3)
{
    std::vector<StopRecord> out;
    for (int i = 1; i <= count; ++i) {
        StopRecord r = stop(QStringLiteral("停留所%1").arg(i), static_cast<int16_t>(i));
        for (int k = 1; k <= 24; ++k)
            r.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(100 * i + 10 * k);
        out.push_back(r);
    }
    return out;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
