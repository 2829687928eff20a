#pragma once
#include "AHelper/SpeechService.h"

#include <memory>

class QThread;
class QTimer;
class SpeechWorker;
struct SpeechShared;

// Speech through Qt TextToSpeech, run on a thread of its own: the speech
// server can take seconds to answer (it is started on first use and lists
// thousands of voices), or never answer, and the windows must not wait for
// it. Every request is posted and returns at once; the voice list is asked
// for once and kept. The speech-dispatcher engine lists espeak-ng's voices
// with locale C, so Chinese voices are also found by name.
//
// At the end the thread is asked to finish and given a moment to do so. A
// thread that is stuck in a speech server that does not answer is left to
// end with the process (see ThreadLeftRunning); it is never cancelled, since
// a cancelled thread unwinds through code that cannot take it.
class QtSpeechService : public SpeechService
{
    Q_OBJECT
public:
    // waitForVoicesMs: how long a voice list may take before the engine
    // counts as missing (the list is still taken if it comes later).
    explicit QtSpeechService(int waitForVoicesMs = 10000);
    ~QtSpeechService() override;
    // Starts the speech thread. Until then requests wait in its queue: the
    // program starts it once its main window is on screen, so that starting
    // the speech server does not slow the start of the windows.
    void Start();
    bool SelectVoice(const QString &selection) override;
    void SetVolume(int volume) override;
    void SetRate(int rate) override;
    bool Speak(const QString &text) override;

    // True once a service has ended with its thread still inside the speech
    // engine. The process must then end without running the library's global
    // clean-up, which that thread may still be using.
    static bool ThreadLeftRunning();

protected:
    void StartVoiceList() override;

private:
    void post(std::function<void(SpeechWorker &)> task);

    std::shared_ptr<SpeechShared> m_shared;
    QThread *m_thread;
    SpeechWorker *m_worker;
    QTimer *m_voiceTimeout;
    bool m_started = false;
};
