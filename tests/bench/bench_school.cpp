// Login, hand-in and the score list on a local school server against the
// embedded database's time for the same calls, and the administrator's list
// of 100,000 scores on the server.
#include "tests/bench/BenchUtil.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "users/LearnerRecord.h"
#include "users/PasswordHash.h"
#include "users/SchoolSession.h"
#include "users/ScoreStore.h"
#include "users/UserStore.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

PaperScore scoreOf(int points)
{
    // Filled in the same pattern as the rows the server inserts below: 72 gives 72, 72, 28 and
    // "72.00%".
    return {points, points, 100 - points, QStringLiteral("%1.00%").arg(points)};
}

// The key is a new UUID on each call, so every timed hand-in carries a paper key of its own.
HandedInPaper paperOf(qint64 examinee, int points, const QDateTime &when, int answers)
{
    HandedInPaper p;
    p.paperKey = QUuid::createUuid();
    p.examineeId = examinee;
    p.car = 1;
    p.score = scoreOf(points);
    p.handedInAt = when;
    // Answer keys are zero-padded to four digits (i = 0 gives "k1c1-0001"), and every third
    // answer, i = 0, 3, 6 and so on, is false. With answers = 0 the paper carries the score alone.
    for (int i = 0; i < answers; ++i)
        p.answers.push_back({examinee, QStringLiteral("k1c1-%1").arg(i + 1, 4, 10, QLatin1Char('0')), when, QStringLiteral("A"), i % 3 != 0,
                             AnswerSource::Exam});
    return p;
}

