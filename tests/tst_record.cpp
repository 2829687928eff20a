/*
 * Tests how examinees' answers, favourites and scores are stored in the SQLite data file, and how
 * older files are upgraded. Each test opens a TestEnv and writes through SqliteLearnerRecord or
 * the helpers the windows call. It then reads back through a record or through plain SQL on the
 * env's file. Two tests plant triggers that raise ABORT to force a failure part-way and check that
 * nothing of the failed step remains. Others open Database::Transaction on the app data file and
 * expect record writes to land only on Commit.
 */
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "practice/CardText.h"
#include "users/LearnerSchema.h"
#include "users/SqliteLearnerRecord.h"
#include "users/UserStore.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Base time; answer() offsets from it by whole minutes.
const QDateTime kT0 = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);

AnswerEntry answer(qint64 user, const QString &uid, int minute, bool right, AnswerSource source = AnswerSource::Practice)
{
    // A right answer is stored as B and a wrong one as C, so tests can see the answer text
    // survive. Minute 2 is kT0 plus 120 seconds.
    return {user, uid, kT0.addSecs(60 * minute), right ? QStringLiteral("B") : QStringLiteral("C"), right, source};
}

int count(TestEnv &env, const QString &sql)
{
    // Runs a one-value query on the env's file and reads the value as an int.
    return env.value(sql).toInt();
}

// Turns a chapter table into one made before questions had a uid.
void dropUidColumn(TestEnv &env, const QString &table)
{
    // CREATE TABLE AS copies the listed columns, leaving out Uid, but not the original column
    // constraints or defaults. Dropping the original also drops its triggers and indexes, and the
    // rename puts the copy under the old name.
    env.exec(QStringLiteral("CREATE TABLE old_copy AS SELECT id, ChapterID, SpecialID, Question, OptionA, OptionB, OptionC, "
                            "OptionD, Answer, Analysis, PicName, isWrong, WrongTimes, isDid, TableName FROM %1").arg(table));
    env.exec(QStringLiteral("DROP TABLE %1").arg(table));
    env.exec(QStringLiteral("ALTER TABLE old_copy RENAME TO %1").arg(table));
}

void makeLegacy(TestEnv &env)
{
    // With these tables gone and chapter 1 lacking Uid, the file is one the schema upgrade must
    // complete.
    for (const char *t : {"tb_answer", "tb_favorite", "tb_meta", "tb_question_retired"})
        env.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    dropUidColumn(env, QStringLiteral("tb_km1_chapter1"));
}

