#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

// The one text-to-speech object of the program, shared by every window.
// Nothing here waits for the speech engine: requests return at once, and the
// voice list arrives later through VoicesListed. Implementations report
// failure instead of throwing.
class SpeechService : public QObject
{
    Q_OBJECT
public:
    enum class VoiceList { NotAsked, Waiting, NoEngine, Listed };

    // Asks for the Chinese voices. The engine is asked once; the answer comes
    // through VoicesListed, never inside this call, and a later request gets
    // the answer already known.
    void RequestVoices();
    VoiceList VoiceListState() const { return m_state; }
    QStringList Voices() const { return m_voices; }

    // Makes the voice of a "name=…" selection current (the first Chinese
    // voice when no voice has that name); false when there is no engine.
    virtual bool SelectVoice(const QString &selection) = 0;
    virtual void SetVolume(int volume) = 0;  // 0..100
    virtual void SetRate(int rate) = 0;      // -10..10
    // Stops and discards what is being spoken, then (for a non-empty text)
    // starts speaking asynchronously. False when speaking is not possible.
    virtual bool Speak(const QString &text) = 0;

signals:
    // engine: false when there is no usable speech engine.
    void VoicesListed(bool engine, const QStringList &voices);

protected:
    // Starts listing the voices; the answer is given to DeliverVoices.
    virtual void StartVoiceList() = 0;
    void DeliverVoices(bool engine, const QStringList &voices);

private:
    VoiceList m_state = VoiceList::NotAsked;
    QStringList m_voices;
};

// Installs the service (not owned); nullptr selects a mute default that
// reports no engine.
void SetSpeech(SpeechService *speech);
SpeechService &Speech();
bool SpeechInstalled();

// The page that tells how to install a Chinese voice for the speech engine,
// shipped beside the executable.
inline const QString kVoiceHelpPage = QStringLiteral("Data\\VoiceHelp.html");
