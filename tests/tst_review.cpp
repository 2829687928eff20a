/*
 * Checks the review schedule computed from one learner's answers and the question lists built on
 * it. The table-driven test replays right and wrong answers to one question at minute offsets from
 * a fixed UTC start, passes them to ReviewStates and compares repetitions, easiness, interval,
 * lapses and due time with values worked by hand. The other two tests write answers and favourites
 * through SqliteLearnerRecord into a TestEnv data file. They then check which bank questions
 * DueQuestions, DueCount, GroupQuestionsOf and FavouritesRun return and in what order, with a uid
 * such as k1c2-0004 coming back as tb_km1_chapter2 and 4.
 */
#include "AHelper/Sqlite/Database.h"
#include "practice/ReviewSchedule.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/TestEnv.h"

#include <QtTest>

namespace {

// A fixed UTC start, so every expected due time is an exact offset from it and does not depend on
// the clock or the time zone.
const QDateTime kT0 = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
// Minutes in a day, 1440; step times and due times are written in minutes from kT0.
constexpr int kDay = 24 * 60;

struct Step
{
    int minute;
    bool right;
};

}  // namespace

// Registers the vector with the meta-type system so that a QTest data column can hold it.
Q_DECLARE_METATYPE(QVector<Step>)

class TestReview : public QObject
{
    Q_OBJECT
private slots:
    // Schedules worked by hand from the SM-2 rules.
    void scheduleByHand_data()
    {
        QTest::addColumn<QVector<Step>>("steps");
        QTest::addColumn<int>("repetitions");
        QTest::addColumn<double>("easiness");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("lapses");
        QTest::addColumn<int>("dueMinute");

        QTest::newRow("first answer right") << QVector<Step>{{0, true}} << 1 << 2.5 << 1 << 0 << kDay;
        QTest::newRow("right again when due") << QVector<Step>{{0, true}, {kDay, true}} << 2 << 2.5 << 6 << 0 << 7 * kDay;
        // The third right answer gives 6 × 2.5 = 15 days, due at day 7 + 15 = 22; the fourth gives
        // 15 × 2.5 = 37.5, rounded up to 38, due at day 22 + 38 = 60.
        QTest::newRow("third: 6 x 2.5") << QVector<Step>{{0, true}, {kDay, true}, {7 * kDay, true}} << 3 << 2.5 << 15 << 0 << 22 * kDay;
        QTest::newRow("fourth: 15 x 2.5 rounded up")
            << QVector<Step>{{0, true}, {kDay, true}, {7 * kDay, true}, {22 * kDay, true}} << 4 << 2.5 << 38 << 0 << 60 * kDay;
        // Answers at minute 60 and minute 1439 come before the first due time, minute 1440, so the
        // state stays as after the first answer.
        QTest::newRow("right before due changes nothing") << QVector<Step>{{0, true}, {60, true}, {kDay - 1, true}} << 1 << 2.5 << 1 << 0 << kDay;
        // The late second answer at minute 3000 starts its 6 days from minute 3000, not from the
        // due time.
        QTest::newRow("a late review counts from its time") << QVector<Step>{{0, true}, {3000, true}} << 2 << 2.5 << 6 << 0 << 3000 + 6 * kDay;
        // A miss resets repetitions to 0, counts a lapse, lowers the factor from 2.5 to 1.96 and
        // makes the question due 10 minutes later.
        QTest::newRow("a miss comes back soon") << QVector<Step>{{0, true}, {kDay, false}} << 0 << 1.96 << 0 << 1 << kDay + 10;
        // A miss counts even before the due time of day 7: the miss at minute 2000 resets the
        // state, due at 2010.
        QTest::newRow("a miss before due as well") << QVector<Step>{{0, true}, {kDay, true}, {2000, false}} << 0 << 1.96 << 0 << 1 << 2010;
        QTest::newRow("relearned: one day again") << QVector<Step>{{0, true}, {kDay, false}, {kDay + 10, true}} << 1 << 1.96 << 1 << 1 << 2 * kDay + 10;
        // Right answers keep 1.96; repetitions 1, 2 and 3 give 1, 6 and 12 days, so the last
        // answer at day 8 plus 10 minutes is due at day 20 plus 10 minutes.
        QTest::newRow("after a miss the factor is lower: 6 x 1.96 = 11.76 -> 12")
            << QVector<Step>{{0, true}, {kDay, false}, {kDay + 10, true}, {2 * kDay + 10, true}, {8 * kDay + 10, true}} << 3 << 1.96 << 12
            << 1 << 20 * kDay + 10;
        // Each miss lowers the factor by 0.54, 2.5 to 1.96 to 1.42, and the next drop, to 0.88, is
        // held at 1.3; due 10 minutes after the last miss, minute 40.
        QTest::newRow("the factor stops at 1.3") << QVector<Step>{{0, false}, {10, false}, {20, false}, {30, false}} << 0 << 1.3 << 0 << 4 << 40;
    }

