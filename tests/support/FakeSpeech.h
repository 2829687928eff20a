#pragma once
#include "AHelper/SpeechService.h"

// A speech engine that records what it was asked to say.
class FakeSpeech : public SpeechService
{
public:
    bool available = true;
    QStringList voices = {QStringLiteral("Chinese (Mandarin)"), QStringLiteral("Chinese (Cantonese)")};
    QStringList spoken;  // every Speak call, the purges included as ""
    QString selected;
    int volume = -1, rate = -99;

    bool ListVoices(const QString &optional, QStringList *out) override
    {
        out->clear();
        if (!available)
            return false;
        const QString wanted = optional.startsWith(QLatin1String("name=")) ? optional.mid(5) : QString();
        for (const QString &v : voices)
            (v == wanted ? out->prepend(v) : out->append(v));
        return true;
    }
    bool SelectVoice(const QString &selection) override
    {
        QStringList list;
        if (!ListVoices(selection, &list) || list.isEmpty())
            return false;
        selected = list.first();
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
};
