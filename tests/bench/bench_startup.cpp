// Start-up to a usable main window, against a bare Qt Widgets window started
// the same way in the same run: offscreen and on a virtual X server, with a
// working speech server, with none and with one that never answers.
//
// Each start is a new process. "Usable" is the main window on screen (exposed)
// with its first question shown; for the bare window, the window exposed.
// The program runs on a copy of the supplied Data folder with read-aloud on.
#include "app/Application.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;

// Processor time of this process so far, in milliseconds.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Child: polls until the window is on screen (and, for the program, filled),
// then says so with the processor time it took.
void reportWhenUsable(QWidget *window, const std::function<bool()> &filled)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, filled, poll] {
        if (!window->windowHandle() || !window->windowHandle()->isExposed() || !filled())
            return;
        poll->stop();
        std::printf("ready %.3f\n", cpuMs());
        std::fflush(stdout);
        window->close();
    });
    poll->start(1);
}

int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(984, 692);
    window.showMaximized();
    reportWhenUsable(&window, [] { return true; });
    return QApplication::exec();
}

int program(int argc, char **argv, const QString &folder)
{
    Application app(argc, argv);
    SetupApplicationLook();
    SetAppDir(folder);
    return RunProgram([] {
        reportWhenUsable(frmMain, [] { return frmMain->questionBox()->title().contains(QStringLiteral("题库共")); });
    });
}

struct Start
{
    double wall = -1;  // ms from starting the process to its report
    double cpu = -1;   // processor ms the child had used by then
};

// Parent: one start.
Start timeStart(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(arguments);
    QElapsedTimer t;
    t.start();
    child.start();
    Start result;
    QByteArray out;
    while (child.waitForReadyRead(30000)) {
        out += child.readAllStandardOutput();
        if (out.contains("ready") && out.endsWith('\n')) {
            result.wall = double(t.nsecsElapsed()) / 1e6;
            result.cpu = out.mid(out.indexOf("ready") + 6).trimmed().toDouble();
            break;
        }
    }
    if (!child.waitForFinished(30000))
        child.kill();
    child.waitForFinished();
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

bool waitForFile(const QString &path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < ms)
        QThread::msleep(20);
    return QFile::exists(path);
}

QString copyDataFolder(const QTemporaryDir &dir)
{
    const QString from = QStringLiteral(PRODUCT_DATA_DIR);
    const QString to = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")))
            QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    WriteIniBool(QStringLiteral("Main"), QStringLiteral("ReadTest"), true, to + QStringLiteral("/Config.ini"));
    return dir.path();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--bare") == 0)
        return bareWindow(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--program") == 0)
        return program(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir programDir, speechDir;
    const QString folder = copyDataFolder(programDir);

    // A speech server of our own, one that never answers, and an address with none.
    QProcess speechd;
    speechd.start(QStringLiteral("speech-dispatcher"),
                  {QStringLiteral("--run-single"), QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                   QStringLiteral("--socket-path"), speechDir.filePath(QStringLiteral("speechd.sock")),
                   QStringLiteral("--pid-file"), speechDir.filePath(QStringLiteral("speechd.pid")),
                   QStringLiteral("--log-dir"), speechDir.path(), QStringLiteral("--timeout"), QStringLiteral("0")});
    QLocalServer mute;
    mute.listen(speechDir.filePath(QStringLiteral("mute.sock")));
    const bool speechReady = waitForFile(speechDir.filePath(QStringLiteral("speechd.sock")), 60000);

    // A virtual X server on a free display.
    int display = 91;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
        ++display;
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const bool xReady = waitForFile(QStringLiteral("/tmp/.X11-unix/X%1").arg(display), 20000);

    struct Platform
    {
        const char *name;
        QString qpa;
        bool ready;
    };
    const Platform platforms[] = {{"offscreen", QStringLiteral("offscreen"), true},
                                  {"Xvfb", QStringLiteral("xcb"), xReady}};
    struct Server
    {
        const char *name;
        QString socket;
        bool ready;
    };
    const Server servers[] = {{"working speech server", QStringLiteral("speechd.sock"), speechReady},
                              {"no speech server", QStringLiteral("none.sock"), true},
                              {"server that never answers", QStringLiteral("mute.sock"), true}};

    std::printf("Start-up to a usable main window: median of %d paired starts, ms from starting the process,\n"
                "and the processor time the process had used by then (less affected by a loaded machine)\n"
                "bank %s\n\n",
                kRuns, qPrintable(QDir(folder).filePath(QStringLiteral("Data/Data.dll"))));
    std::printf("%-10s %-27s %9s %9s %7s   %9s %9s %7s\n", "platform", "speech", "bare", "program", "ratio", "bare cpu",
                "prog cpu", "ratio");
    for (const Platform &p : platforms) {
        if (!p.ready) {
            std::printf("%-10s (not available)\n", p.name);
            continue;
        }
        for (const Server &s : servers) {
            if (!s.ready) {
                std::printf("%-10s %-27s (not available)\n", p.name, s.name);
                continue;
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), p.qpa);
            env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
            env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + speechDir.filePath(s.socket));
            std::vector<double> bare, prog, bareCpu, progCpu;
            for (int i = 0; i < kRuns; ++i) {
                const Start b = timeStart({QStringLiteral("--bare")}, env);
                const Start g = timeStart({QStringLiteral("--program"), folder}, env);
                bare.push_back(b.wall);
                bareCpu.push_back(b.cpu);
                prog.push_back(g.wall);
                progCpu.push_back(g.cpu);
            }
            const double b = median(bare), g = median(prog), bc = median(bareCpu), gc = median(progCpu);
            std::printf("%-10s %-27s %9.1f %9.1f %6.2fx   %9.1f %9.1f %6.2fx\n", p.name, s.name, b, g, g / b, bc, gc, gc / bc);
            std::fflush(stdout);
        }
    }
    std::printf("\ntarget: the program within 3x the bare window\n");
    xvfb.terminate();
    xvfb.waitForFinished();
    speechd.terminate();
    speechd.waitForFinished();
    return 0;
}
