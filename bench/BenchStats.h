// Small helpers the benchmarks share: processor time of a process from the
// scheduler's nanosecond counters, and medians with their spread.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Time the threads of process pid spent on a processor, in seconds (the
// clock-tick counters are too coarse for a few seconds of light load).
inline double cpuSeconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

// Processor time of each thread of pid, in nanoseconds by thread id.
inline std::map<QString, double> threadTimes(qint64 pid)
{
    std::map<QString, double> times;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            times[tid] = f.readAll().split(' ').value(0).toDouble();
    }
    return times;
}

// Seconds the threads of pid spent on a processor since before was taken. A
// thread that ended meanwhile takes its time with it (a sum over the threads
// alive now would go down): only the threads alive at both ends count, and
// new ones from zero, so a short-lived start-up thread is missed, never
// subtracted.
inline double cpuSecondsSince(qint64 pid, const std::map<QString, double>& before)
{
    double total = 0;
    for (const auto& [tid, ns] : threadTimes(pid)) {
        const auto then = before.find(tid);
        total += ns - (then == before.end() ? 0.0 : then->second);
    }
    return total / 1e9;
}

// Voluntary and involuntary context switches of all threads of pid: each
// wake-up of a sleeping thread is one voluntary switch.
inline long contextSwitches(qint64 pid)
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid) + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(24).trimmed().toLong();
    }
    return total;
}

// Peak resident memory of pid in KiB, -1 when it cannot be read.
inline long peakMemoryKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Spread
{
    double median = -1;
    double low = -1;  // 10th percentile
    double high = -1; // 90th percentile
    size_t count = 0;
};

inline Spread spreadOf(std::vector<double> v)
{
    Spread s;
    s.count = v.size();
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[std::min(v.size() - 1,
                          static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
    };
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.low = at(0.1);
    s.high = at(0.9);
    return s;
}

// "12.3 (11.0-14.2)": the median and the 10th to 90th percentile.
inline std::string show(const Spread& s, const char* format = "%.2f")
{
    const auto one = [format](double x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, x);
        return std::string(buf);
    };
    return one(s.median) + " (" + one(s.low) + "-" + one(s.high) + ")";
}

// What a measuring child printed as "name=value name=value ...".
inline std::map<QString, double> keyValues(const QByteArray& output)
{
    std::map<QString, double> values;
    for (const QByteArray& pair : output.trimmed().split(' ')) {
        const QList<QByteArray> kv = pair.split('=');
        if (kv.size() == 2)
            values[QString::fromLatin1(kv[0])] = kv[1].toDouble();
    }
    return values;
}

} // namespace bench
