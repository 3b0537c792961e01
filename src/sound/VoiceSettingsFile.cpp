#include "sound/VoiceSettingsFile.h"

#include "core/RegularFile.h"
#include "settings/SettingsFile.h"

#include <QList>

namespace voicefile {

namespace {
constexpr qint64 kLongestFile = 4096;

struct Field
{
    const char* key;
    int VoiceSettings::*value;
};
constexpr Field kFields[] = {
    {"rate", &VoiceSettings::rate},
    {"pitch", &VoiceSettings::pitch},
    {"volume", &VoiceSettings::volume},
    {"range", &VoiceSettings::range},
};
} // namespace

QString fileName()
{
    return QStringLiteral("espeak-ng-voice.ini");
}

VoiceSettings read(const QString& path)
{
    VoiceSettings voice;
    // Read at start-up: a pipe in the file's place must not hang it.
    const regularfile::Read r =
        regularfile::read(path, kLongestFile, regularfile::Longer::ReadStart);
    if (r.status != regularfile::Status::Ok)
        return voice;
    const QByteArray& bytes = r.bytes;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        for (const Field& f : kFields) {
            if (key == f.key)
                voice.*f.value = value;
        }
    }
    return voice.clamped();
}

bool write(const QString& path, const VoiceSettings& voice)
{
    QByteArray bytes;
    for (const Field& f : kFields)
        bytes += QByteArray(f.key) + '=' + QByteArray::number(voice.*f.value) + '\n';
    // The settings file's save: only a regular file is replaced, through a
    // link or not, and in place where a new file cannot or should not take its place.
    return !settingsfile::replaceWhole(path, bytes);
}

} // namespace voicefile
