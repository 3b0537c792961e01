// A Japanese voice whose dictionary file is missing: espeak-ng loads it
// without an error, writes a complaint to standard error and then reads
// nothing. The engine must refuse it and keep standard error quiet. Its own
// executable, because espeak-ng takes its data folder once per process.
#include "sound/EspeakSpeechEngine.h"

#include "PcmCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

TEST(EspeakSpeechEngine, AVoiceWithoutItsDictionaryIsRefusedQuietly)
{
    // espeak-ng's data with everything but ja_dict.
    QTemporaryDir data;
    const QString real = QStringLiteral(ESPEAK_NG_DATA);
    ASSERT_TRUE(QFile::exists(real + QStringLiteral("/ja_dict")));
    for (const QString& name : QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == QStringLiteral("ja_dict"))
            continue;
        ASSERT_TRUE(QFile::link(real + u'/' + name, data.filePath(name))) << name.toStdString();
    }

    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr.txt")));
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    PcmCapture pcm;
    EspeakSpeechEngine::Options options;
    options.dataPath = data.path();
    const bool created = EspeakSpeechEngine::create(pcm, options) != nullptr;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);

    EXPECT_FALSE(created);
    QFile written(QString::fromLocal8Bit(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray());
}
