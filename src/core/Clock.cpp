/*
 * Reads the computer's local date and time, pauses the calling thread, and writes dates and times
 * as fixed-pattern text.
 */
#include "core/Clock.h"

#include <QThread>

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

QTime SystemClock::now() const
{
    return QTime::currentTime();
}

void SystemClock::sleepMs(int ms)
{
    // A negative ms cast to unsigned would sleep for a huge time, so zero and below only yield.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
    else
        QThread::yieldCurrentThread();
}

namespace clocktext {

QString monthDayYear(QDate date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

QString yearMonthDay(QDate date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString hhmmss(QTime time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace clocktext
