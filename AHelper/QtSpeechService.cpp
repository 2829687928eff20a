#include "AHelper/QtSpeechService.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <algorithm>
#include <memory>

// Lives on the speech thread and owns the engine.
class SpeechWorker : public QObject
{
public:
    std::atomic<bool> broken{false};  // the engine could not be started

    // The Chinese voices, the named one first; false without an engine.
    bool voices(const QString &wanted, QStringList *out)
    {
        out->clear();
        if (!ensureEngine())
            return false;
        for (const QVoice &v : chineseVoices()) {
            if (!wanted.isEmpty() && v.name() == wanted)
                out->prepend(v.name());
            else
                out->append(v.name());
        }
        return true;
    }

    void selectVoice(const QString &wanted)
    {
        if (!ensureEngine())
            return;
        const QVector<QVoice> list = chineseVoices();
        if (list.isEmpty())
            return;
        auto it = std::find_if(list.begin(), list.end(), [&](const QVoice &v) { return v.name() == wanted; });
        m_tts->setVoice(it != list.end() ? *it : list.first());
    }

    void setVolume(int volume)
    {
        if (ensureEngine())
            m_tts->setVolume(std::clamp(volume, 0, 100) / 100.0);
    }

    void setRate(int rate)
    {
        if (ensureEngine())
            m_tts->setRate(std::clamp(rate, -10, 10) / 10.0);
    }

    // Speaks the latest text posted; texts overtaken by a newer one are dropped.
    void speakLatest()
    {
        QString text;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_pending)
                return;
            text = m_text;
            m_pending = false;
        }
        if (!ensureEngine())
            return;
        m_tts->stop();
        if (!text.isEmpty())
            m_tts->say(text);
        if (m_tts->state() == QTextToSpeech::Error)
            broken = true;
    }

    void post(const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        m_text = text;
        m_pending = true;
    }

    ~SpeechWorker() override { delete m_tts; }

private:
    bool ensureEngine()
    {
        if (m_tts)
            return m_tts->state() != QTextToSpeech::Error;
        if (m_tried)
            return false;
        m_tried = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) {
            broken = true;
            return false;
        }
        const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : engines.first();
        m_tts = new QTextToSpeech(engine);
        if (m_tts->state() == QTextToSpeech::Error)
            broken = true;
        return !broken;
    }

    QVector<QVoice> chineseVoices()
    {
        QVector<QVoice> result;
        const QLocale original = m_tts->locale();
        for (const QLocale &l : m_tts->availableLocales()) {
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

    QTextToSpeech *m_tts = nullptr;
    bool m_tried = false;
    QMutex m_mutex;
    QString m_text;
    bool m_pending = false;
};

namespace {
// How long the voice list may keep a window waiting for the speech server.
constexpr int kVoiceListWaitMs = 4000;

QString nameOf(const QString &selection)
{
    return selection.startsWith(QLatin1String("name=")) ? selection.mid(5) : QString();
}
}  // namespace

QtSpeechService::QtSpeechService() : m_thread(new QThread), m_worker(new SpeechWorker)
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

QtSpeechService::~QtSpeechService()
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { delete w; }, Qt::QueuedConnection);
    m_thread->quit();
    // A speech server that never answers must not keep the program from ending.
    if (!m_thread->wait(1500)) {
        m_thread->terminate();
        m_thread->wait(500);
    }
    delete m_thread;
}

bool QtSpeechService::ListVoices(const QString &optionalAttributes, QStringList *voices)
{
    struct Reply
    {
        QSemaphore done;
        QStringList voices;
        bool ok = false;
    };
    auto reply = std::make_shared<Reply>();
    const QString wanted = nameOf(optionalAttributes);
    QMetaObject::invokeMethod(m_worker, [w = m_worker, reply, wanted] {
        reply->ok = w->voices(wanted, &reply->voices);
        reply->done.release();
    }, Qt::QueuedConnection);
    if (!reply->done.tryAcquire(1, kVoiceListWaitMs)) {
        voices->clear();
        return false;  // the speech server does not answer: as good as none
    }
    *voices = reply->voices;
    return reply->ok;
}

bool QtSpeechService::SelectVoice(const QString &selection)
{
    if (m_worker->broken)
        return false;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, name = nameOf(selection)] { w->selectVoice(name); }, Qt::QueuedConnection);
    return true;
}

void QtSpeechService::SetVolume(int volume)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, volume] { w->setVolume(volume); }, Qt::QueuedConnection);
}

void QtSpeechService::SetRate(int rate)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, rate] { w->setRate(rate); }, Qt::QueuedConnection);
}

bool QtSpeechService::Speak(const QString &text)
{
    if (m_worker->broken)
        return false;
    m_worker->post(text);
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->speakLatest(); }, Qt::QueuedConnection);
    return true;
}
