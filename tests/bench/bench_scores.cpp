// The score statistics window on a large tb_score: opening it on 10,000 and
// on 100,000 rows, its memory, and deleting 1,000 ticked rows, each against
// the same work done through the storage layer alone.
//
// Every figure is measured in a child process of its own, so that one
// phase's memory does not count in another's.
#include "tests/support/TestDialogs.h"
#include "tests/support/TestEnv.h"
#include "app/Application.h"
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "users/ScoreStore.h"
#include "users/ufrmScoreManage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kDeleted = 1000;

// Resident and peak resident memory of this process, in MB.
double statusMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The query of the window's list, unfiltered, as the storage layer alone runs it.
const char *kWindowSql =
    " select c.id, a.id, a.RealName, c.Car, c.Score, c.RightCount, c.WrongCount, \r\n"
    "        c.RightPercent, c.CreateTime \r\n"
    " from tb_score c join tb_user a on a.id = c.UserID \r\n"
    " where 1 = 1 \r\n"
    " order by c.CreateTime desc \r\n";

// Fills tb_score with the given number of exams of 50 examinees over seven groups.
void fillScores(const QString &path, int rows)
{
    Database::Transaction transaction(path);
    for (int u = 0; u < 50; ++u)
        Database::Exec(path, QStringLiteral("insert into tb_user(RealName, IDNumber, PWD, Status, LoginTime) values(?, '', '', 1, '')"),
                       {QStringLiteral("考生%1").arg(u, 2, 10, QLatin1Char('0'))});
    Database::Exec(path, QStringLiteral(
        "insert into tb_score(UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
        "select 3 + (x % 50), 1 + (x % 7), 60 + (x % 41), 60 + (x % 41), 40 - (x % 41), (60 + (x % 41)) || '.00%', "
        "datetime(1700000000 + x * 37, 'unixepoch') "
        "from (with recursive n(x) as (select 1 union all select x + 1 from n where x < %1) select x from n)").arg(rows));
    transaction.Commit();
}

// A program folder of this process's own: a copy of the prepared one.
struct Folder
{
    QTemporaryDir dir;
    TestDialogs dialogs;
    explicit Folder(const QString &prepared)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("Data")));
        for (const QString &name : {QStringLiteral("Data.dll"), QStringLiteral("Config.ini")})
            QFile::copy(prepared + QStringLiteral("/Data/") + name, dir.filePath(QStringLiteral("Data/") + name));
        QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::link(SqlcipherLibrary(), dir.filePath(QStringLiteral("Data/ovant.dll")));
        SetAppDir(dir.path());
        LoadSqliteLibrary();
        Database::SetKey(TestKey());
        SetDialogs(&dialogs);
    }
    ~Folder()
    {
        Database::CloseAll();
        SetDialogs(nullptr);
    }
    QString dataFile() const { return dir.filePath(QStringLiteral("Data/Data.dll")); }
};

void openWindow()
{
    CurrentUserID = QStringLiteral("1");
    CurrentRealName = QStringLiteral("管理员");
    ShowScoreWindow();
    QCoreApplication::processEvents();
}

// Wall time and this thread's processor time: on a loaded machine the
// processor time tells what an idle one would take.
class Stopwatch
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = cpuMs();
    }
    // "ms" and "cpu" lines for the parent.
    void print() const { std::printf("ms %.1f\ncpu %.1f\n", m_wall.nsecsElapsed() / 1e6, cpuMs() - m_cpu); }

private:
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

// One phase, in this process; prints "name value" lines for the parent.
int runPhase(const QString &phase, const QString &bank)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Folder env(bank);
    const QString path = env.dataFile();
    Database::Query(path, QStringLiteral("select count(*) from tb_user"));  // the keyed open, paid once
    Stopwatch timer;
    if (phase == QLatin1String("empty")) {
        Database::Exec(path, QStringLiteral("delete from tb_score"));
        CreateForms();
        openWindow();
        std::printf("rss %.1f\n", statusMb("VmHWM:"));
    } else if (phase == QLatin1String("storage")) {
        timer.start();
        const ResultTable t = Database::Query(path, QString::fromUtf8(kWindowSql));
        timer.print();
        std::printf("rows %d\nrss %.1f\n", t.RowCount(), statusMb("VmHWM:"));
    } else if (phase == QLatin1String("window")) {
        CreateForms();
        timer.start();
        openWindow();
        timer.print();
        std::printf("rows %d\nrss %.1f\n", frmScoreManage->listedCount(), statusMb("VmHWM:"));
    } else if (phase == QLatin1String("storage-delete") || phase == QLatin1String("store-delete")) {
        // The rows the window's phase ticks: every other one of the newest 2,000.
        const ResultTable newest = Database::Query(
            path, QStringLiteral("select id from tb_score order by CreateTime desc limit %1").arg(2 * kDeleted));
        QVector<qint64> ids;
        int n = 0;
        for (ResultTable t = newest; !t.Eof(); t.Next())
            if (n++ % 2 == 0)
                ids << t.FieldAsInteger(QStringLiteral("id"));
        timer.start();
        if (phase == QLatin1String("store-delete")) {
            DeleteScores(ids);
        } else {
            Database::Transaction transaction(path);
            for (const qint64 id : ids)
                Database::Exec(path, QStringLiteral(" delete from tb_score \r\n where id = ? \r\n"), {id});
            transaction.Commit();
        }
        timer.print();
    } else if (phase == QLatin1String("window-delete")) {
        CreateForms();
        openWindow();
        // Every other row of the first 2,000: ticked rows that are not one block.
        for (int r = 0; r < 2 * kDeleted; r += 2)
            frmScoreManage->setRowTicked(r, true);
        env.dialogs.confirmAnswers.enqueue(true);
        timer.start();
        frmScoreManage->mniDeleteClick();
        timer.print();
        std::printf("rows %d\n", frmScoreManage->listedCount());
    }
    std::fflush(stdout);
    DestroyForms();
    return 0;
}

