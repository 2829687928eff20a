/*
 * Speaks text through Qt's text-to-speech on a thread of its own, so a slow or hanging speech
 * server cannot block the caller's thread. QtSpeechService stays on the caller's thread and only
 * posts queued tasks to SpeechWorker, which creates the engine on first use and owns it;
 * SpeechShared holds the state both threads use. Speak stores the newest text under the mutex and
 * posts speakLatest, so texts sent faster than the engine takes them collapse into the last one.
 * The voice list comes back as a queued call bounded by a timeout, and destruction sets stopping
 * before the worker is deleted on its own thread.
 */
#include "AHelper/QtSpeechService.h"

#include <QMutex>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>
#include <algorithm>
#include <atomic>

// State both threads touch.
struct SpeechShared
{
    std::atomic<bool> stopping{false};  // the service is going: do nothing more
    std::atomic<bool> broken{false};    // the engine could not be started
    QMutex mutex;                       // held while posting to the service
    QString text;                       // the latest text to speak
    // True while a posted text has not yet been taken by speakLatest; read and written only under
    // the mutex.
    bool pending = false;
};

// Lives on the speech thread and owns the engine.
class SpeechWorker : public QObject
{
public:
    explicit SpeechWorker(std::shared_ptr<SpeechShared> shared) : m_shared(std::move(shared)) {}
    // Runs on the speech thread, because the service's destructor deletes the worker from a task
    // queued there.
    ~SpeechWorker() override { delete m_tts; }

    // The Chinese voices, listed once; false without an engine.
    bool voices(QStringList *names)
    {
        if (!ensureVoices())
            return false;
        for (const QVoice &v : m_chinese)
            names->append(v.name());
        return true;
    }

    void selectVoice(const QString &wanted)
    {
        if (!ensureVoices() || m_chinese.isEmpty())
            return;
        auto it = std::find_if(m_chinese.begin(), m_chinese.end(), [&](const QVoice &v) { return v.name() == wanted; });
        // A name that is not found, including the empty name nameOf gives, selects the first
        // Chinese voice.
        m_tts->setVoice(it != m_chinese.end() ? *it : m_chinese.first());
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
            QMutexLocker lock(&m_shared->mutex);
            // When Speak ran several times before this task, the first queued speakLatest takes
            // the one pending text and the others return here.
            if (!m_shared->pending)
                return;
            text = m_shared->text;
            m_shared->pending = false;
        }
        if (!ensureEngine())
            return;
        // Stops any text still being spoken so the newest one starts at once; an empty text only
        // silences.
        m_tts->stop();
        if (!text.isEmpty())
            m_tts->say(text);
        if (m_tts->state() == QTextToSpeech::Error)
            m_shared->broken = true;
    }

private:
    bool ensureEngine()
    {
        if (m_tts)
            return m_tts->state() != QTextToSpeech::Error;
        // The engine is created at most once; after a failure every later call returns false
        // without trying again.
        if (m_tried)
            return false;
        m_tried = true;
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) {
            m_shared->broken = true;
            return false;
        }
        // The speechd engine is chosen when present; otherwise the first engine listed.
        const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : engines.first();
        m_tts = new QTextToSpeech(engine);
        if (m_tts->state() == QTextToSpeech::Error)
            m_shared->broken = true;
        return !m_shared->broken;
    }

    bool ensureVoices()
    {
        if (!ensureEngine())
            return false;
        if (!m_listed) {
            m_chinese = chineseVoices();
            m_listed = true;
        }
        return true;
    }

    QVector<QVoice> chineseVoices()
    {
        QVector<QVoice> result;
        // Voices of every Chinese locale are gathered by switching the engine's locale, which is
        // restored afterwards. Voices of the current locale whose names look Chinese are then
        // added, skipping names already gathered.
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

    std::shared_ptr<SpeechShared> m_shared;
    QTextToSpeech *m_tts = nullptr;
    bool m_tried = false;
    bool m_listed = false;
    QVector<QVoice> m_chinese;
};

namespace {
// How long the end of the program waits for a busy speech thread.
constexpr unsigned long kStopWaitMs = 500;
// Set when the speech thread did not end in time; ThreadLeftRunning reports it.
std::atomic<bool> g_threadLeftRunning{false};

QString nameOf(const QString &selection)
{
    // "name=Foo" gives "Foo"; a selection without that prefix gives an empty name.
    return selection.startsWith(QLatin1String("name=")) ? selection.mid(5) : QString();
}
}  // namespace

