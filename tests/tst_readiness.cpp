/*
 * Checks the pass estimate and the readiness report, both against figures worked by hand and
 * against simulation. The hand tests give DrawnRightDistribution, EstimatePass and EstimateMastery
 * small pools whose results can be computed exactly. The calibration test builds a 1500-question
 * group and simulates a learner's answers from known per-question chances. It then estimates
 * mastery and the pass chance from those answers alone, and compares that with the pass rate of
 * 20,000 papers drawn with the true chances. The last test records answers and score rows in a
 * test data file and reads the report that BuildReadiness builds from it.
 */
#include "exam/ExamScoring.h"
#include "practice/PaperBlueprint.h"
#include "practice/PassEstimate.h"
#include "practice/Readiness.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/TestEnv.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Fixed clock for the simulated and hand-made answers, so their ages in days come out the same on
// every run.
const QDateTime kNow = QDateTime(QDate(2024, 6, 1), QTime(20, 0), Qt::UTC);

// A group's questions like the product's: four chapters, mostly true/false
// and single choice, a few multiple choice.
QVector<GroupQuestion> simulatedGroup(bool subjectFour, int size)
{
    QVector<GroupQuestion> g;
    for (int i = 0; i < size; ++i) {
        // The pattern repeats every 20 questions. With i % 20 below 8 the special id is EA, then
        // CA up to 18 (up to 14 for subject four), and DA for the rest; i = 9 gives CA.
        const int roll = i % 20;
        QString special = roll < 8 ? QStringLiteral("EA") : roll < (subjectFour ? 15 : 19) ? QStringLiteral("CA") : QStringLiteral("DA");
        // Chapter ids cycle 1, 4, 3, 2 as (i * 7) % 4 runs 0, 3, 2, 1. The uid is zero-padded to
        // four digits, so i = 9 becomes s-0009 in chapter 4.
        g.push_back({QStringLiteral("s-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("tb_x"), i + 1, 1 + (i * 7) % 4, special});
    }
    return g;
}

// truth holds one chance for every question of the group, seen or not, in group order, so it can
// be indexed like the group.
struct Learner
{
    QVector<double> truth;      // chance of a right answer per question
    QVector<AnswerEntry> answers;
};

// A learner answering each seen question `perQuestion` times in the last days.
Learner simulate(const QVector<GroupQuestion> &group, const std::function<double(const GroupQuestion &, QRandomGenerator &)> &accuracy,
                 double seenShare, int perQuestion, quint32 seed)
{
    QRandomGenerator rng(seed);
    Learner l;
    for (const GroupQuestion &q : group) {
        // The chance is drawn before the seen check so truth stays aligned with the group even for
        // skipped questions.
        l.truth << accuracy(q, rng);
        // generateDouble lies in [0, 1), so a seenShare of 1.0 never skips a question.
        if (rng.generateDouble() >= seenShare)
            continue;
        // Each answer falls at a random second within the three days before kNow and is right with
        // the question's chance.
        for (int n = 0; n < perQuestion; ++n)
            l.answers.push_back({1, q.uid, kNow.addSecs(-qint64(rng.bounded(3 * 86400))), QString(),
                                 rng.generateDouble() < l.truth.last(), AnswerSource::Practice});
    }
    // Answers are generated question by question with random times, so they are sorted into time
    // order here.
    std::sort(l.answers.begin(), l.answers.end(), [](const AnswerEntry &a, const AnswerEntry &b) { return a.answeredAt < b.answeredAt; });
    return l;
}

// The pass rate of papers drawn like the exam views draw them.
double simulatedPassRate(int car, const QVector<GroupQuestion> &group, const QVector<double> &truth, int papers, quint32 seed)
{
    QRandomGenerator rng(seed);
    // One pool of group indices per paper part, holding the questions whose PaperKind matches that
    // part's kind.
    QVector<QVector<int>> pools;
    for (const PaperPart &part : PaperParts(car)) {
        pools.push_back({});
        for (int i = 0; i < group.size(); ++i)
            if (PaperKind(group[i].specialId) == part.kind)
                pools.last() << i;
    }
    int passed = 0;
    for (int paper = 0; paper < papers; ++paper) {
        int score = 0;
        for (int k = 0; k < pools.size(); ++k) {
            QVector<int> &pool = pools[k];
            // A part whose pool is smaller than its count draws the whole pool.
            for (int d = 0; d < PaperParts(car)[k].count && d < pool.size(); ++d) {
                // Partial Fisher-Yates: position d swaps with a random position from d to the end,
                // so the first entries form a uniform draw without repeats. This holds whatever
                // order the previous paper left the reused pool in.
                std::swap(pool[d], pool[d + int(rng.bounded(quint32(pool.size() - d)))]);
                if (rng.generateDouble() < truth[pool[d]])
                    score += PointsPerRightAnswer(car);
            }
        }
        passed += score >= kPassScore;
    }
    return double(passed) / papers;
}

// Maps generateDouble's [0, 1) onto [low, high).
double uniform(QRandomGenerator &rng, double low, double high)
{
    return low + (high - low) * rng.generateDouble();
}

// A simulated learner: the car the paper is drawn for, the share of questions answered at all, the
// answers per seen question, and how each question's true chance is drawn.
struct Profile
{
    int car;
    double seenShare;
    int perQuestion;
    std::function<double(const GroupQuestion &, QRandomGenerator &)> accuracy;
};

Profile profile(const QString &name)
{
    if (name == QLatin1String("strong"))
        return {1, 1.0, 10, [](const GroupQuestion &, QRandomGenerator &r) { return uniform(r, 0.93, 1.0); }};
    if (name == QLatin1String("weak"))
        return {1, 1.0, 10, [](const GroupQuestion &, QRandomGenerator &r) { return uniform(r, 0.55, 0.98); }};
    if (name == QLatin1String("near the line"))
        return {1, 1.0, 50, [](const GroupQuestion &, QRandomGenerator &r) { return std::min(1.0, uniform(r, 0.8, 1.02)); }};
    if (name == QLatin1String("near the line, subject four"))
        return {6, 1.0, 50, [](const GroupQuestion &, QRandomGenerator &r) { return std::min(1.0, uniform(r, 0.8, 1.03)); }};
    // Strong and weak chapters, four questions in ten never answered.
    return {1, 0.6, 25, [](const GroupQuestion &q, QRandomGenerator &r) {
                // Indexed by chapterId - 1, so chapter ids must be 1 to 4, as simulatedGroup makes
                // them. A chapter-2 question gets 0.86 plus or minus 0.05.
                static const double base[] = {0.98, 0.86, 0.95, 0.92};
                return std::min(1.0, base[q.chapterId - 1] + uniform(r, -0.05, 0.05));
            }};
}

double choose(int n, int k)
{
    // Binomial coefficient through log-gamma, so terms such as choose(100, 60), about 1.4e28, stay
    // in range. The result is a floating approximation within the 1e-9 tolerance used below.
    return std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0));
}

}  // namespace

