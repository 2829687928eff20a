#include "AHelper/QtSpeechService.h"

#include <QTextToSpeech>
#include <algorithm>

QtSpeechService::QtSpeechService() = default;

QtSpeechService::~QtSpeechService()
{
    delete m_tts;
}

bool QtSpeechService::ensureEngine()
{
    if (m_tts)
        return m_tts->state() != QTextToSpeech::Error;
    if (m_tried)
        return false;
    m_tried = true;
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return false;
    const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : engines.first();
    m_tts = new QTextToSpeech(engine);
    return m_tts->state() != QTextToSpeech::Error;
}

QVector<QVoice> QtSpeechService::chineseVoices()
{
    QVector<QVoice> result;
    const QList<QLocale> locales = m_tts->availableLocales();
    const QLocale original = m_tts->locale();
    // Voices listed under a Chinese locale, then voices whose name says Chinese.
    for (const QLocale &l : locales) {
        if (l.language() != QLocale::Chinese)
            continue;
        m_tts->setLocale(l);
        for (const QVoice &v : m_tts->availableVoices())
            result.push_back(v);
    }
    if (m_tts->locale() != original)
        m_tts->setLocale(original);
    for (const QVoice &v : m_tts->availableVoices()) {
        const QString n = v.name();
        const bool chinese = n.contains(QLatin1String("Chinese"), Qt::CaseInsensitive)
            || n.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive)
            || n.contains(QLatin1String("Cantonese"), Qt::CaseInsensitive)
            || n.startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
        const bool known = std::any_of(result.begin(), result.end(), [&](const QVoice &r) { return r.name() == n; });
        if (chinese && !known)
            result.push_back(v);
    }
    return result;
}

bool QtSpeechService::ListVoices(const QString &optionalAttributes, QStringList *voices)
{
    voices->clear();
    if (!ensureEngine())
        return false;
    const QString wanted = optionalAttributes.startsWith(QLatin1String("name="))
        ? optionalAttributes.mid(5)
        : QString();
    for (const QVoice &v : chineseVoices()) {
        if (!wanted.isEmpty() && v.name() == wanted)
            voices->prepend(v.name());
        else
            voices->append(v.name());
    }
    return true;
}

bool QtSpeechService::SelectVoice(const QString &selection)
{
    if (!ensureEngine())
        return false;
    const QVector<QVoice> voices = chineseVoices();
    if (voices.isEmpty())
        return false;
    const QString wanted = selection.startsWith(QLatin1String("name=")) ? selection.mid(5) : QString();
    auto it = std::find_if(voices.begin(), voices.end(), [&](const QVoice &v) { return v.name() == wanted; });
    m_tts->setVoice(it != voices.end() ? *it : voices.first());
    return true;
}

void QtSpeechService::SetVolume(int volume)
{
    if (ensureEngine())
        m_tts->setVolume(std::clamp(volume, 0, 100) / 100.0);
}

void QtSpeechService::SetRate(int rate)
{
    if (ensureEngine())
        m_tts->setRate(std::clamp(rate, -10, 10) / 10.0);
}

bool QtSpeechService::Speak(const QString &text)
{
    if (!ensureEngine())
        return false;
    m_tts->stop();
    if (!text.isEmpty())
        m_tts->say(text);
    return m_tts->state() != QTextToSpeech::Error;
}