QString schema(TestEnv &env)
{
    QStringList rows;
    // Lists every schema object as its name plus its SQL, ordered by name, as a fingerprint for
    // comparing before and after an upgrade.
    for (ResultTable t = Database::Query(env.dataFile(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")); !t.Eof(); t.Next())
        rows << t.FieldAsString(QStringLiteral("name")) + t.FieldAsString(QStringLiteral("sql"));
    return rows.join(QLatin1Char('\n'));
}

}  // namespace

class TestRecord : public QObject
{
    Q_OBJECT
private slots:
    void answersAreKeptPerExamineeInTimeOrder()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        // Written out of time order and across two examinees: examinee 3 at minute 5, then
        // examinee 4, then examinee 3 at minute 2.
        record.RecordAnswer(answer(3, QStringLiteral("k1c1-0002"), 5, false));
        record.RecordAnswer(answer(4, QStringLiteral("k1c1-0001"), 1, true));
        record.RecordAnswer(answer(3, QStringLiteral("k1c1-0001"), 2, true, AnswerSource::Exam));

        const QVector<AnswerEntry> mine = record.AnswersOf(3);
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[0].questionUid, QStringLiteral("k1c1-0001"));  // earlier answer first
        QCOMPARE(mine[0].answeredAt, kT0.addSecs(120));
        QCOMPARE(mine[0].source, AnswerSource::Exam);
        QVERIFY(mine[0].right);
        QCOMPARE(mine[1].answer, QStringLiteral("C"));
        QVERIFY(!mine[1].right);
        QCOMPARE(mine[1].source, AnswerSource::Practice);
        QCOMPARE(record.AnswersOf(4).size(), 1);
        // An unknown examinee gives an empty list.
        QVERIFY(record.AnswersOf(99).isEmpty());
    }

    void answersReadAgainSeeEveryChangeToTheFile()
    {
        TestEnv env;
        SqliteLearnerRecord kept;  // reads the same examinee again and again
        // Turns each answer into the uid's last digit plus + or -, so k1c1-0002 answered wrong
        // becomes 2-.
        const auto uids = [](const QVector<AnswerEntry> &answers) {
            QStringList out;
            for (const AnswerEntry &a : answers)
                out << a.questionUid.right(1) + (a.right ? QStringLiteral("+") : QStringLiteral("-"));
            return out;
        };
        // Compares the long-lived record with a freshly made one, so any stale state in kept shows
        // up as a mismatch.
        const auto check = [&](const QStringList &expected) {
            QCOMPARE(uids(kept.AnswersOf(3)), expected);
            QCOMPARE(uids(SqliteLearnerRecord().AnswersOf(3)), expected);  // read afresh
        };
        kept.RecordAnswer(answer(3, QStringLiteral("k1c1-0001"), 1, true));
        kept.RecordAnswer(answer(3, QStringLiteral("k1c1-0002"), 2, false));
        check({"1+", "2-"});
        // Checked twice so that a second read of unchanged data is shown to give the same list.
        check({"1+", "2-"});
        // Added by someone else, the newest: appended.
        SqliteLearnerRecord().RecordAnswer(answer(3, QStringLiteral("k1c1-0003"), 3, true));
        check({"1+", "2-", "3+"});
        // Added later but answered earlier (a paper from another machine): in its place.
        SqliteLearnerRecord().RecordAnswer(answer(3, QStringLiteral("k1c1-0004"), 0, false));
        check({"4-", "1+", "2-", "3+"});
        // Another examinee's answers in between change nothing of this one's.
        kept.RecordAnswer(answer(4, QStringLiteral("k1c1-0001"), 9, true));
        QCOMPARE(kept.AnswersOf(4).size(), 1);
        check({"4-", "1+", "2-", "3+"});
        // Taken out behind its back, and taken out with one added (the same count): read again.
        env.exec(QStringLiteral("DELETE FROM tb_answer WHERE QuestionUid = 'k1c1-0002'"));
        check({"4-", "1+", "3+"});
        env.exec(QStringLiteral("DELETE FROM tb_answer WHERE QuestionUid = 'k1c1-0003'"));
        // Examinee 3 has three answers both before and after this step.
        kept.RecordAnswer(answer(3, QStringLiteral("k1c1-0005"), 5, false));
        check({"4-", "1+", "5-"});
        kept.DeleteRecordOf(3);
        check({});
        // Another file: its own answers.
        TestEnv other;
        check({});
    }

    void paperLandsWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("a paper of 100") << 100;
        QTest::newRow("more than one statement holds") << 450;
    }

    void paperLandsWholeOrNotAtAll()
    {
        QFETCH(int, size);
        TestEnv env;
        SqliteLearnerRecord record;
        QVector<AnswerEntry> paper;
        for (int i = 0; i < size; ++i)
            paper << answer(3, QStringLiteral("k1c1-%1").arg(i), 0, i % 3 != 0, AnswerSource::Exam);
        record.RecordPaper(paper);
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_answer WHERE UserID = 3 AND Source = 'exam'")), size);
        QCOMPARE(count(env, QStringLiteral("SELECT sum(IsRight) FROM tb_answer")), size - (size + 2) / 3);

        // A failure at the last answer leaves none of the paper behind.
        env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tb_answer WHEN NEW.QuestionUid = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Only the last entry trips the trigger, so every earlier insert has run before the
        // failure.
        paper.last().questionUid = QStringLiteral("boom");
        for (AnswerEntry &e : paper)
            e.examineeId = 4;
        QVERIFY_THROWS_EXCEPTION(SqlError, record.RecordPaper(paper));
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_answer WHERE UserID = 4")), 0);

        paper.first().examineeId = 5;  // one paper, one examinee
        QVERIFY_THROWS_EXCEPTION(SqlError, record.RecordPaper(paper));
    }

    void answerJoinsTheCallersTransaction()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        {
            // The record write shares this transaction. Leaving the scope without Commit discards
            // both writes, as the checks below expect.
            Database::Transaction transaction(GetAppFile(kDataFile));
            SetDidFlag(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
            record.RecordAnswer(answer(3, QStringLiteral("k1c1-0001"), 0, true));
        }  // not committed: neither the flag nor the record lands
        QCOMPARE(count(env, QStringLiteral("SELECT isDid FROM tb_km1_chapter1 WHERE id = 1")), 0);
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_answer")), 0);
        {
            Database::Transaction transaction(GetAppFile(kDataFile));
            SetDidFlag(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
            record.RecordAnswer(answer(3, QStringLiteral("k1c1-0001"), 0, true));
            transaction.Commit();
        }
        QCOMPARE(count(env, QStringLiteral("SELECT isDid FROM tb_km1_chapter1 WHERE id = 1")), 1);
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_answer")), 1);
    }

    // What the practice and exam windows hand over: the logged-in examinee's
    // id as text and questions as (table, id).
    void windowsRecordTheLoggedInExamineesAnswers()
    {
        TestEnv env;
        const QString c1 = QStringLiteral("tb_km1_chapter1");
        // Joins each tb_answer row into one text column in insert order, such as 3 k1c1-0002 A 0
        // practice.
        const auto rows = [&] {
            QStringList out;
            for (ResultTable t = Database::Query(env.dataFile(), QStringLiteral("SELECT UserID || ' ' || QuestionUid || ' ' || Answer || ' ' || IsRight "
                                                                                "|| ' ' || Source FROM tb_answer ORDER BY id")); !t.Eof(); t.Next())
                out << t.FieldAsString(t.Columns().first());
            return out;
        };
        RecordPracticeAnswer(QString(), c1, QStringLiteral("2"), QStringLiteral("A"), false, kT0);  // nobody logged in
        // tb_user holds no questions and id 99 names no question, so neither call writes.
        RecordPracticeAnswer(QStringLiteral("3"), QStringLiteral("tb_user"), QStringLiteral("1"), QStringLiteral("A"), false, kT0);
        RecordPracticeAnswer(QStringLiteral("3"), c1, QStringLiteral("99"), QStringLiteral("A"), false, kT0);
        QCOMPARE(rows(), QStringList());
        RecordPracticeAnswer(QStringLiteral("3"), c1, QStringLiteral("2"), QStringLiteral("A"), false, kT0);
        // Row 2 of chapter 1 resolves to k1c1-0002. The answer text is stored as given, and
        // IsRight as 0 or 1.
        RecordPracticeAnswer(QStringLiteral("3"), c1, QStringLiteral("2"), QStringLiteral("对"), true, kT0.addSecs(1));
        QCOMPARE(rows(), (QStringList{QStringLiteral("3 k1c1-0002 A 0 practice"), QStringLiteral("3 k1c1-0002 对 1 practice")}));

        // A paper: right (1 or 2 points), wrong, unanswered and empty cells.
        const auto cell = [&](int n, const QString &answer, const QString &state) {
            const QString fresh = BuildCardCell(n, QString::number(n), c1);
            return answer.isEmpty() ? fresh : ReplaceCardAnswer(fresh, QString(), QStringLiteral("-1"), answer, state);
        };
        const QStringList cells = {cell(1, QStringLiteral("B"), QStringLiteral("1")), cell(2, QStringLiteral("AC"), QStringLiteral("2")),
                                   cell(3, QStringLiteral("错"), QStringLiteral("0")), cell(4, QString(), QString()), QString()};
        const QVector<AnswerEntry> paper = PaperAnswers(4, cells, kT0);
        // Only the three answered cells become entries; both right states count as right, as the
        // rows below show.
        QCOMPARE(paper.size(), 3);
        {
            Database::Transaction transaction(GetAppFile(kDataFile));
            RecordExamPaper(QStringLiteral("4"), cells, kT0);
        }  // the hand-in failed: nothing of the paper stays
        // With nobody logged in nothing is written either, so the two practice rows are still all
        // there is.
        RecordExamPaper(QString(), cells, kT0);
        QCOMPARE(rows().size(), 2);
        {
            Database::Transaction transaction(GetAppFile(kDataFile));
            RecordExamPaper(QStringLiteral("4"), cells, kT0);
            transaction.Commit();
        }
        // The committed paper adds three rows after the two practice ones, with the card's answer
        // text and exam as the source.
        QCOMPARE(rows().mid(2), (QStringList{QStringLiteral("4 k1c1-0001 B 1 exam"), QStringLiteral("4 k1c1-0002 AC 1 exam"),
                                             QStringLiteral("4 k1c1-0003 错 0 exam")}));

        // 收藏本题 names the question by (table, id) too.
        QVERIFY(!ToggleFavouriteQuestion(QString(), c1, QStringLiteral("2"), kT0));
        QVERIFY(!ToggleFavouriteQuestion(QStringLiteral("3"), QStringLiteral("tb_user"), QStringLiteral("2"), kT0));
        // Toggling returns whether the question is a favourite afterwards: true on adding, false
        // on removing, and false when no question can be named.
        QVERIFY(ToggleFavouriteQuestion(QStringLiteral("3"), c1, QStringLiteral("2"), kT0));
        QVERIFY(IsFavouriteQuestion(QStringLiteral("3"), c1, QStringLiteral("2")));
        QVERIFY(!IsFavouriteQuestion(QStringLiteral("4"), c1, QStringLiteral("2")));
        // The favourite is stored under the question's uid, not its table and id.
        QCOMPARE(SqliteLearnerRecord().FavouritesOf(3), QStringList{QStringLiteral("k1c1-0002")});
        QVERIFY(!ToggleFavouriteQuestion(QStringLiteral("3"), c1, QStringLiteral("2"), kT0));
        QVERIFY(!IsFavouriteQuestion(QStringLiteral("3"), c1, QStringLiteral("2")));
    }

    void favouritesToggleEachExamineesOwn()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        // Added at +10 s and then +20 s, so FavouritesOf lists k1c1-0002 before k1c1-0001, in the
        // order they were added.
        QVERIFY(record.ToggleFavourite(3, QStringLiteral("k1c1-0002"), kT0.addSecs(10)));
        QVERIFY(record.ToggleFavourite(3, QStringLiteral("k1c1-0001"), kT0.addSecs(20)));
        QVERIFY(record.ToggleFavourite(4, QStringLiteral("k1c1-0002"), kT0));
        QCOMPARE(record.FavouritesOf(3), (QStringList{QStringLiteral("k1c1-0002"), QStringLiteral("k1c1-0001")}));
        QVERIFY(record.IsFavourite(3, QStringLiteral("k1c1-0001")));

        // Removing examinee 3's favourite leaves examinee 4's favourite of the same question, as
        // checked below.
        QVERIFY(!record.ToggleFavourite(3, QStringLiteral("k1c1-0002"), kT0.addSecs(30)));
        QVERIFY(!record.IsFavourite(3, QStringLiteral("k1c1-0002")));
        QCOMPARE(record.FavouritesOf(3), QStringList{QStringLiteral("k1c1-0001")});
        QVERIFY(record.IsFavourite(4, QStringLiteral("k1c1-0002")));
        // Added again, it goes to the end.
        QVERIFY(record.ToggleFavourite(3, QStringLiteral("k1c1-0002"), kT0.addSecs(40)));
        QCOMPARE(record.FavouritesOf(3), (QStringList{QStringLiteral("k1c1-0001"), QStringLiteral("k1c1-0002")}));
    }

    void scoresOfOneGroupInTimeOrder()
    {
        TestEnv env;
        // The bound values fill UserID, Car, Score and CreateTime; the counts and the percent are
        // fixed.
        const QString insert = QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                              "VALUES (?, ?, ?, 0, 0, '', ?)");
        Database::Exec(env.dataFile(), insert, {3, 1, 92, QStringLiteral("2024-03-02 09:00:00")});
        Database::Exec(env.dataFile(), insert, {3, 1, 81, QStringLiteral("2024-03-01 18:30:05")});
        // Another car and another examinee, both to be left out of the result.
        Database::Exec(env.dataFile(), insert, {3, 6, 70, QStringLiteral("2024-03-01 10:00:00")});
        Database::Exec(env.dataFile(), insert, {4, 1, 99, QStringLiteral("2024-03-01 10:00:00")});
        // Rows come back in time order, not insert order: the 81 row is dated earlier than the 92
        // row.
        const QVector<ScorePoint> points = SqliteLearnerRecord().ScoresOf(3, 1);
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].score, 81);
        // The stored text, seconds included, reads back as the same date and time.
        QCOMPARE(points[0].createdAt, QDateTime(QDate(2024, 3, 1), QTime(18, 30, 5)));
        QCOMPARE(points[1].score, 92);
    }

    void deletingAnExamineeDeletesTheirRecordWithIt()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        // Both examinees exist in tb_user, and each gets one answer and one favourite.
        env.exec(QStringLiteral("INSERT INTO tb_user (id, RealName) VALUES (3, '甲'), (4, '乙')"));
        for (qint64 user : {3, 4}) {
            record.RecordAnswer(answer(user, QStringLiteral("k1c1-0001"), 0, true));
            record.ToggleFavourite(user, QStringLiteral("k1c1-0001"), kT0);
        }
        QVERIFY(DeleteUserWithScores(QStringLiteral("3")));
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_answer WHERE UserID = 3")), 0);
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_favorite WHERE UserID = 3")), 0);
        QCOMPARE(record.AnswersOf(4).size(), 1);
        QVERIFY(record.IsFavourite(4, QStringLiteral("k1c1-0001")));

        // When the record cannot be deleted, the examinee stays too.
        env.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tb_favorite BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        // The trigger aborts the favourites delete, so the deletion fails as a whole: one error
        // dialog, and the examinee row and their answers remain.
        QVERIFY(!DeleteUserWithScores(QStringLiteral("4")));
        QCOMPARE(env.dialogs.errors.size(), 1);
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_user WHERE id = 4")), 1);
        QCOMPARE(record.AnswersOf(4).size(), 1);
    }

    void questionsAreNamedByTheirUid()
    {
        TestEnv env;
        // QuestionUid looks the row up by table and id: row 3 of tb_km1_chapter2 carries
        // k1c2-0003.
        QCOMPARE(QuestionUid(env.dataFile(), QStringLiteral("tb_km1_chapter2"), 3), QStringLiteral("k1c2-0003"));
        QCOMPARE(QuestionUid(env.dataFile(), QStringLiteral("tb_km4_chapter8_motuo"), 1), QStringLiteral("k4moto-0001"));
        // A missing id, or a table holding no questions, yields an empty string.
        QCOMPARE(QuestionUid(env.dataFile(), QStringLiteral("tb_km1_chapter2"), 999), QString());
        QCOMPARE(QuestionUid(env.dataFile(), QStringLiteral("tb_user"), 1), QString());
        // The main views carry it as well.
        QCOMPARE(env.value(QStringLiteral("SELECT Uid FROM vb_km1_1xiaoche WHERE TableName = 'tb_km1_chapter3' AND id = 2")),
                 QStringLiteral("k1c3-0002"));

        // Local uids are local- plus 32 lowercase hex digits, 38 characters in all.
        static const QRegularExpression form(QStringLiteral("^local-[0-9a-f]{32}$"));
        const QString a = NewLocalUid();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        // Two calls give different uids.
        QVERIFY(a != NewLocalUid());
        QVERIFY(IsLocalUid(a) && !IsLocalUid(QStringLiteral("k1c1-0001")));
    }

    void aQuestionAddedWithoutUidGetsALocalOne_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("built bank") << false;
        QTest::newRow("upgraded older file") << true;
    }

    void aQuestionAddedWithoutUidGetsALocalOne()
    {
        QFETCH(bool, legacy);
        TestEnv env;
        // The legacy row strips the file first and then upgrades it, so the uid column comes from
        // EnsureLearnerSchema rather than from the built bank.
        if (legacy) {
            makeLegacy(env);
            EnsureLearnerSchema(env.dataFile());
        }
        // The insert of the incremental upgrade names no uid.
        env.exec(QStringLiteral("INSERT INTO tb_km1_chapter1 (ChapterID, Question, Answer, TableName) VALUES (1, '新题', '对', 'tb_km1_chapter1')"));
        env.exec(QStringLiteral("INSERT INTO tb_km1_chapter1 (ChapterID, Question, Answer, TableName) VALUES (1, '又一题', '错', 'tb_km1_chapter1')"));
        const QString a = env.value(QStringLiteral("SELECT Uid FROM tb_km1_chapter1 WHERE Question = '新题'"));
        const QString b = env.value(QStringLiteral("SELECT Uid FROM tb_km1_chapter1 WHERE Question = '又一题'"));
        // 38 is the six-character local- prefix plus 32 hex digits.
        QVERIFY2(IsLocalUid(a) && a.size() == 38, qPrintable(a));
        // Each inserted row gets its own uid.
        QVERIFY(IsLocalUid(b) && a != b);
    }

    void olderFileIsUpgradedOnce()
    {
        TestEnv env;
        makeLegacy(env);
        EnsureLearnerSchema(env.dataFile());
        // Rows made before uids existed are marked, each with its own uid.
        QCOMPARE(count(env, QStringLiteral("SELECT count(*) FROM tb_km1_chapter1 WHERE Uid LIKE 'legacy-%'")), 4);
        QCOMPARE(count(env, QStringLiteral("SELECT count(DISTINCT Uid) FROM tb_km1_chapter1")), 4);
        // Chapter 2 kept its uid column, so its uids are untouched.
        QCOMPARE(env.value(QStringLiteral("SELECT Uid FROM tb_km1_chapter2 WHERE id = 1")), QStringLiteral("k1c2-0001"));
        // tb_answer and tb_favorite exist again, so recording works after the upgrade.
        SqliteLearnerRecord record;
        record.RecordAnswer(answer(2, QStringLiteral("k1c1-0001"), 0, true));
        record.ToggleFavourite(2, QStringLiteral("k1c1-0001"), kT0);
        QCOMPARE(record.AnswersOf(2).size(), 1);

        // A second run finds everything in place and changes nothing.
        const QString before = schema(env);
        const QString uids = env.value(QStringLiteral("SELECT group_concat(Uid) FROM tb_km1_chapter1"));
        // The second run must leave the schema text and every uid as they were.
        EnsureLearnerSchema(env.dataFile());
        QCOMPARE(schema(env), before);
        QCOMPARE(env.value(QStringLiteral("SELECT group_concat(Uid) FROM tb_km1_chapter1")), uids);
        QCOMPARE(record.AnswersOf(2).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
