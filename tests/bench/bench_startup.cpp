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

void report(const char *what)
{
    std::printf("%s %.3f\n", what, cpuMs());
    std::fflush(stdout);
}

// Child: a bare window, reported once it is on screen.
int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(984, 692);
    window.showMaximized();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll.stop();
        report("ready");
        report("idle");
        window.close();
    });
    poll.start(1);
    return QApplication::exec();
}

// Child: the program, reported once its main window is on screen with the
// first question ("ready"), and once it has made its other windows ("idle").
int program(int argc, char **argv, const QString &folder)
{
    Application app(argc, argv);
    SetupApplicationLook();
    SetAppDir(folder);
    return RunProgram([] {
        report("ready");
        QTimer::singleShot(0, frmMain, [] {
            report("idle");
            frmMain->close();
        });
    });
}

struct Start
{
    double wall = -1, idleWall = -1;  // ms from starting the process to its reports
    double cpu = -1;                  // processor ms the child had used when ready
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
    while (result.idleWall < 0 && child.waitForReadyRead(30000)) {
        out += child.readAllStandardOutput();
        if (result.wall < 0 && out.contains("ready")) {
            result.wall = double(t.nsecsElapsed()) / 1e6;
            result.cpu = out.mid(out.indexOf("ready") + 6).split('\n').first().trimmed().toDouble();
        }
        if (out.contains("idle"))
            result.idleWall = double(t.nsecsElapsed()) / 1e6;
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

    std::printf("Start-up to a usable main window (on screen, first question shown): median of %d paired\n"
                "starts, ms from starting the process; the processor time used by then (less affected by a\n"
                "loaded machine); and ms until the program has also made its other windows (idle).\n"
                "bank %s\n\n",
                kRuns, qPrintable(QDir(folder).filePath(QStringLiteral("Data/Data.dll"))));
    std::printf("%-10s %-26s %7s %8s %6s   %8s %8s %6s   %8s %6s\n", "platform", "speech", "bare", "program", "ratio",
                "bare cpu", "prog cpu", "ratio", "idle", "ratio");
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
            std::vector<double> bare, prog, bareCpu, progCpu, progIdle;
            for (int i = 0; i < kRuns; ++i) {
                const Start b = timeStart({QStringLiteral("--bare")}, env);
                const Start g = timeStart({QStringLiteral("--program"), folder}, env);
                bare.push_back(b.wall);
                bareCpu.push_back(b.cpu);
                prog.push_back(g.wall);
                progCpu.push_back(g.cpu);
                progIdle.push_back(g.idleWall);
            }
            const double b = median(bare), g = median(prog), bc = median(bareCpu), gc = median(progCpu),
                         gi = median(progIdle);
            std::printf("%-10s %-26s %7.1f %8.1f %5.2fx   %8.1f %8.1f %5.2fx   %8.1f %5.2fx\n", p.name, s.name, b, g, g / b,
                        bc, gc, gc / bc, gi, gi / b);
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