QMap<QString, double> child(const QString &phase, const QString &bank)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {phase, bank});
    p.waitForFinished(-1);
    QMap<QString, double> values;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    if (p.exitCode() != 0 || values.isEmpty())
        std::fprintf(stderr, "phase %s failed\n", qPrintable(phase));
    return values;
}

// A program folder in dir whose database holds the given number of score rows.
void prepare(const QDir &dir, int rows)
{
    TestEnv env;
    fillScores(env.dataFile(), rows);
    Database::CloseAll();
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    QFile::copy(env.dataFile(), dir.filePath(QStringLiteral("Data/Data.dll")));
    QFile::copy(env.configFile(), dir.filePath(QStringLiteral("Data/Config.ini")));
}

// Measures every phase on a fresh folder of the given size and prints the figures.
void benchmark(int rows)
{
    QTemporaryDir temporary;
    const QString bank = temporary.path();
    prepare(QDir(bank), rows);

    constexpr int runs = 5;
    // Medians over runs of each phase, wall time and processor time.
    auto measure = [&](const char *phase, int times) {
        QVector<QMap<QString, double>> results;
        for (int i = 0; i < times; ++i)
            results << child(QString::fromLatin1(phase), bank);
        auto med = [&](const char *key) {
            std::vector<double> v;
            for (const auto &r : results)
                v.push_back(r.value(QString::fromLatin1(key)));
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        QMap<QString, double> m;
        for (const char *key : {"ms", "cpu", "rss", "rows"})
            m.insert(QString::fromLatin1(key), med(key));
        return m;
    };
    const QMap<QString, double> storage = measure("storage", runs);
    const QMap<QString, double> window = measure("window", runs);
    const QMap<QString, double> empty = measure("empty", 3);
    const QMap<QString, double> storageDelete = measure("storage-delete", runs);
    const QMap<QString, double> storeDelete = measure("store-delete", runs);
    const QMap<QString, double> windowDelete = measure("window-delete", runs);
    auto ms = [](const QMap<QString, double> &m) { return m.value(QStringLiteral("ms")); };
    auto cpu = [](const QMap<QString, double> &m) { return m.value(QStringLiteral("cpu")); };

    std::printf("score rows: %d (listed by the window: %.0f, by the storage layer: %.0f); times are medians, "
                "wall (processor)\n",
                rows, window.value(QStringLiteral("rows")), storage.value(QStringLiteral("rows")));
    std::printf("open the score window: %.1f ms (%.1f ms); the same query through the storage layer alone: %.1f ms "
                "(%.1f ms); ratio %.2f (%.2f); target < 500 ms\n",
                ms(window), cpu(window), ms(storage), cpu(storage), ms(window) / ms(storage), cpu(window) / cpu(storage));
    std::printf("peak resident memory, window with %d rows: %.1f MB; empty window: %.1f MB; storage query alone: %.1f MB; "
                "target < 100 MB\n",
                rows, window.value(QStringLiteral("rss")), empty.value(QStringLiteral("rss")), storage.value(QStringLiteral("rss")));
    std::printf("delete %d ticked rows: %.1f ms (%.1f ms), of which the score store's deletion %.1f ms (%.1f ms); the same rows "
                "deleted one statement each in one transaction through the storage layer: %.1f ms (%.1f ms); ratio %.2f (%.2f); "
                "target < 50 ms; rows left listed: %.0f\n\n",
                kDeleted, ms(windowDelete), cpu(windowDelete), ms(storeDelete), cpu(storeDelete), ms(storageDelete),
                cpu(storageDelete), ms(windowDelete) / ms(storageDelete), cpu(windowDelete) / cpu(storageDelete),
                windowDelete.value(QStringLiteral("rows")));
    std::fflush(stdout);
}

}  // namespace

// "bench_scores": both sizes; "bench_scores prepare DIR [ROWS]": the folder
// only, for running single phases by hand ("bench_scores PHASE DIR").
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) != "prepare")  // one phase, in a child
        return runPhase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "prepare") {
        prepare(QDir(QString::fromLocal8Bit(argv[2])), argc > 3 ? QByteArray(argv[3]).toInt() : 100000);
        return 0;
    }
    for (const int rows : {10000, 100000})
        benchmark(rows);
    return 0;
}
