#pragma once
#include <QString>
#include <QStringList>

// The one text-to-speech object of the program, shared by every window.
// Implementations report failure instead of throwing.
class SpeechService
{
public:
    virtual ~SpeechService() = default;
    // Chinese voices, in the engine's order; with a "name=…" selection the
    // voice of that name comes first. False when there is no speech engine.
    virtual bool ListVoices(const QString &optionalAttributes, QStringList *voices) = 0;
    // Makes the first voice of ListVoices(selection) current; false if none.
    virtual bool SelectVoice(const QString &selection) = 0;
    virtual void SetVolume(int volume) = 0;  // 0..100
    virtual void SetRate(int rate) = 0;      // -10..10
    // Stops and discards what is being spoken, then (for a non-empty text)
    // starts speaking asynchronously. False when speaking is not possible.
    virtual bool Speak(const QString &text) = 0;
};

// Installs the service (not owned); nullptr selects a mute default that
// reports no engine.
void SetSpeech(SpeechService *speech);
SpeechService &Speech();

// The page that tells how to install a Chinese voice for the speech engine,
// shipped beside the executable.
inline const QString kVoiceHelpPage = QStringLiteral("Data\\VoiceHelp.html");
