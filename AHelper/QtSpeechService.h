#pragma once
#include "AHelper/SpeechService.h"

#include <QMutex>
#include <QObject>
#include <atomic>

class QThread;
class SpeechWorker;

// Speech through Qt TextToSpeech, run on a thread of its own: the speech
// server can take long to answer (or never answer), and the windows must not
// wait for it. Requests are posted and return at once; only the voice list
// waits, and at most a few seconds. The speech-dispatcher engine lists
// espeak-ng's voices with locale C, so Chinese voices are also found by name.
class QtSpeechService : public SpeechService
{
public:
    QtSpeechService();
    ~QtSpeechService() override;
    bool ListVoices(const QString &optionalAttributes, QStringList *voices) override;
    bool SelectVoice(const QString &selection) override;
    void SetVolume(int volume) override;
    void SetRate(int rate) override;
    bool Speak(const QString &text) override;

private:
    QThread *m_thread;
    SpeechWorker *m_worker;
};
