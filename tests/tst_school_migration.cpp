// Copying a computer's examinees, scores and records into the school's
// server: merged by name, conflicts reported, nothing copied twice, only for
// an administrator; and the command that does it.
#include "AHelper/Sqlite/Database.h"
#include "users/LearnerSchema.h"
#include "users/SchoolAccount.h"
#include "users/SchoolMigration.h"
#include "users/SchoolSession.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

// Also searched for in the command's output, which must never contain it.
const QString kAdminPassword = QStringLiteral("admin-pw-42");

// ms since the epoch of the local answers.
constexpr qint64 kT0 = 1714528800000;

// This computer: 管理员 (id 1) and 未登录 (id 2) from the bank, 张三 and
// 李四 known to the server, 王五 new; scores, answers and favourites.
void fillComputer(TestEnv &env)
{
    // Local examinees 3, 4 and 5 join the bank's 1 and 2. Number 4 has identity number 220 where
    // the server's namesake has 999. Number 5 has Status 0 and arrives on the server as an invalid
    // examinee.
    env.exec(QStringLiteral("INSERT INTO tb_user (id, RealName, IDNumber, PWD, Status, LoginTime) VALUES "
                            "(3, '张三', '110', 'x', 1, ''), (4, '李四', '220', 'x', 1, ''), (5, '王五', '330', 'x', 0, '')"));
    // Six scores: two for 3 and one each for 4, 5, 2 and 1. The four of 3, 5 and 1 are copied; 4's
    // is skipped with its examinee, and 2's single score is only reported.
    env.exec(QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) VALUES "
                            "(3, 1, 91, 91, 9, '91.00%', '2024-04-01 09:00:00'), (3, 6, 80, 40, 10, '80.00%', '2024-04-02 09:00:00'), "
                            "(4, 1, 50, 50, 50, '50.00%', '2024-04-03 09:00:00'), (5, 1, 99, 99, 1, '99.00%', '2024-04-04 09:00:00'), "
                            "(2, 1, 30, 30, 70, '30.00%', '2024-04-05 09:00:00'), (1, 1, 100, 100, 0, '100.00%', '2024-04-06 09:00:00')"));
    // The record's tables as the program lays them out.
    EnsureLearnerSchema(env.dataFile());
    // Examinee 3's three answers are 1 ms apart, so the copy can be checked in time order. With
    // 5's answer they are the four copied, while 4's and 2's stay behind.
    env.exec(QStringLiteral("INSERT INTO tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source) VALUES "
                            "(3, 'k1c1-0001', %1, 'A', 1, 'practice'), (3, 'k1c1-0002', %2, '错', 0, 'exam'), "
                            "(3, 'k1c1-0001', %3, 'B', 0, 'practice'), (5, 'k4c1-0001', %1, 'AC', 1, 'practice'), "
                            "(4, 'k1c1-0009', %1, 'C', 1, 'practice'), (2, 'k1c1-0003', %1, 'D', 0, 'practice')")
                 .arg(kT0)
                 .arg(kT0 + 1)
                 .arg(kT0 + 2));
    // The favourites of 3 and 5 are copied; 4's stays behind with its skipped examinee.
    env.exec(QStringLiteral("INSERT INTO tb_favorite (UserID, QuestionUid, AddedAt) VALUES "
                            "(3, 'k1c1-0005', %1), (5, 'k4c1-0002', %1), (4, 'k1c1-0006', %1)")
                 .arg(kT0));
}

// Returns a pointer into list, valid only while list lives, or nullptr when no examinee has that
// name.
const Examinee *find(const QVector<Examinee> &list, const QString &name)
{
    for (const Examinee &e : list)
        if (e.realName == name)
            return &e;
    return nullptr;
}

// Both strings must sit on the same line, so a conflict counts only where one line names the
// examinee and the detail together.
bool mentions(const QStringList &lines, const QString &a, const QString &b)
{
    for (const QString &l : lines)
        if (l.contains(a) && l.contains(b))
            return true;
    return false;
}

}  // namespace

class TestSchoolMigration : public QObject
{
    Q_OBJECT

    PgTestServer m_server;
    // The administrator's session, opened anew in init after the server is reset.
    std::unique_ptr<SchoolSession> m_admin;
    qint64 m_zhang = 0, m_li = 0;

private slots:
    // Without PostgreSQL binaries the whole case is skipped rather than failed.
    void initTestCase()
    {
        if (PgTestServer::BinDir().isEmpty())
            QSKIP(kNoPostgresMessage);
        QString error;
        QVERIFY2(m_server.Start(&error), qPrintable(error));
    }

