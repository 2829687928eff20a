#include "AHelper/SpeechService.h"

namespace {

class NoSpeech : public SpeechService
{
public:
    bool ListVoices(const QString &, QStringList *voices) override
    {
        voices->clear();
        return false;
    }
    bool SelectVoice(const QString &) override { return false; }
    void SetVolume(int) override {}
    void SetRate(int) override {}
    bool Speak(const QString &) override { return false; }
};

NoSpeech g_none;
SpeechService *g_speech = nullptr;

}  // namespace

void SetSpeech(SpeechService *speech)
{
    g_speech = speech;
}

SpeechService &Speech()
{
    return g_speech ? *g_speech : g_none;
}
