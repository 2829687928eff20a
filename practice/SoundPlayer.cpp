/*
 * Turns a sound setting and an answer outcome into a clip name and finds that clip's resource by
 * case-insensitive file name. The clip plays through a cached QSoundEffect kept per resource and
 * owned by the player. Play stops every cached effect first, then records the clip and counts only
 * clips that resolve to a resource.
 */
#include "practice/SoundPlayer.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

// The clips are compiled into a static library; register them once.
static void initSoundResources()
{
    // A function-local static runs its initialiser only once per process, however many players are
    // built.
    static const bool done = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    Q_UNUSED(done);
}

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent)
{
    initSoundResources();
}

QString SoundPlayer::ClipFor(int soundSetting, bool right)
{
    // The setting indexes this table directly, which is why only 0 to 3 are accepted.
    static const char *const kVoices[] = {"Child", "Chinese", "Yueyu", "English"};
    if (soundSetting < 0 || soundSetting > 3)
        return QString();
    return QLatin1String(kVoices[soundSetting]) + (right ? QStringLiteral("_Right") : QStringLiteral("_Wrong"));
}

QString SoundPlayer::ResourceFor(const QString &clip)
{
    if (clip.isEmpty())
        return QString();
    initSoundResources();
    const QStringList names = QDir(QStringLiteral(":/sounds")).entryList(QDir::Files);
    for (const QString &name : names)
        if (name.compare(clip, Qt::CaseInsensitive) == 0)
            return QStringLiteral(":/sounds/") + name;
    return QString();
}

QSoundEffect *SoundPlayer::effect(const QString &resource)
{
    // The reference into the hash lets a new effect be stored in place; its parent is this player,
    // which owns it.
    QSoundEffect *&e = m_effects[resource];
    if (!e) {
        e = new QSoundEffect(this);
        e->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    return e;
}

void SoundPlayer::Play(const QString &clip)
{
    for (QSoundEffect *e : std::as_const(m_effects))
        e->stop();
    m_last = clip;
    const QString resource = ResourceFor(clip);
    if (resource.isEmpty())
        return;
    // Only clips that resolve to a resource count as plays.
    ++m_plays;
    effect(resource)->play();
}
