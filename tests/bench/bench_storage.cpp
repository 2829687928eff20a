// Per-call cost of the storage layer on a keyed database against an unkeyed one.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestEnv.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace {

QString buildBank(const QString &dir, const QByteArray &key)
{
    SourceErrors errors;
    const QVector<SourceChapter> chapters = ParseBank(dir + QStringLiteral("/src"), errors);
    Database::SetKey(key);
    const QString out = dir + (key.isEmpty() ? QStringLiteral("/plain.db") : QStringLiteral("/keyed.db"));
    WriteBank({dir + QStringLiteral("/src"), out, QStringLiteral("x")}, chapters);
    Database::CloseAll();
    return out;
}

struct Costs
{
    double query, update;
};

// reopen: open (and key) the file for every call, as a connection-per-call layer would.
Costs measure(const QString &path, const QByteArray &key, bool reopen)
{
    Database::SetKey(key);
    int id = 0;
    auto prepare = [&] {
        if (reopen)
            Database::CloseAll();
    };
    Costs c;
    c.query = MedianMs(reopen && !key.isEmpty() ? 15 : 400, [&] {
        prepare();
        Database::Query(path, QStringLiteral(" select id, TableName from vb_km1_1xiaoche where id = ? "), {(id++ % 400) + 1});
    });
    c.update = MedianMs(reopen && !key.isEmpty() ? 15 : 400, [&] {
        prepare();
        Database::Exec(path, QStringLiteral(" update tb_km1_chapter1 set WrongTimes = WrongTimes + 1 where id = ? "), {(id++ % 400) + 1});
    });
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    WriteFixtureSources(dir.filePath(QStringLiteral("src")), {100, 0});
    SqliteLibrary::Load(SqlcipherLibrary());
    const QString keyed = buildBank(dir.path(), TestKey());
    const QString plain = buildBank(dir.path(), QByteArray());

    const Costs keyedPerCall = measure(keyed, TestKey(), true);
    const Costs plainPerCall = measure(plain, QByteArray(), true);
    const Costs keyedKept = measure(keyed, TestKey(), false);
    const Costs plainKept = measure(plain, QByteArray(), false);

    std::printf("Median cost of one storage call (ms), 1,500-question bank, SQLCipher %s\n\n", "3.4.1");
    std::printf("%-44s %10s %10s\n", "", "query", "update");
    std::printf("%-44s %10.3f %10.3f\n", "keyed, open + key + close every call", keyedPerCall.query, keyedPerCall.update);
    std::printf("%-44s %10.3f %10.3f\n", "unkeyed, open + close every call", plainPerCall.query, plainPerCall.update);
    std::printf("%-44s %10.3f %10.3f\n", "keyed, this program (one keyed connection)", keyedKept.query, keyedKept.update);
    std::printf("%-44s %10.3f %10.3f\n", "unkeyed, one connection", plainKept.query, plainKept.update);
    std::printf("\nkeyed (this program) / unkeyed (open every call): query %.2fx, update %.2fx (target <= 1.5x)\n",
                keyedKept.query / plainPerCall.query, keyedKept.update / plainPerCall.update);
    std::printf("keyed (this program) / unkeyed (one connection): query %.2fx, update %.2fx\n",
                keyedKept.query / plainKept.query, keyedKept.update / plainKept.update);
    return 0;
}