// The worker has no parent and is moved to the speech thread; the timer is a child of the service
// and fires on the service's thread.
QtSpeechService::QtSpeechService(int waitForVoicesMs)
    : m_shared(std::make_shared<SpeechShared>()), m_thread(new QThread), m_worker(new SpeechWorker(m_shared)),
      m_voiceTimeout(new QTimer(this))
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker->moveToThread(m_thread);
    m_voiceTimeout->setSingleShot(true);
    m_voiceTimeout->setInterval(waitForVoicesMs);
    // A speech server that does not answer is as good as none.
    connect(m_voiceTimeout, &QTimer::timeout, this, [this] { DeliverVoices(false, {}); });
}

void QtSpeechService::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread->start();
    // The timeout runs only while the list is awaited; StartVoiceList called before Start leaves
    // the starting of the timer to this point.
    if (VoiceListState() == VoiceList::Waiting)
        m_voiceTimeout->start();
}

QtSpeechService::~QtSpeechService()
{
    // The thread never ran, so the worker and the thread are deleted here directly.
    if (!m_started) {
        delete m_worker;
        delete m_thread;
        return;
    }
    {
        // From here on the worker posts nothing to this object.
        QMutexLocker lock(&m_shared->mutex);
        // Set under the mutex that StartVoiceList's task holds while it checks stopping and posts
        // back, so once this block ends nothing more reaches this object.
        m_shared->stopping = true;
    }
    QThread *thread = m_thread;
    // Queued behind every task already posted; it deletes the worker, and with it the engine, on
    // the speech thread, then ends that thread's event loop.
    QMetaObject::invokeMethod(m_worker, [w = m_worker, thread] {
        delete w;
        thread->quit();
    }, Qt::QueuedConnection);
    // A thread that does not end within kStopWaitMs is not deleted and is left running, and the
    // flag records this.
    if (thread->wait(kStopWaitMs))
        delete thread;
    else
        g_threadLeftRunning = true;  // inside the speech server: it ends with the process
}

bool QtSpeechService::ThreadLeftRunning()
{
    return g_threadLeftRunning;
}

void QtSpeechService::post(std::function<void(SpeechWorker &)> task)
{
    // Tasks run in the order posted, on the speech thread; each checks stopping when it runs, so
    // tasks still queued at destruction do nothing.
    QMetaObject::invokeMethod(m_worker, [w = m_worker, shared = m_shared, task = std::move(task)] {
        if (!shared->stopping)
            task(*w);
    }, Qt::QueuedConnection);
}

void QtSpeechService::StartVoiceList()
{
    // The timeout is started only once the thread runs; Start starts it otherwise.
    if (m_started)
        m_voiceTimeout->start();
    post([shared = m_shared, service = this](SpeechWorker &w) {
        QStringList names;
        const bool engine = w.voices(&names);
        // The check of stopping and the posting back happen under the mutex, so they cannot
        // interleave with the destructor setting stopping.
        QMutexLocker lock(&shared->mutex);
        if (shared->stopping)
            return;
        QMetaObject::invokeMethod(service, [service, engine, names] {
            service->m_voiceTimeout->stop();
            service->DeliverVoices(engine, names);
        }, Qt::QueuedConnection);
    });
}

bool QtSpeechService::SelectVoice(const QString &selection)
{
    // Once the engine is known to be broken or absent, nothing is posted and false is returned.
    if (m_shared->broken || VoiceListState() == VoiceList::NoEngine)
        return false;
    post([name = nameOf(selection)](SpeechWorker &w) { w.selectVoice(name); });
    return true;
}

void QtSpeechService::SetVolume(int volume)
{
    post([volume](SpeechWorker &w) { w.setVolume(volume); });
}

void QtSpeechService::SetRate(int rate)
{
    post([rate](SpeechWorker &w) { w.setRate(rate); });
}

bool QtSpeechService::Speak(const QString &text)
{
    if (m_shared->broken || VoiceListState() == VoiceList::NoEngine)
        return false;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->text = text;
        m_shared->pending = true;
    }
    // Only the request is queued; the text itself is taken from SpeechShared when the task runs.
    post([](SpeechWorker &w) { w.speakLatest(); });
    return true;
}
