// Sound playback on four channels; the order of the steps matters because an
// empty or missing file must leave the channel's current sound playing.
#include "sound/mdlSndAPI.h"

#include "core/Clock.h"

#include <QFileInfo>

#include <optional>

namespace {

std::optional<int> channelIndex(const QString& channel)
{
    // Channel names were case-insensitive aliases.
    for (int i = 0; i < mdlSndAPI::ChannelCount; ++i) {
        if (channel.compare(QStringLiteral("S%1").arg(i + 1), Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

// Only spaces are trimmed, not other white space.
QString trimSpaces(QString text)
{
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

std::optional<SoundType> typeFromEnding(const QString& path)
{
    const QString ending = trimSpaces(path.right(3).toUpper());
    if (ending == QLatin1String("WAV"))
        return SoundType::Wave;
    if (ending == QLatin1String("MP3"))
        return SoundType::Mp3;
    if (ending == QLatin1String("MID"))
        return SoundType::Midi;
    return std::nullopt;
}

} // namespace

mdlSndAPI::mdlSndAPI(AudioBackend& backend, Clock& clock) : m_backend(backend), m_clock(clock) {}

void mdlSndAPI::PlaySnd(const QString& path, const QString& channel, int16_t sync, int16_t pauseMs)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const std::optional<int> ch = channelIndex(channel);
    if (!ch)
        return;

    m_backend.close(*ch);
    const std::optional<SoundType> type = typeFromEnding(path);
    if (!type)
        return;

    if (sync != 0) {
        if (!m_backend.open(*ch, path, *type))
            return;
        m_backend.play(*ch, true, true);
        // A negative pause would otherwise become an endless sleep.
        m_clock.sleepMs(pauseMs > 0 ? pauseMs : 0);
    } else {
        // Decoding a long file takes a while; the panel must not wait for it.
        m_backend.openAndPlay(*ch, path, *type);
        m_clock.sleepMs(0);
    }
}

void mdlSndAPI::StopAllSnd()
{
    for (int i = 0; i < ChannelCount; ++i)
        m_backend.close(i);
}
