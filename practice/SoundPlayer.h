#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

// Answer sounds: short clips stored with the program, played asynchronously;
// a new clip replaces one still playing.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlayer(QObject *parent = nullptr);
    // Plays the clip of that name (case-insensitive); an empty or unknown
    // name stops what is playing.
    virtual void Play(const QString &clip);
    QString lastClip() const { return m_last; }
    int playCount() const { return m_plays; }

    // The clip for a Sound setting (0..3) and a right or wrong answer; empty
    // for any other setting.
    static QString ClipFor(int soundSetting, bool right);
    // The resource path of a clip, or empty when there is none.
    static QString ResourceFor(const QString &clip);

private:
    QSoundEffect *effect(const QString &resource);
    QHash<QString, QSoundEffect *> m_effects;
    QString m_last;
    int m_plays = 0;
};
