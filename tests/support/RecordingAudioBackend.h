// Test double of AudioBackend: records every command as a short text such as
// "open 0 /x/a.wav wave" and answers open() as the test says.
#pragma once

#include "sound/AudioBackend.h"

#include <QStringList>

#include <set>

// Each command adds its line to calls before anything else happens, so a refused open is logged
// too. open() and close() keep the set of opened channels, while play(), stop() and close() keep
// the set that isPlaying() reads. No sound ends by itself: a channel stays in playing until stop()
// or close(), or until the test erases it.
class RecordingAudioBackend final : public AudioBackend
{
public:
    bool open(int channel, const QString& path, SoundType type) override
    {
        calls << QStringLiteral("open %1 %2 %3").arg(channel).arg(path, typeName(type));
        // A refused open leaves opened as it was, so a channel opened earlier still counts as
        // open.
        if (!openSucceeds)
            return false;
        opened.insert(channel);
        return true;
    }
    void close(int channel) override
    {
        calls << QStringLiteral("close %1").arg(channel);
        opened.erase(channel);
        playing.erase(channel);
    }
    void play(int channel, bool fromStart, bool wait) override
    {
        // Channel 0 with both flags set gives "play 0 from 0 wait"; with neither it gives "play
        // 0".
        calls << QStringLiteral("play %1%2%3")
                     .arg(channel)
                     .arg(fromStart ? QStringLiteral(" from 0") : QString(),
                          wait ? QStringLiteral(" wait") : QString());
        // A waiting play is over when play() returns, so it never enters the set, nor does a play
        // on an unopened channel.
        if (opened.count(channel) != 0 && !wait)
            playing.insert(channel);
    }
    void stop(int channel) override
    {
        calls << QStringLiteral("stop %1").arg(channel);
        playing.erase(channel);
    }
    bool isPlaying(int channel) const override { return playing.count(channel) != 0; }

    static QString typeName(SoundType type)
    {
        switch (type) {
        case SoundType::Wave:
            return QStringLiteral("wave");
        case SoundType::Mp3:
            return QStringLiteral("mp3");
        case SoundType::Midi:
            return QStringLiteral("midi");
        }
        return QStringLiteral("?");
    }

    QStringList calls;
    bool openSucceeds = true;
    std::set<int> opened;
    std::set<int> playing; // asynchronous plays not yet stopped or closed
};
