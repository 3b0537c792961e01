// The announcement tape: the entries of the route's announcement file, the
// position among them, and the speech engine that speaks them. The tape
// buttons of the operation panel step through the entries; a pre-announcement
// sound may play first, and a linked entry steps the fare display with it.
#pragma once

#include "sound/SpeechEngine.h"
#include "sound/TapeData.h"
#include "sound/TapePanel.h"
#include "sound/TapePort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Companion;
class OptionModel;
class SoundPort;

class mdlQ_Tape final : public TapePort
{
public:
    struct Services
    {
        const OptionModel& options;
        SoundPort& sound;
        Companion& companion;
        TapePanel& panel;
        TapeStepping& stepping;
    };
    // Creates the engine at InitTape; nullptr when it cannot be created.
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // The spoken sample of the voice dialog's test.
    static QString voiceTestText();

    // voiceFolder keeps the engine's voice file (the settings folder); with an
    // empty folder the voice is not kept.
    mdlQ_Tape(const Services& services, EngineFactory createEngine, QString voiceFolder);
    ~mdlQ_Tape() override;
    mdlQ_Tape(const mdlQ_Tape&) = delete;
    mdlQ_Tape& operator=(const mdlQ_Tape&) = delete;

    // At the end of the operation panel's load: decides TapeAvailable once.
    void InitTape();
    // Soon after the windows first show: the engine loads in the background.
    void prepareSpeech();
    // At shutdown: speech ends and the engine goes.
    void ReleaseSpeechEngine();

    // TapePort. folder ends with a separator or is empty; route is the route
    // number without leading zeros.
    void LoadTapeData(const QString& folder, const QString& route) override;
    bool TapeAvailable() const override { return m_available; }
    bool TapeUsable() const override { return m_available && !m_loadFailed; }
    void setTapeGroupEnabled(bool enabled) override;

    int32_t TapeCount() const { return static_cast<int32_t>(m_entries.size()); }
    // 0 before the first entry, otherwise 1..TapeCount.
    int32_t TapePos() const { return m_pos; }
    // 0 when n is outside 1..TapeCount.
    int16_t GetTapeLink(int32_t n) const;
    int16_t GetTapeFlag(int32_t n) const;
    // Entry n, 1..TapeCount; nullptr outside.
    const TapeEntry* entry(int32_t n) const;

    void TapeNext();
    void TapeBack();
    // Cuts the current speech and speaks entry n; nothing outside 1..TapeCount.
    void TapeSpeak(int32_t n);
    void TapeStop();
    void TapeVoiceDlg();

    // The tape buttons.
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeStop_Click() { TapeStop(); }
    void cmdTapeSet_Click() { TapeVoiceDlg(); }

    SpeechEngine* engine() const { return m_engine.get(); }

private:
    bool osRefusesTape() const;
    QString voicePath() const;
    void playPreAnnouncement(const QString& path, const QString& channel);
    void failLoad();

    Services m_s;
    EngineFactory m_createEngine;
    QString m_voiceFolder;
    std::unique_ptr<SpeechEngine> m_engine;
    std::vector<TapeEntry> m_entries; // entry n is m_entries[n - 1]
    int32_t m_pos = 0;
    bool m_available = false;
    bool m_loadFailed = false; // the last load, until the next succeeds
    bool m_initialised = false;
};
