// The announcement tape's position rules and its handlers. See mdlQ_Tape.h.
#include "sound/mdlQ_Tape.h"

#include "companion/Companion.h"
#include "core/Constants.h"
#include "settings/OptionModel.h"
#include "sound/SoundPort.h"
#include "sound/VoiceSettingsFile.h"
#include "text/Paths.h"

#include <QDir>

namespace {
const QString kAvailable = QStringLiteral("音合使用可");
const QString kUnavailable = QStringLiteral("音合使用不可");
// The one system name the tape is switched off on; GetOsInfo reports the real
// name, so on this platform it never matches.
const QByteArray kRefusingOs = QByteArrayLiteral("Windows Vista");
} // namespace

QString mdlQ_Tape::voiceTestText()
{
    return QStringLiteral("次は、市役所前です。");
}

mdlQ_Tape::mdlQ_Tape(const Services& services, EngineFactory createEngine, QString voiceFolder)
    : m_s(services), m_createEngine(std::move(createEngine)), m_voiceFolder(std::move(voiceFolder))
{
}

mdlQ_Tape::~mdlQ_Tape() = default;

bool mdlQ_Tape::osRefusesTape() const
{
    return m_s.companion.GetOsInfo() == kRefusingOs;
}

QString mdlQ_Tape::voicePath() const
{
    if (m_voiceFolder.isEmpty())
        return QString();
    return paths::withSeparator(m_voiceFolder) + voicefile::fileName();
}

void mdlQ_Tape::InitTape()
{
    if (m_initialised)
        return;
    m_initialised = true;
    if (!osRefusesTape() && m_createEngine) {
        try {
            m_engine = m_createEngine();
        } catch (...) {
            m_engine.reset(); // not created
        }
    }
    if (m_engine) {
        if (const QString path = voicePath(); !path.isEmpty())
            m_engine->setVoice(voicefile::read(path));
        m_s.panel.setGroupEnabled(true);
        m_s.panel.setGroupCaption(kAvailable);
        m_available = true;
        return;
    }
    m_available = false;
    m_s.panel.setGroupCaption(kUnavailable);
    m_s.panel.setGroupEnabled(false);
}

void mdlQ_Tape::prepareSpeech()
{
    if (m_engine)
        m_engine->prepare();
}

void mdlQ_Tape::ReleaseSpeechEngine()
{
    if (m_engine)
        m_engine->stop();
    m_engine.reset();
}

void mdlQ_Tape::failLoad()
{
    // The previous route's entries must not be reachable, and display clear
    // leaves the group disabled until a load succeeds.
    m_entries.clear();
    m_pos = 0;
    m_loadFailed = true;
    m_s.panel.setGroupEnabled(false);
}

void mdlQ_Tape::LoadTapeData(const QString& folder, const QString& route)
{
    if (osRefusesTape())
        return;
    try {
        const QString path = paths::resolveIgnoringCase(folder, route + QStringLiteral("tp.csv"));
        TapeData data = TapeData::read(path);
        if (!data.ok()) {
            failLoad();
            return;
        }
        m_entries = std::move(data.entries);
        m_pos = 0;
        m_loadFailed = false;
        // The readings go with the route; a bad line of them costs that line only.
        if (m_engine)
            m_engine->setReadingDictionary(std::make_shared<const ReadingDictionary>(
                ReadingDictionary::forRoute(folder, route)));
        if (m_available) {
            m_s.panel.setGroupEnabled(true);
            m_s.panel.setButtonsEnabled(true);
        }
    } catch (...) {
        failLoad();
    }
}

void mdlQ_Tape::setTapeGroupEnabled(bool enabled)
{
    m_s.panel.setGroupEnabled(enabled);
}

const TapeEntry* mdlQ_Tape::entry(int32_t n) const
{
    if (n < 1 || n > TapeCount())
        return nullptr;
    return &m_entries[static_cast<size_t>(n - 1)];
}

int16_t mdlQ_Tape::GetTapeLink(int32_t n) const
{
    const TapeEntry* e = entry(n);
    return e ? e->StepLink : int16_t{0};
}

int16_t mdlQ_Tape::GetTapeFlag(int32_t n) const
{
    const TapeEntry* e = entry(n);
    return e ? e->SoundFlag : int16_t{0};
}

void mdlQ_Tape::playPreAnnouncement(const QString& path, const QString& channel)
{
    const int16_t sync = m_s.options.isSelected(Opt::TapeSoundSync) ? 1 : 0;
    m_s.sound.PlaySnd(path, channel, sync, 0);
}

void mdlQ_Tape::TapeNext()
{
    try {
        ++m_pos;
        if (m_pos > TapeCount()) {
            m_pos = TapeCount();
            return;
        }
        const QString s3 = soundSlotName(SoundSlot::S3);
        if (m_s.options.isSelected(Opt::TapeSoundAlways)) {
            playPreAnnouncement(m_s.options.soundFile(3), s3);
        } else if (m_s.options.isSelected(Opt::TapeSoundByFlag)) {
            if (const int16_t flag = GetTapeFlag(m_pos); flag >= 1 && flag <= 3)
                playPreAnnouncement(m_s.options.soundFile(3 + flag), s3);
        }
        TapeSpeak(m_pos);
    } catch (...) {
        // Errors while stepping end the routine without a message.
    }
}

void mdlQ_Tape::TapeBack()
{
    try {
        --m_pos;
        if (m_pos < 1) {
            m_pos = 1;
            return;
        }
        // By the entry's flag in either mode: tape back has no "always" sound.
        if (const int16_t flag = GetTapeFlag(m_pos); flag >= 1 && flag <= 3)
            playPreAnnouncement(m_s.options.soundFile(3 + flag), soundSlotName(SoundSlot::S2));
        TapeSpeak(m_pos);
    } catch (...) {
    }
}

void mdlQ_Tape::TapeSpeak(int32_t n)
{
    const TapeEntry* e = entry(n);
    if (!e || !m_engine)
        return;
    m_engine->stop();
    m_engine->speak(e->Text);
}

void mdlQ_Tape::TapeStop()
{
    if (m_engine)
        m_engine->stop();
}

void mdlQ_Tape::TapeVoiceDlg()
{
    if (!m_engine)
        return;
    const VoiceSettings before = m_engine->voice();
    const auto chosen = m_s.panel.openVoiceDialog(QStringLiteral("音声の調節"), before,
                                                  [this](const VoiceSettings& trial) {
                                                      m_engine->setVoice(trial.clamped());
                                                      m_engine->stop();
                                                      m_engine->speak(voiceTestText());
                                                  });
    if (!chosen) {
        m_engine->setVoice(before);
        return;
    }
    m_engine->setVoice(chosen->clamped());
    if (const QString path = voicePath(); !path.isEmpty()) {
        // The settings folder of an installed program is made at its first
        // shutdown; the voice may be chosen before that.
        QDir().mkpath(m_voiceFolder);
        voicefile::write(path, m_engine->voice());
    }
}

void mdlQ_Tape::cmdTapeNext_Click()
{
    TapeNext();
    // The link of the entry now current, also when the move was refused.
    if (GetTapeLink(m_pos) == 1)
        m_s.stepping.Command2_Click(1);
}

void mdlQ_Tape::cmdTapeBack_Click()
{
    TapeBack();
    if (GetTapeLink(m_pos) == 1)
        m_s.stepping.Command2_Click(0);
}