class TestReadiness : public QObject
{
    Q_OBJECT
private slots:
    void drawnRightsByHand()
    {
        // Three questions, two drawn: {sure, never} gives 1, {sure, even} 1 or 2, {never, even} 0 or 1.
        const QVector<double> d = DrawnRightDistribution({1.0, 0.0, 0.5}, 2);
        // Each of the three pairs is drawn with chance 1/3. Zero rights comes only from {never,
        // even} missing, 1/3 x 1/2 = 1/6, and two only from {sure, even} both right, also 1/6,
        // which leaves 2/3 for one right.
        QCOMPARE(d.size(), 3);
        QVERIFY(qAbs(d[0] - 1.0 / 6) < 1e-12 && qAbs(d[1] - 2.0 / 3) < 1e-12 && qAbs(d[2] - 1.0 / 6) < 1e-12);
        // A pool smaller than the part gives all of it.
        const QVector<double> all = DrawnRightDistribution({0.5, 0.5}, 5);
        // Both questions are drawn, so the counts 0, 1, 2 follow 1/4, 1/2, 1/4.
        QCOMPARE(all.size(), 3);
        QVERIFY(qAbs(all[1] - 0.5) < 1e-12);
        // An empty pool yields zero rights with certainty.
        QCOMPARE(DrawnRightDistribution({}, 40), QVector<double>{1.0});
    }