    // The old session is dropped first, so no connection of the previous test is open while the
    // server is emptied.
    void init()
    {
        m_admin.reset();
        m_server.Reset();
        m_server.CreateAdministrator(QStringLiteral("管理员"), kAdminPassword);
        m_admin = SchoolSession::Login(m_server.Settings(), QStringLiteral("管理员"), kAdminPassword);
        // The server already knows 张三 (no identity number) with one exam, and
        // a 李四 with another identity number.
        m_zhang = m_admin->Examinees().AddExaminee({QStringLiteral("张三"), QString(), QStringLiteral("z"), true});
        // An identity number different from the local 220, so the migration must report this
        // examinee rather than merge it.
        m_li = m_admin->Examinees().AddExaminee({QStringLiteral("李四"), QStringLiteral("999"), QStringLiteral("l"), true});
        // One paper already on the server for m_zhang. The report names it as an existing score,
        // and it makes the server's total 1 + 4 = 5 after the copy.
        HandedInPaper p;
        p.paperKey = QUuid::createUuid();
        p.examineeId = m_zhang;
        p.car = 1;
        p.score = {70, 70, 30, QStringLiteral("70.00%")};
        p.handedInAt = QDateTime::currentDateTime();
        QVERIFY(m_admin->Examinees().StorePaper(p));
    }

    void cleanupTestCase() { m_admin.reset(); }

    void examineesAreMergedByNameAndConflictsReported()
    {
        TestEnv env;
        fillComputer(env);
        // The migration runs on its own connection under the administrator's server role, named by
        // SchoolRoleName.
        PgConnection admin(m_server.Settings().ConnectParams(SchoolRoleName(QStringLiteral("管理员")), kAdminPassword.toUtf8()));

        const MigrationReport r = MigrateToServer(env.dataFile(), admin);
        // Five local examinees but four counted: local examinee 2 appears only among the
        // conflicts, with its one score.
        QCOMPARE(r.examineesCreated, 1);  // 王五
        QCOMPARE(r.examineesMerged, 2);   // 张三, 管理员
        QCOMPARE(r.examineesSkipped, 1);  // 李四
        QCOMPARE(r.scoresCopied, 4);
        QCOMPARE(r.scoresPresent, 0);
        QCOMPARE(r.answersCopied, 4);
        QCOMPARE(r.favouritesCopied, 2);
        // The one created examinee is listed as having no password on the server.
        QCOMPARE(r.withoutPassword, QStringList{QStringLiteral("王五")});
        QVERIFY(mentions(r.conflicts, QStringLiteral("李四"), QStringLiteral("999")));
        QVERIFY(mentions(r.conflicts, QStringLiteral("张三"), QStringLiteral("已有 1 条成绩")));
        QVERIFY(mentions(r.conflicts, QStringLiteral("未登录"), QStringLiteral("1 条成绩")));
        QVERIFY(r.Text().contains(QStringLiteral("王五")));

        const QVector<Examinee> examinees = m_admin->Examinees().Examinees();
        const Examinee *wang = find(examinees, QStringLiteral("王五"));
        QVERIFY(wang);
        QCOMPARE(wang->idNumber, QStringLiteral("330"));
        QVERIFY(!wang->valid);
        QCOMPARE(find(examinees, QStringLiteral("李四"))->idNumber, QStringLiteral("999"));

        // Three scores, expected newest first: the server's own paper from init, car 6 of
        // 2024-04-02, then the 91 of 2024-04-01, whose CreateTime text is read as local time.
        const QVector<StoredScore> zhangScores = m_admin->Examinees().Scores({false, {}, {}, 0, false, {}, m_zhang});
        QCOMPARE(zhangScores.size(), 3);
        QCOMPARE(zhangScores[2].score, 91);
        QCOMPARE(zhangScores[2].handedInAt, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        QCOMPARE(zhangScores[1].car, 6);
        // m_li was skipped, so nothing of local 4 reaches it; the administrator gets local 1's
        // single score.
        QCOMPARE(m_admin->Examinees().Scores({false, {}, {}, 0, false, {}, m_li}).size(), 0);
        QCOMPARE(m_admin->Examinees().Scores({false, {}, {}, 0, false, {}, m_admin->Me().id}).size(), 1);

        // Expected in time order, so the exam answer at kT0 + 1 is second, with its text and
        // source kept.
        const QVector<AnswerEntry> answers = m_admin->Record().AnswersOf(m_zhang);
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers[1].answer, QStringLiteral("错"));
        QCOMPARE(answers[1].source, AnswerSource::Exam);
        QCOMPARE(answers[2].answeredAt.toMSecsSinceEpoch(), kT0 + 2);
        // The favourite follows the new examinee to the id the server gave it.
        QCOMPARE(m_admin->Record().FavouritesOf(wang->id), QStringList{QStringLiteral("k4c1-0002")});
        QCOMPARE(m_admin->Record().FavouritesOf(m_li), QStringList());

        // Copying again adds nothing.
        const MigrationReport again = MigrateToServer(env.dataFile(), admin);
        QCOMPARE(again.examineesCreated, 0);
        QCOMPARE(again.examineesMerged, 3);
        QCOMPARE(again.scoresCopied, 0);
        QCOMPARE(again.scoresPresent, 4);
        QCOMPARE(again.answersCopied, 0);
        QCOMPARE(again.favouritesCopied, 0);
        QCOMPARE(m_admin->Examinees().Scores({}).size(), 5);
        QCOMPARE(m_admin->Record().AnswersOf(m_zhang).size(), 3);
    }

