// Today's date, the time of day and blocking sleeps, behind one seam so that
// tests need not wait for the 3000 ms lamp test. Implemented by SystemClock
// below.
#pragma once

#include <QDate>
#include <QTime>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime now() const = 0;
    // Blocks the calling thread; no events are handled meanwhile.
    virtual void sleepMs(int ms) = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override;
    QTime now() const override;
    void sleepMs(int ms) override;
};

// Date and time texts used by route setting, the ticket date and the clock.
namespace clocktext {
QString monthDayYear(QDate date); // "mm-dd-yyyy"
QString yearMonthDay(QDate date); // "yyyy/mm/dd"
QString hhmmss(QTime time);       // "hh:mm:ss", 24-hour
} // namespace clocktext