void row(const char *what, double embedded, double server)
{
    // The last column is server divided by embedded: 2.0 ms against 5.0 ms prints 2.50x.
    std::printf("%-44s %10.3f %10.3f %8.2fx\n", what, embedded, server, server / embedded);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PgTestServer server;
    QString error;
    // A server that fails to start ends the run with exit code 1 before anything is seeded or
    // measured.
    if (!server.Start(&error)) {
        std::fprintf(stderr, "bench_school: %s\n", qPrintable(error));
        return 1;
    }
    TestEnv env;  // the embedded database of one computer
    // The program's own cost of a password hash, not the tests' cheap one:
    // the login is measured as an examinee meets it.
    SetPasswordHashCost(PasswordHashCost::Interactive);
    const QString password = QStringLiteral("bench-password");
    // The start lies 400 days back. The 1,000 seeded exams fill about seven days from here, and
    // the timed hand-ins go 300 days later, apart from them.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-400);

    // The same examinee with 1,000 exams on both sides.
    const QString embeddedId = AddUser(QStringLiteral("张三"), QString(), password, 1);
    server.CreateAdministrator(QStringLiteral("管理员"), QStringLiteral("admin-password"));
    auto admin = SchoolSession::Login(server.Settings(), QStringLiteral("管理员"), QStringLiteral("admin-password"));
    const qint64 serverId = admin->Examinees().AddExaminee({QStringLiteral("张三"), QString(), password, true});
    {
        // The 1,000 inserts share one transaction and one commit, which keeps the seeding short.
        Database::Transaction t(GetAppFile(kDataFile));
        for (int i = 0; i < 1000; ++i)
            InsertScore(embeddedId, 1, scoreOf(60 + i % 41), t0.addSecs(i * 600));
        t.Commit();
    }
    // The server's 1,000 rows come from one statement, with the same 10-minute spacing and the
    // same 60..100 cycle as the embedded ones. $1 is the examinee and $2 the start time.
    admin->Connection().Exec(QStringLiteral(
                                 "INSERT INTO trainer.tb_score (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                 "SELECT gen_random_uuid(), $1, 1, 60 + i % 41, 60 + i % 41, 40 - i % 41, '90.00%', $2::timestamptz + i * interval '10 minutes' "
                                 "FROM generate_series(0, 999) AS i"),
                             {serverId, t0});

    const int runs = 60;
    // Each call pays the interactive hash cost set above.
    const double embeddedLogin = MedianMs(15, [&] {
        if (FindLoginUser(QStringLiteral("张三"), password)) {
            CurrentUserID = embeddedId;
            UpdateLoginTime();
        }
    });
    // Every run opens a new session and drops it at once, so a login's whole cost is timed.
    const double serverLogin = MedianMs(runs, [&] { SchoolSession::Login(server.Settings(), QStringLiteral("张三"), password); });

    // This one session serves all the server hand-ins and the own-list timing.
    auto zhang = SchoolSession::Login(server.Settings(), QStringLiteral("张三"), password);
    int n = 0;
    // n is shared by all four hand-in loops. Each run takes the next second, so no two hand-ins
    // have the same time.
    const double embeddedHandIn = MedianMs(runs, [&] { InsertScore(embeddedId, 1, scoreOf(90), t0.addDays(300).addSecs(++n)); });
    // A whole hand-in as the exam window makes it: the score and the paper's
    // answers in one transaction.
    const double embeddedHandIn100 = MedianMs(runs, [&] {
        const QDateTime when = t0.addDays(300).addSecs(++n);
        Database::Transaction t(GetAppFile(kDataFile));
        InsertScore(embeddedId, 1, scoreOf(90), when);
        Records().RecordPaper(paperOf(embeddedId.toLongLong(), 90, when, 100).answers);
        t.Commit();
    });
    // With 0 answers this is the server's counterpart of the one-score embedded hand-in.
    const double serverHandIn = MedianMs(runs, [&] { zhang->Examinees().StorePaper(paperOf(serverId, 90, t0.addDays(300).addSecs(++n), 0)); });
    const double serverHandIn100 =
        MedianMs(runs, [&] { zhang->Examinees().StorePaper(paperOf(serverId, 90, t0.addDays(300).addSecs(++n), 100)); });

    ScoreFilter own;
    own.userId = embeddedId;
    const double embeddedList = MedianMs(runs, [&] { LoadScoreList(own); });
    const double serverList = MedianMs(runs, [&] { zhang->Examinees().Scores({false, {}, {}, 0, false, {}, serverId}); });

    // The administrator's list of 100,000 exams of 100 examinees.
    // Emptying tables is nobody's right in the program: the server's superuser does it.
    PgConnection(server.SuperuserParams()).Exec(QStringLiteral("TRUNCATE trainer.tb_answer, trainer.tb_score"));
    // The 99 new examinees plus the earlier one make the 100 ids that the generated rows pick
    // from.
    QVector<qint64> ids;
    for (int i = 0; i < 99; ++i)
        ids << admin->Examinees().AddExaminee({QStringLiteral("考生%1").arg(i), QString(), QString(), true});
    ids << serverId;
    // The ids go as text to fill the $1::bigint[] parameter.
    QStringList idList;
    for (qint64 id : ids)
        idList << QString::number(id);
    // SQL arrays start at 1, hence 1 + i % 100. For i = 205 the row gets the sixth id, group 3 and
    // score 3. The rows are one minute apart, about 69 days in all.
    admin->Connection().Exec(QStringLiteral(
                                 "INSERT INTO trainer.tb_score (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                 "SELECT gen_random_uuid(), ($1::bigint[])[1 + i % 100], 1 + i % 7, i % 101, i % 101, 100 - i % 101, "
                                 "       (i % 101) || '.00%', $2::timestamptz + i * interval '1 minute' "
                                 "FROM generate_series(0, 99999) AS i"),
                             {idList, t0});
    // Refreshes the planner's statistics after the bulk insert, so the timed query is planned on
    // the table's present size.
    admin->Connection().Exec(QStringLiteral("ANALYZE trainer.tb_score"));
    // rows keeps the size of the last run's list for the summary line.
    int rows = 0;
    const double adminList = MedianMs(15, [&] { rows = int(admin->Examinees().Scores({}).size()); });
    // The same rows fetched without being turned into scores: the share of
    // the server and the wire.
    const double adminFetch = MedianMs(15, [&] {
        // The callback ignores every row, so only the server's work and the transfer are timed,
        // not the building of score objects.
        admin->Connection().ForEachRow(
            QStringLiteral("SELECT s.id, s.UserID, s.Car, s.Score, s.RightCount, s.WrongCount, s.RightPercent, "
                           "(date_part('epoch', s.CreateTime) * 1000)::bigint "
                           "FROM trainer.tb_score s ORDER BY s.CreateTime DESC, s.id DESC"),
            {}, [](const PgRow &) {});
    });
    // BENCH_SCHOOL_EXPLAIN=1 prints the server's plan of the list.
    if (qEnvironmentVariableIsSet("BENCH_SCHOOL_EXPLAIN"))
        for (ResultTable t = admin->Connection().Query(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) SELECT s.id, s.UserID, s.Car, s.Score, s.RightCount, s.WrongCount, s.RightPercent, "
                           "(date_part('epoch', s.CreateTime) * 1000)::bigint "
                           "FROM trainer.tb_score s ORDER BY s.CreateTime DESC, s.id DESC")); !t.Eof(); t.Next())
            std::printf("%s\n", qPrintable(t.FieldAsString(QStringLiteral("QUERY PLAN"))));
    // Group 1 and 31 calendar days from t0. Group 1 holds the rows with i % 7 == 0.
    ScoreQuery filtered;
    filtered.car = 1;
    filtered.byDate = true;
    filtered.begin = t0.date();
    filtered.end = t0.date().addDays(30);
    const double adminFiltered = MedianMs(15, [&] { admin->Examinees().Scores(filtered); });

    std::printf("Median time of one call (ms): embedded database against a local school server (PostgreSQL, TCP, no TLS)\n\n");
    std::printf("%-44s %10s %10s %9s\n", "", "embedded", "server", "ratio");
    row("login (password check + login time)", embeddedLogin, serverLogin);
    row("hand-in (one score)", embeddedHandIn, serverHandIn);
    row("hand-in (one score + 100 answers)", embeddedHandIn100, serverHandIn100);
    row("own score list (1,000 exams)", embeddedList, serverList);
    // Run counts differ: 60 for most calls, 15 for the embedded login and the administrator's
    // lists.
    std::printf("\nadministrator's score list, %d rows: %.1f ms (target < 300 ms)\n", rows, adminList);
    std::printf("  of which the query and the transfer: %.1f ms\n", adminFetch);
    std::printf("administrator's score list, one group and 31 days: %.1f ms\n", adminFiltered);
    return 0;
}
