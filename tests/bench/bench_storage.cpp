// Per-call cost of the storage layer on a keyed bank against the same bank
// unkeyed, both through one kept connection, on a bank several times larger
// than SQLite's page cache, so that most calls read (and, keyed, decipher)
// pages from the file. The key derivation paid once per file is reported on
// its own.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestEnv.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int kPerChapter = 2500;  // questions in each chapter table
constexpr int kCalls = 2000;
constexpr int kUpdates = 150;  // each one syncs the journal

QString buildBank(const QString &dir, const QByteArray &key, const QVector<SourceChapter> &chapters)
{
    Database::SetKey(key);
    const QString out = dir + (key.isEmpty() ? QStringLiteral("/plain.db") : QStringLiteral("/keyed.db"));
    WriteBank({dir + QStringLiteral("/src"), out, QStringLiteral("x")}, chapters);
    Database::CloseAll();
    return out;
}

struct Costs
{
    double open = 0;    // first call on the file: open (and key derivation)
    double query = 0;   // one question by id, at random
    double update = 0;  // one question's counter, at random: every call changes a row
    qint64 pageCache = 0;
};

Costs measure(const QString &path, const QByteArray &key)
{
    Database::SetKey(key);  // closes every connection
    Costs c;
    QElapsedTimer t;
    t.start();
    Database::Query(path, QStringLiteral("select count(*) from sqlite_master"));
    c.open = double(t.nsecsElapsed()) / 1e6;
    const ResultTable cache = Database::Query(path, QStringLiteral("PRAGMA cache_size"));
    c.pageCache = cache.FieldAsString(cache.Columns().first()).toLongLong();
    // The same questions in the same order for both files, from every chapter table.
    QRandomGenerator ids(42);
    const QVector<ChapterTable> &tables = ChapterTables();
    auto table = [&] { return tables[int(ids.bounded(tables.size()))].table; };
    c.query = MedianMs(kCalls, [&] {
        Database::Query(path, QStringLiteral("select * from ") + table() + QStringLiteral(" where id = ?"),
                        {ids.bounded(1, kPerChapter + 1)});
    });
    c.update = MedianMs(kUpdates, [&] {
        const int changed = Database::Exec(path, QStringLiteral("update ") + table()
                                                     + QStringLiteral(" set WrongTimes = WrongTimes + 1 where id = ?"),
                                           {ids.bounded(1, kPerChapter + 1)});
        if (changed != 1)
            qFatal("an update changed %d rows", changed);
    });
    Database::CloseAll();
    return c;
}

void row(const char *what, double keyed, double plain, const char *target)
{
    std::printf("%-44s %10.3f %10.3f %8.2fx  %s\n", what, keyed, plain, keyed / plain, target);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    WriteFixtureSources(dir.filePath(QStringLiteral("src")), {kPerChapter, 0});
    SourceErrors errors;
    const QVector<SourceChapter> chapters = ParseBank(dir.filePath(QStringLiteral("src")), errors);
    SqliteLibrary::Load(SqlcipherLibrary());
    const QString keyed = buildBank(dir.path(), TestKey(), chapters);
    const QString plain = buildBank(dir.path(), QByteArray(), chapters);

    // Alternate the two files, twice, and keep the better run of each.
    Costs k = measure(keyed, TestKey()), p = measure(plain, QByteArray());
    const Costs k2 = measure(keyed, TestKey()), p2 = measure(plain, QByteArray());
    k.query = std::min(k.query, k2.query);
    k.update = std::min(k.update, k2.update);
    p.query = std::min(p.query, p2.query);
    p.update = std::min(p.update, p2.update);

    std::printf("Storage calls through one kept connection, SQLCipher 3.4.1 (SQLite 3.15.2)\n");
    std::printf("bank: %d questions in %d tables, %.1f MB keyed; page cache %lld (negative: KiB)\n\n",
                kPerChapter * int(ChapterTables().size()), int(ChapterTables().size()), double(QFileInfo(keyed).size()) / 1e6,
                k.pageCache);
    std::printf("%-44s %10s %10s %9s\n", "median per call (ms)", "keyed", "unkeyed", "ratio");
    row("query: one question by id, at random", k.query, p.query, "(target <= 1.5x)");
    row("update: one counter, at random, row changed", k.update, p.update, "(target <= 1.5x)");
    std::printf("\n%-44s %10.3f %10.3f  paid once per file and run\n", "first call: open, key derivation", k.open, p.open);
    return 0;
}
