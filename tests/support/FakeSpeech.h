#pragma once
#include "AHelper/SpeechService.h"

#include <QTimer>

// A speech engine that records what it was asked to say. Its voice list
// arrives on the next turn of the event loop, or when the test says so.
class FakeSpeech : public SpeechService
{
public:
    bool available = true;
    bool holdVoices = false;  // keep the voice list back until DeliverHeldVoices()
    QStringList voices = {QStringLiteral("Chinese (Mandarin)"), QStringLiteral("Chinese (Cantonese)")};
    QStringList spoken;  // every Speak call, the purges included as ""
    QString selected;
    int volume = -1, rate = -99;
    int voiceRequests = 0;

    void DeliverHeldVoices() { DeliverVoices(available, available ? voices : QStringList()); }

    bool SelectVoice(const QString &selection) override
    {
        if (!available || voices.isEmpty())
            return false;
        const QString wanted = selection.startsWith(QLatin1String("name=")) ? selection.mid(5) : QString();
        selected = voices.contains(wanted) ? wanted : voices.first();
        return true;
    }
    void SetVolume(int v) override { volume = v; }
    void SetRate(int r) override { rate = r; }
    bool Speak(const QString &text) override
    {
        if (!available)
            return false;
        spoken << text;
        return true;
    }

protected:
    void StartVoiceList() override
    {
        ++voiceRequests;
        if (!holdVoices)
            QTimer::singleShot(0, this, [this] { DeliverHeldVoices(); });
    }
};