    // On an examinee's own connection the server refuses the copy, and neither the new examinee
    // nor any score appears.
    void onlyAnAdministratorMayCopy()
    {
        TestEnv env;
        fillComputer(env);
        PgConnection zhang(m_server.Settings().ConnectParams(SchoolRoleName(QStringLiteral("张三")), QByteArray("z")));
        try {
            MigrateToServer(env.dataFile(), zhang);
            QFAIL("an examinee copied data into the server");
        } catch (const PgError &e) {
            QVERIFY(e.refused());
        }
        QVERIFY(!find(m_admin->Examinees().Examinees(), QStringLiteral("王五")));
        QCOMPARE(m_admin->Examinees().Scores({}).size(), 1);
    }

    void theCommandCopiesAndReports()
    {
        TestEnv env;
        fillComputer(env);
        // Closes this process's SQLite handles before the command, a separate process, opens the
        // same directory.
        Database::CloseAll();
        QProcess tool;
        // Keeps standard output and error apart so each can be checked.
        tool.setProcessChannelMode(QProcess::SeparateChannels);
        tool.start(QStringLiteral(SCHOOLMIGRATE_EXE),
                   {QStringLiteral("--dir"), env.dir(), QStringLiteral("--user"), QStringLiteral("管理员"), QStringLiteral("--host"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(m_server.Port()), QStringLiteral("--sslmode"),
                    QStringLiteral("disable")});
        // The password goes through standard input, not the arguments; closing the write channel
        // ends that input.
        tool.write(kAdminPassword.toUtf8() + '\n');
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(tool.exitCode() == 0, qPrintable(err));
        // The report counts one new examinee.
        QVERIFY2(out.contains(QStringLiteral("新建考生 1 名")), qPrintable(out));
        QVERIFY(!out.contains(kAdminPassword) && !err.contains(kAdminPassword));
        QVERIFY(find(m_admin->Examinees().Examinees(), QStringLiteral("王五")));

        // A wrong password: refused, nothing copied, the password not echoed.
        m_admin.reset();
        m_server.Reset();
        m_server.CreateAdministrator(QStringLiteral("管理员"), kAdminPassword);
        tool.start(QStringLiteral(SCHOOLMIGRATE_EXE),
                   {QStringLiteral("--dir"), env.dir(), QStringLiteral("--user"), QStringLiteral("管理员"), QStringLiteral("--host"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(m_server.Port()), QStringLiteral("--sslmode"),
                    QStringLiteral("disable")});
        tool.write("not-the-password\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        // A refused login ends the command with exit code 1.
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(!QString::fromUtf8(tool.readAll()).contains(QStringLiteral("not-the-password")));
        m_admin = SchoolSession::Login(m_server.Settings(), QStringLiteral("管理员"), kAdminPassword);
        // Only the administrator remains, so the refused run copied nothing.
        QCOMPARE(m_admin->Examinees().Examinees().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchoolMigration)
#include "tst_school_migration.moc"