    void drawnRightsMatchEveryPaper()
    {
        const QVector<double> pool{0.91, 0.35, 0.7, 1.0, 0.05, 0.62, 0.5};
        const int k = 4;
        QVector<double> expected(k + 1, 0.0);
        int subsets = 0;
        // Enumerates all C(7, 4) = 35 four-question subsets, each an equally likely draw. For each
        // subset it builds the distribution of rights question by question, each question moving
        // mass from r to r + 1 with its chance.
        for (int mask = 0; mask < (1 << pool.size()); ++mask) {
            if (__builtin_popcount(mask) != k)
                continue;
            ++subsets;
            QVector<double> rights{1.0};
            for (int i = 0; i < pool.size(); ++i) {
                if (!(mask & (1 << i)))
                    continue;
                QVector<double> next(rights.size() + 1, 0.0);
                for (int r = 0; r < rights.size(); ++r) {
                    next[r] += rights[r] * (1 - pool[i]);
                    next[r + 1] += rights[r] * pool[i];
                }
                rights = next;
            }
            // Summed here and divided by the subset count below, giving the average over all
            // draws.
            for (int r = 0; r <= k; ++r)
                expected[r] += rights[r];
        }
        const QVector<double> d = DrawnRightDistribution(pool, k);
        for (int r = 0; r <= k; ++r)
            QVERIFY2(qAbs(d[r] - expected[r] / subsets) < 1e-12, qPrintable(QString::number(r)));
    }

    void passNeedsNinetyOfAPaperDrawnAtRandom()
    {
        // 40 sure true/false questions; of 100 single choice 75 sure, 25 never
        // right. A pass needs 50 sure ones among the 60 drawn: hypergeometric.
        QVector<GroupQuestion> group;
        QVector<double> mastery;
        for (int i = 0; i < 140; ++i) {
            group.push_back({QString::number(i), QStringLiteral("t"), i, 1, i < 40 ? QStringLiteral("EA") : QStringLiteral("CA")});
            // Indices 0 to 114 are certain and 115 to 139 never right, so the true/false part
            // always scores 40 and only the single-choice draw varies.
            mastery << (i < 40 + 75 ? 1.0 : 0.0);
        }
        double expected = 0;
        for (int h = 50; h <= 60; ++h)
            expected += choose(75, h) * choose(25, 60 - h) / choose(100, 60);
        const PassEstimate e = EstimatePass(1, group, mastery);
        QVERIFY2(qAbs(e.passProbability - expected) < 1e-9, qPrintable(QString::number(e.passProbability)));
        // 40 sure points plus 60 single-choice questions drawn at three-quarters sure: 40 + 45 =
        // 85.
        QVERIFY(qAbs(e.expectedScore - (40 + 60 * 0.75)) < 1e-9);
        // One entry per possible score, 0 to 100.
        QCOMPARE(e.scoreDistribution.size(), 101);
        QVERIFY(e.explanation.contains(QStringLiteral("判断题40道、单选题60道")));
        // Subject four: two points a question, 45 of 50 right to pass.
        QVERIFY(EstimatePass(6, group, mastery).explanation.contains(QStringLiteral("多选题10道，每题2分")));
    }

