// The score statistics window on a large tb_score: opening it on 100,000
// rows, its memory, and deleting 1,000 ticked rows, each against the same
// work done through the storage layer alone.
//
// Every figure is measured in a child process of its own, so that one
// phase's memory does not count in another's.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestDialogs.h"
#include "tests/support/TestEnv.h"
#include "app/Application.h"
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "users/ScoreStore.h"
#include "users/ufrmScoreManage.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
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

// Fills tb_score with kRows exams of 50 examinees over seven groups.
void fillScores(const QString &path)
{
    Database::Transaction transaction(path);
    for (int u = 0; u < 50; ++u)
        Database::Exec(path, QStringLiteral("insert into tb_user(RealName, IDNumber, PWD, Status, LoginTime) values(?, '', '', 1, '')"),
                       {QStringLiteral("考生%1").arg(u, 2, 10, QLatin1Char('0'))});
    Database::Exec(path, QStringLiteral(
        "insert into tb_score(UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
        "select 3 + (x % 50), 1 + (x % 7), 60 + (x % 41), 60 + (x % 41), 40 - (x % 41), (60 + (x % 41)) || '.00%', "
        "datetime(1700000000 + x * 37, 'unixepoch') "
        "from (with recursive n(x) as (select 1 union all select x + 1 from n where x < %1) select x from n)").arg(kRows));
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
        Database::SetKey(kTestKey);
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

// One phase, in this process; prints "name value" lines for the parent.
int runPhase(const QString &phase, const QString &bank)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Folder env(bank);
    const QString path = env.dataFile();
    Database::Query(path, QStringLiteral("select count(*) from tb_user"));  // the keyed open, paid once
    QElapsedTimer timer;
    if (phase == QLatin1String("empty")) {
        Database::Exec(path, QStringLiteral("delete from tb_score"));
        CreateForms();
        openWindow();
        std::printf("rss %.1f\n", statusMb("VmHWM:"));
    } else if (phase == QLatin1String("storage")) {
        timer.start();
        const ResultTable t = Database::Query(path, QString::fromUtf8(kWindowSql));
        std::printf("ms %.1f\nrows %d\nrss %.1f\n", timer.nsecsElapsed() / 1e6, t.RowCount(), statusMb("VmHWM:"));
    } else if (phase == QLatin1String("window")) {
        CreateForms();
        timer.start();
        openWindow();
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("ms %.1f\nrows %d\nrss %.1f\n", ms, frmScoreManage->listedCount(), statusMb("VmHWM:"));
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
        std::printf("ms %.1f\n", timer.nsecsElapsed() / 1e6);
    } else if (phase == QLatin1String("window-delete")) {
        CreateForms();
        openWindow();
        // Every other row of the first 2,000: ticked rows that are not one block.
        for (int r = 0; r < 2 * kDeleted; r += 2)
            frmScoreManage->setRowTicked(r, true);
        env.dialogs.confirmAnswers.enqueue(true);
        timer.start();
        frmScoreManage->mniDeleteClick();
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("ms %.1f\nrows %d\n", ms, frmScoreManage->listedCount());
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

double median(const QString &phase, const QString &bank, const QString &key, int runs, QMap<QString, double> *last = nullptr)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        const QMap<QString, double> v = child(phase, bank);
        values.push_back(v.value(key));
        if (last)
            *last = v;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) != "prepare")
        return runPhase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir temporary;
    const QDir dir(argc == 3 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    const QString bank = dir.path();
    {
        TestEnv env;
        fillScores(env.dataFile());
        Database::CloseAll();
        QDir().mkpath(dir.filePath(QStringLiteral("Data")));
        QFile::copy(env.dataFile(), dir.filePath(QStringLiteral("Data/Data.dll")));
        QFile::copy(env.configFile(), dir.filePath(QStringLiteral("Data/Config.ini")));
    }
    if (argc == 3)
        return 0;  // "prepare DIR": the folder only, for running single phases by hand

    constexpr int runs = 5;
    QMap<QString, double> storage, window;
    const double storageMs = median(QStringLiteral("storage"), bank, QStringLiteral("ms"), runs, &storage);
    const double windowMs = median(QStringLiteral("window"), bank, QStringLiteral("ms"), runs, &window);
    const double emptyRss = median(QStringLiteral("empty"), bank, QStringLiteral("rss"), 3);
    const double storageRss = median(QStringLiteral("storage"), bank, QStringLiteral("rss"), 3);
    const double windowRss = median(QStringLiteral("window"), bank, QStringLiteral("rss"), 3);
    const double storageDelete = median(QStringLiteral("storage-delete"), bank, QStringLiteral("ms"), runs);
    const double storeDelete = median(QStringLiteral("store-delete"), bank, QStringLiteral("ms"), runs);
    QMap<QString, double> deleted;
    const double windowDelete = median(QStringLiteral("window-delete"), bank, QStringLiteral("ms"), runs, &deleted);

    std::printf("score rows: %d (listed by the window: %.0f, by the storage layer: %.0f)\n", kRows, window.value(QStringLiteral("rows")),
                storage.value(QStringLiteral("rows")));
    std::printf("open the score window: median %.1f ms; the same query through the storage layer alone: %.1f ms "
                "(ratio %.2f; target < 500 ms)\n",
                windowMs, storageMs, windowMs / storageMs);
    std::printf("peak resident memory, window with %d rows: %.1f MB; empty window: %.1f MB; storage query alone: %.1f MB "
                "(target < 100 MB)\n",
                kRows, windowRss, emptyRss, storageRss);
    std::printf("delete %d ticked rows: median %.1f ms (of which the score store's deletion alone: %.1f ms); the same rows "
                "deleted one statement each in one transaction through the storage layer: %.1f ms (ratio %.2f; target < 50 ms); "
                "rows left listed: %.0f\n",
                kDeleted, windowDelete, storeDelete, storageDelete, windowDelete / storageDelete, deleted.value(QStringLiteral("rows")));
    return 0;
}
