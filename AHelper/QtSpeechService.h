#pragma once
#include "AHelper/SpeechService.h"

#include <QObject>
#include <QVector>
#include <QVoice>

class QTextToSpeech;

// Speech through Qt TextToSpeech. The speech-dispatcher engine lists
// espeak-ng's voices with locale C, so Chinese voices are found by name as
// well as by locale. The engine is created on first use.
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
    bool ensureEngine();
    QVector<QVoice> chineseVoices();

    QTextToSpeech *m_tts = nullptr;
    bool m_tried = false;
};
