// AudioBackend that keeps the speech stream it is given, for tests and
// benchmarks of the speech engine: what arrived, in order, from any thread.
#pragma once

#include "sound/AudioBackend.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class PcmCapture final : public AudioBackend
{
public:
    enum class Event
    {
        Begin,
        Append,
        End,
        Stop
    };

    bool open(int, const QString&, SoundType) override { return false; }
    void close(int) override {}
    void play(int, bool, bool) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }

    void beginPcm(int sampleRate) override
    {
        std::lock_guard lock(m_mutex);
        events.push_back(Event::Begin);
        rate = sampleRate;
        samples.clear();
        m_changed.notify_all();
    }
    void appendPcm(const int16_t* data, size_t count) override
    {
        std::lock_guard lock(m_mutex);
        events.push_back(Event::Append);
        samples.insert(samples.end(), data, data + count);
        if (onAppend)
            onAppend(data, count);
        m_changed.notify_all();
    }
    void endPcm() override
    {
        std::lock_guard lock(m_mutex);
        events.push_back(Event::End);
        m_changed.notify_all();
    }
    void stopPcm() override
    {
        std::lock_guard lock(m_mutex);
        events.push_back(Event::Stop);
        m_changed.notify_all();
    }

    // Waits until pred() holds (called with the lock held); false on timeout.
    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, pred);
    }
    size_t count(Event e) const
    {
        size_t n = 0;
        for (Event x : events)
            n += x == e ? 1 : 0;
        return n;
    }
    // Copies under the lock.
    std::vector<Event> eventsNow()
    {
        std::lock_guard lock(m_mutex);
        return events;
    }
    std::vector<int16_t> samplesNow()
    {
        std::lock_guard lock(m_mutex);
        return samples;
    }

    // Guarded by the capture's lock; read them through waitFor or the copies.
    std::vector<Event> events;
    std::vector<int16_t> samples; // of the stream begun last
    int rate = 0;
    std::function<void(const int16_t*, size_t)> onAppend; // runs under the lock

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