    // Each row gives the answers to question 0 and the mastery expected at three positions. The
    // figures assume the group estimate starts from one right in two, the chapter leans on the
    // group with weight 4 and the question on its chapter with weight 2, and an answer's weight
    // halves at 30 days.
    void masteryByHand_data()
    {
        QTest::addColumn<QVector<int>>("ages");      // days before now, one per answer to question 0
        QTest::addColumn<QVector<bool>>("rights");
        QTest::addColumn<double>("answered");        // question 0
        QTest::addColumn<double>("sameChapter");     // question 1, never answered
        QTest::addColumn<double>("otherChapter");    // question 2, never answered
        // Nothing answered: one half everywhere.
        QTest::newRow("no answers") << QVector<int>{} << QVector<bool>{} << 0.5 << 0.5 << 0.5;
        // Group (3 + 1) / (3 + 2) = 0.8; chapter (3 + 4 x 0.8) / 7 = 0.8857;
        // question (3 + 2 x 0.8857) / 5 = 0.9543.
        QTest::newRow("three right") << QVector<int>{0, 0, 0} << QVector<bool>{true, true, true} << 0.9543 << 0.8857 << 0.8;
        // A miss of 30 days ago weighs one half: group (1 + 1) / (1.5 + 2) =
        // 0.5714; chapter (1 + 4 x 0.5714) / 5.5 = 0.5974; question
        // (1 + 2 x 0.5974) / 3.5 = 0.6271.
        QTest::newRow("old miss, right now") << QVector<int>{30, 0} << QVector<bool>{false, true} << 0.6271 << 0.5974 << 0.5714;
    }

    void masteryByHand()
    {
        QFETCH(QVector<int>, ages);
        QFETCH(QVector<bool>, rights);
        // q0 and q1 share chapter 1. q2 sits in chapter 2, where nothing is answered, so it takes
        // the group figure.
        const QVector<GroupQuestion> group{{QStringLiteral("q0"), QStringLiteral("t"), 1, 1, QStringLiteral("EA")},
                                           {QStringLiteral("q1"), QStringLiteral("t"), 2, 1, QStringLiteral("EA")},
                                           {QStringLiteral("q2"), QStringLiteral("t"), 3, 2, QStringLiteral("EA")}};
        QVector<AnswerEntry> answers;
        for (int i = 0; i < ages.size(); ++i)
            answers.push_back({1, QStringLiteral("q0"), kNow.addDays(-ages[i]), QString(), rights[i], AnswerSource::Practice});
        answers.push_back({1, QStringLiteral("elsewhere"), kNow, QString(), false, AnswerSource::Practice});  // not of the group
        const QVector<double> m = EstimateMastery(group, answers, kNow);
        QFETCH(double, answered);
        QFETCH(double, sameChapter);
        QFETCH(double, otherChapter);
        // Expected values are rounded to four places, hence the 1e-4 tolerance.
        QVERIFY2(qAbs(m[0] - answered) < 1e-4, qPrintable(QString::number(m[0])));
        QVERIFY2(qAbs(m[1] - sameChapter) < 1e-4, qPrintable(QString::number(m[1])));
        QVERIFY2(qAbs(m[2] - otherChapter) < 1e-4, qPrintable(QString::number(m[2])));
    }