    void scheduleByHand()
    {
        QFETCH(QVector<Step>, steps);
        QVector<AnswerEntry> answers;
        for (const Step &s : steps)
            answers.push_back({1, QStringLiteral("q"), kT0.addSecs(60LL * s.minute), QString(), s.right, AnswerSource::Practice});
        const ReviewState state = ReviewStates(answers).value(QStringLiteral("q"));
        QTEST(state.repetitions, "repetitions");
        QFETCH(double, easiness);
        // The easiness comes from floating-point arithmetic such as 2.5 − 0.54, so it is compared
        // within 1e-9 and the message shows the computed value.
        QVERIFY2(qAbs(state.easiness - easiness) < 1e-9, qPrintable(QString::number(state.easiness)));
        QTEST(state.intervalDays, "interval");
        QTEST(state.lapses, "lapses");
        QFETCH(int, dueMinute);
        QCOMPARE(state.due, kT0.addSecs(60LL * dueMinute));
    }

    void dueQuestionsOfTheGroupLongestOverdueFirst()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        const QDateTime now = kT0.addDays(10);
        auto answer = [&](qint64 user, const char *uid, const QDateTime &at, bool right) {
            record.RecordAnswer({user, QLatin1String(uid), at, QString(), right, AnswerSource::Practice});
        };
        // Due for user 3 in group 1: two days ago, ten minutes ago and just now, returned longest
        // overdue first; the answer an hour ago is due tomorrow.
        answer(3, "k1c2-0004", now.addSecs(-20 * 60), false);   // missed: due 10 minutes ago
        answer(3, "k1c1-0003", now.addDays(-3), true);          // due two days ago
        answer(3, "k1c3-0001", now.addSecs(-3600), true);       // due tomorrow
        answer(3, "k4c1-0001", now.addDays(-3), true);          // another group
        answer(3, "k1c2-0002", now.addDays(-1), true);          // due just now
        answer(4, "k1c1-0001", now.addDays(-3), true);          // someone else's
        const QVector<QuestionRef> due = DueQuestions(record, env.dataFile(), 3, 1, now);
        const QVector<QuestionRef> expected{{QStringLiteral("tb_km1_chapter1"), 3}, {QStringLiteral("tb_km1_chapter2"), 4},
                                            {QStringLiteral("tb_km1_chapter2"), 2}};
        QCOMPARE(due, expected);
        QCOMPARE(DueCount(record, env.dataFile(), 3, 1, now), 3);
        QCOMPARE(DueCount(record, env.dataFile(), 3, 6, now), 1);
        // Five days earlier none of these answers has been given, so nothing is due; user 9 has
        // none at all.
        QCOMPARE(DueCount(record, env.dataFile(), 3, 1, now.addDays(-5)), 0);
        QCOMPARE(DueCount(record, env.dataFile(), 9, 1, now), 0);
    }

    void favouritesOfTheGroupInTheOrderAdded()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        // Each toggle is stamped kT0 plus the uid length, 9, plus the favourites already held,
        // giving 9, 10, 11 and 12 seconds, so the order added is strict.
        for (const char *uid : {"k1c3-0002", "k4c1-0001", "k1c1-0004", "gone-0001"})
            record.ToggleFavourite(3, QLatin1String(uid), kT0.addSecs(qstrlen(uid) + record.FavouritesOf(3).size()));
        // Group 1 keeps two favourites in the order added, not by chapter; k4c1-0001 and gone-0001
        // drop out.
        const QVector<QuestionRef> refs = GroupQuestionsOf(record.FavouritesOf(3), LoadGroupQuestions(env.dataFile(), 1));
        const QVector<QuestionRef> expected{{QStringLiteral("tb_km1_chapter3"), 2}, {QStringLiteral("tb_km1_chapter1"), 4}};
        QCOMPARE(refs, expected);
        QCOMPARE(GroupQuestionsOf(record.FavouritesOf(3), LoadGroupQuestions(env.dataFile(), 6)).size(), 1);

        // 收藏练习 as a practice run: its query yields the questions, in that order or shuffled.
        const auto rowsOf = [&](const PracticeRun &run) {
            QStringList rows;
            for (ResultTable t = Database::Query(env.dataFile(), run.sql, run.params); !t.Eof(); t.Next())
                rows << t.FieldAsString(QStringLiteral("TableName")) + QLatin1Char('/') + t.FieldAsString(QStringLiteral("id"));
            return rows;
        };
        const QStringList inOrder{QStringLiteral("tb_km1_chapter3/2"), QStringLiteral("tb_km1_chapter1/4")};
        const PracticeRun ordered = FavouritesRun(QStringLiteral("3"), 1, true);
        QCOMPARE(rowsOf(ordered), inOrder);
        QCOMPARE(ordered.suffix, QStringLiteral("［收藏练习 - 顺序练习］"));
        QStringList shuffled = rowsOf(FavouritesRun(QStringLiteral("3"), 1, false));
        shuffled.sort();
        // A shuffled run has a random order, so it is sorted and compared as a set of the same two
        // rows.
        QCOMPARE(shuffled, (QStringList{inOrder[1], inOrder[0]}));
        // A user without favourites and an empty user id both give an empty run.
        QCOMPARE(rowsOf(FavouritesRun(QStringLiteral("9"), 1, true)), QStringList());
        QCOMPARE(rowsOf(FavouritesRun(QString(), 1, true)), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestReview)
#include "tst_review.moc"
