#include "AHelper/SpeechService.h"

#include <QTimer>

void SpeechService::RequestVoices()
{
    switch (m_state) {
    case VoiceList::NotAsked:
        m_state = VoiceList::Waiting;
        StartVoiceList();
        break;
    case VoiceList::Waiting:
        break;
    case VoiceList::NoEngine:
    case VoiceList::Listed:
        // Told again, later, like the first asker.
        QTimer::singleShot(0, this, [this] { emit VoicesListed(m_state == VoiceList::Listed, m_voices); });
        break;
    }
}

void SpeechService::DeliverVoices(bool engine, const QStringList &voices)
{
    m_state = engine ? VoiceList::Listed : VoiceList::NoEngine;
    m_voices = voices;
    emit VoicesListed(engine, voices);
}

namespace {

class NoSpeech : public SpeechService
{
public:
    bool SelectVoice(const QString &) override { return false; }
    void SetVolume(int) override {}
    void SetRate(int) override {}
    bool Speak(const QString &) override { return false; }

protected:
    void StartVoiceList() override
    {
        QTimer::singleShot(0, this, [this] { DeliverVoices(false, {}); });
    }
};

SpeechService *g_speech = nullptr;

}  // namespace

void SetSpeech(SpeechService *speech)
{
    g_speech = speech;
}

bool SpeechInstalled()
{
    return g_speech != nullptr;
}

SpeechService &Speech()
{
    // Made on first use, on the thread that runs the windows.
    static NoSpeech none;
    return g_speech ? *g_speech : none;
}