    // Learners with known chances per question: the estimate from their
    // answers against the pass rate of 20,000 papers drawn for them.
    void passChanceIsCalibrated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("seed");
        // Five profiles times two seeds give ten rows.
        for (const char *n : {"strong", "weak", "near the line", "near the line, subject four", "uneven, partly unseen"})
            for (quint32 seed : {1u, 2u})
                QTest::addRow("%s, learner %u", n, seed) << QString::fromLatin1(n) << seed;
    }

    void passChanceIsCalibrated()
    {
        QFETCH(QString, name);
        QFETCH(quint32, seed);
        const Profile p = profile(name);
        // Car 6 switches the group to the subject-four mix of special ids.
        const QVector<GroupQuestion> group = simulatedGroup(p.car == 6, 1500);
        const Learner learner = simulate(group, p.accuracy, p.seenShare, p.perQuestion, seed);
        // The estimate sees only the answers; the learner's true chances go only into the paper
        // simulation.
        const double estimate = EstimatePass(p.car, group, EstimateMastery(group, learner.answers, kNow)).passProbability;
        // seed + 1000 gives the paper draws a generator separate from the one that made the
        // answers.
        const double truth = simulatedPassRate(p.car, group, learner.truth, 20000, seed + 1000);
        QVERIFY2(qAbs(estimate - truth) <= 0.05, qPrintable(QStringLiteral("estimate %1, papers %2").arg(estimate).arg(truth)));
    }

    void reportOfAnExamineeFromTheFile()
    {
        TestEnv env;
        SqliteLearnerRecord record;
        // Answers are placed one minute before the real current time, which is also the time
        // handed to BuildReadiness.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto answer = [&](qint64 user, const QString &uid, bool right) {
            record.RecordAnswer({user, uid, now.addSecs(-60), QString(), right, AnswerSource::Practice});
        };
        // Chapter 1: question 1 twice right, question 2 once wrong; chapter 3: question 1 wrong.
        answer(3, QStringLiteral("k1c1-0001"), true);
        answer(3, QStringLiteral("k1c1-0001"), true);
        answer(3, QStringLiteral("k1c1-0002"), false);
        answer(3, QStringLiteral("k1c3-0001"), false);
        answer(4, QStringLiteral("k1c2-0001"), true);  // someone else
        // Only examinee 3's two car-1 rows should reach the report.
        env.exec(QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) VALUES "
                                "(3, 1, 85, 85, 15, '85.00%', '2024-05-02 10:00:00'), (3, 1, 91, 91, 9, '91.00%', '2024-05-01 10:00:00'), "
                                "(3, 6, 70, 35, 15, '70.00%', '2024-05-03 10:00:00')"));

        const ReadinessReport r = BuildReadiness(record, env.dataFile(), 3, 1, now);
        // Chapter 1 has four questions. Two of them were answered, three times in all, with two
        // rights.
        QCOMPARE(r.chapters.size(), 4);
        QCOMPARE(r.chapters[0].title, QStringLiteral("tb_km1_chapter1 章节"));
        QCOMPARE(r.chapters[0].total, 4);
        QCOMPARE(r.chapters[0].done, 2);
        QCOMPARE(r.chapters[0].answers, 3);
        QVERIFY(qAbs(r.chapters[0].accuracy() - 2.0 / 3) < 1e-9);
        QVERIFY(qAbs(r.chapters[0].doneShare() - 0.5) < 1e-9);
        // Examinee 4's chapter-2 answer must not count, so chapter 2 stays undone.
        QCOMPARE(r.chapters[1].done, 0);
        QCOMPARE(r.chapters[2].done, 1);
        // Chapter 3, with only a miss, ranks below untouched chapter 2, which ranks below chapter
        // 1 with mostly right answers.
        QVERIFY(r.chapters[2].mastery < r.chapters[1].mastery && r.chapters[1].mastery < r.chapters[0].mastery);

        // Topics: true/false (E) are questions 1 and 3 of each chapter, single choice (C) 2 and 4.
        auto topic = [&](const QString &key) {
            for (const AreaStat &t : r.topics)
                if (t.key == key)
                    return t;
            return AreaStat();
        };
        // Four chapters with two true/false questions each give 8. Its three answers are the two
        // rights on k1c1-0001 and the miss on k1c3-0001.
        QCOMPARE(topic(QStringLiteral("E")).total, 8);
        QCOMPARE(topic(QStringLiteral("E")).title, QStringLiteral("判断题"));
        QCOMPARE(topic(QStringLiteral("E")).right, 2);
        QCOMPARE(topic(QStringLiteral("E")).answers, 3);
        QCOMPARE(topic(QStringLiteral("C")).answers, 1);
        QCOMPARE(topic(QStringLiteral("H")).total, 0);  // no hand-signal questions: not listed
        // weakest is capped at kWeakestTopics and ordered by rising mastery, as the loop below
        // checks.
        QVERIFY(r.weakest.size() <= kWeakestTopics && !r.weakest.isEmpty());
        QCOMPARE(r.weakest.first().key, QStringLiteral("C"));  // its one answer was wrong
        for (int i = 1; i < r.weakest.size(); ++i)
            QVERIFY(r.weakest[i - 1].mastery <= r.weakest[i].mastery);

        // Oldest first: the 91 row is dated a day before the 85 row, and the car-6 row is left
        // out.
        QCOMPARE(r.scores.size(), 2);
        QCOMPARE(r.scores[0].score, 91);
        QCOMPARE(r.scores[1].score, 85);
        QVERIFY(r.pass.passProbability >= 0 && r.pass.passProbability < 0.01);  // 16 questions make no full paper
        QVERIFY(!r.pass.explanation.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
