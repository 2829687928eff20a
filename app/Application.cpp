#include "app/Application.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/QtSpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/StartupCheck.h"
#include "AHelper/WidgetDialogs.h"
#include "AHelper/Sqlite/Database.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFont>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

// Closes every database connection, folding the journal back, whichever way
// the program ends.
struct ConnectionsClosedAtEnd
{
    ~ConnectionsClosedAtEnd() { Database::CloseAll(); }
};

// Runs the work once the main window is on screen and its first show step
// has run to its end (the placeholder examinee is its last step), or after a
// while if that never happens. The show step lets events run while it fills
// the answer card, so a plain queued call could come in the middle of it.
void WhenFirstShown(std::function<void()> work)
{
    auto *poll = new QTimer(frmMain);
    QElapsedTimer since;
    since.start();
    QObject::connect(poll, &QTimer::timeout, frmMain, [poll, since, work = std::move(work)] {
        const bool onScreen = frmMain->windowHandle() && frmMain->windowHandle()->isExposed();
        if ((!onScreen || CurrentUserID.isEmpty()) && since.elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        work();
    });
    poll->start(5);
}

}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
        endRequested();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

Application::~Application()
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

void Application::endRequested()
{
    closeAllWindows();
    for (QWidget *w : topLevelWidgets())
        if (w->isVisible())
            return;  // a window asked to stay (an exam in progress)
    quit();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (abi::__forced_unwind &) {
        throw;  // a thread being cancelled must unwind to its end
    } catch (const std::exception &e) {
        ShowError(QString::fromStdString(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}

void SetupApplicationLook()
{
    QApplication::setApplicationName(QStringLiteral("DriverTrainer"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int RunProgram(const std::function<void()> &onShown)
{
    ConnectionsClosedAtEnd closeConnections;
    // Boxes and speech of the platform, unless a test has put its own in.
    WidgetDialogs widgetDialogs;
    const bool ownDialogs = !DialogsInstalled();
    if (ownDialogs)
        SetDialogs(&widgetDialogs);
    int rc = 1;
    std::unique_ptr<QtSpeechService> speech;
    if (!SpeechInstalled()) {
        speech = std::make_unique<QtSpeechService>();
        SetSpeech(speech.get());
    }
    // The first windows are made while the bank's key is derived; none is
    // shown before the bank has been checked.
    StartupResult start = CheckStartupFiles();
    // The main window's show step ends by choosing the examinee; an earlier
    // run in the same process must not make it look done already.
    CurrentUserID.clear();
    if (start.outcome != StartupResult::Outcome::Failed) {
        QString windowError;
        try {
            CreateFirstForms();
        } catch (const SqlError &e) {
            windowError = e.text();
        }
        start = CheckStartupBank(start);
        if (start.outcome != StartupResult::Outcome::Failed && !windowError.isEmpty())
            start = {StartupResult::Outcome::Failed, StartupFailedMessage(windowError), start.note};
        if (start.outcome == StartupResult::Outcome::Failed)
            DestroyForms();
    }
    if (start.outcome == StartupResult::Outcome::Failed) {
        qWarning().noquote() << QString(start.message).replace(QLatin1String("\r\r"), QLatin1String("\n"));
        ShowError(start.message);
    } else {
        frmMain->showMaximized();
        // The rest waits until the main window is on screen and filled: the
        // other windows, the note on a read-only folder, then the speech
        // engine (which may start a speech server, or fail with a message).
        WhenFirstShown([&start, &onShown, speech = speech.get()] {
            if (onShown)
                onShown();
            CreateOtherForms();
            if (start.outcome == StartupResult::Outcome::ReadOnly)
                ShowInfo(start.message);
            if (!start.note.isEmpty())
                ShowError(start.note);
            if (speech)
                speech->Start();
        });
        rc = QApplication::exec();
        DestroyForms();
    }
    if (speech) {
        SetSpeech(nullptr);
        speech.reset();
    }
    if (ownDialogs)
        SetDialogs(nullptr);
    if (QtSpeechService::ThreadLeftRunning()) {
        // Everything is saved and closed; the global clean-up is skipped
        // because the speech thread may still be inside the library.
        // Only our own streams: the speech library's socket stream is locked
        // by its reader thread, which waits for the server.
        Database::CloseAll();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(rc);
    }
    return rc;
}
