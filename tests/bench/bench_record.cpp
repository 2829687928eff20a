// Costs of the learner's record: recording an answer, the readiness report
// and its pass chance, the smart review's due count that a group's practice
// tree shows each time it opens, and merging a newer bank into a well-used
// file.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestEnv.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "bank/BankMerge.h"
#include "practice/GroupQuestions.h"
#include "practice/PassEstimate.h"
#include "practice/Readiness.h"
#include "practice/ReviewSchedule.h"
#include "users/SqliteLearnerRecord.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The flag updates practice makes for one answer, as it does today.
void answerFlags(int id, bool right)
{
    const QString table = QStringLiteral("tb_km1_chapter1");
    if (right) {
        SetDidFlag(QString::number(id), table);
    } else {
        SetWrongFlag(QString::number(id), table);
        AddWrongTimes(QString::number(id), table);
    }
}

void benchRecording()
{
    TestEnv env(BankFixture{100, 0});
    SqliteLearnerRecord record;
    const QString path = GetAppFile(kDataFile);
    int n = 0;
    auto next = [&] { return AnswerEntry{2, QStringLiteral("k1c1-%1").arg(n % 100 + 1, 4, 10, QLatin1Char('0')),
                                         QDateTime::currentDateTimeUtc(), QStringLiteral("B"), n % 3 != 0, AnswerSource::Practice}; };
    const int runs = 300;
    const double flags = MedianMs(runs, [&] { ++n; answerFlags(n % 100 + 1, n % 3 != 0); });
    const double separate = MedianMs(runs, [&] {
        ++n;
        answerFlags(n % 100 + 1, n % 3 != 0);
        record.RecordAnswer(next());
    });
    const double together = MedianMs(runs, [&] {
        ++n;
        Database::Transaction transaction(path);
        answerFlags(n % 100 + 1, n % 3 != 0);
        record.RecordAnswer(next());
        transaction.Commit();
    });
    std::printf("Recording an answer (median of %d answers, a third of them wrong)\n", runs);
    std::printf("  %-58s %8.3f ms\n", "baseline: the answer's flag updates, as today", flags);
    std::printf("  %-58s %8.3f ms  (+%.3f ms)\n", "flags, then the record in a commit of its own", separate, separate - flags);
    std::printf("  %-58s %8.3f ms  (%+.3f ms, target <= +1 ms)\n", "flags and record in one commit", together, together - flags);
}

// 100 examinees with 100 scores each and 2,000 answers each over the group's
// questions (examinee 3 gets 20,000), in one statement per table.
void fillLearners(const QString &db, int examinees, int scoresEach, int answers, int heavyAnswers)
{
    Database::Exec(db, QStringLiteral("CREATE TEMP TABLE u AS SELECT Uid FROM vb_km1_1xiaoche"));
    Database::Transaction transaction(db);
    Database::Exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "INSERT INTO tb_user (id, RealName, PWD, Status) SELECT 3 + i, '考生' || i, 'x', 1 FROM n"),
                   {examinees - 1});
    Database::Exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                      "SELECT 3 + i % ?, 1, 60 + i % 41, 0, 0, '', datetime('2024-01-01', '+' || (i / 10) || ' minutes') FROM n"),
                   {examinees * scoresEach - 1, examinees});
    const QString answersSql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source) "
        "SELECT %1, (SELECT Uid FROM temp.u WHERE rowid = 1 + (i * 7919) % (SELECT count(*) FROM temp.u)), "
        "1700000000000 + i * 60000, 'A', (abs(random()) % 10) < 8, 'practice' FROM n");
    Database::Exec(db, answersSql.arg(QStringLiteral("3")), {heavyAnswers - 1});
    Database::Exec(db, answersSql.arg(QStringLiteral("4 + i % %1").arg(examinees - 1)), {answers - heavyAnswers - 1});
    transaction.Commit();
}

// What the practice tree computes every time it is shown: the count of the
// examinee's questions due in the group. The record keeps the answers it
// read, so the first count reads them all and later ones only what is new.
void benchDueCount(const QString &db, const QDateTime &now)
{
    SqliteLearnerRecord record;
    const QVector<AnswerEntry> answers = record.AnswersOf(3);
    const double first = MedianMs(20, [&] { DueCount(SqliteLearnerRecord(), db, 3, 1, now); });
    const double again = MedianMs(20, [&] { DueCount(record, db, 3, 1, now); });
    const QString uid = answers.last().questionUid;
    QDateTime at = now;
    const double recording = MedianMs(20, [&] {
        at = at.addSecs(1);
        record.RecordAnswer({3, uid, at, QStringLiteral("A"), true, AnswerSource::Practice});
    });
    const double afterAnswer = MedianMs(20, [&] {
        at = at.addSecs(1);
        record.RecordAnswer({3, uid, at, QStringLiteral("A"), true, AnswerSource::Practice});
        DueCount(record, db, 3, 1, now);
    });
    const double reading = MedianMs(20, [&] { SqliteLearnerRecord().AnswersOf(3); });
    const double group = MedianMs(20, [&] { LoadGroupQuestions(db, 1); });
    const double replay = MedianMs(20, [&] { ReviewStates(answers); });
    std::printf("\nSmart review's due count: %d due of the group for the examinee with %d answers (median of 20)\n",
                DueCount(record, db, 3, 1, now), int(answers.size()));
    std::printf("  %-58s %8.3f ms  (target < 20 ms)\n", "the count, the first time (all answers read)", first);
    std::printf("  %-58s %8.3f ms  (target < 20 ms)\n", "the count again, nothing answered since", again);
    std::printf("  %-58s %8.3f ms  (target < 20 ms)\n", "the count after one more answer (recording it included)", afterAnswer);
    std::printf("  %-58s %8.3f ms\n", "  of it recording the answer", recording);
    std::printf("  %-58s %8.3f ms\n", "reading all the examinee's answers", reading);
    std::printf("  %-58s %8.3f ms\n", "reading the group's questions", group);
    std::printf("  %-58s %8.3f ms\n", "replaying the answers into review states", replay);
}

void benchReport()
{
    // 375 questions in each chapter table: 1,500 in group 1.
    TestEnv env(BankFixture{375, 0});
    const QString db = env.dataFile();
    fillLearners(db, 100, 100, 200000, 20000);
    SqliteLearnerRecord record;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QVector<GroupQuestion> questions = LoadGroupQuestions(db, 1);
    const QVector<AnswerEntry> answers = record.AnswersOf(3);
    const double reference = MedianMs(20, [&] {
        Database::Query(db, QStringLiteral(" select id, TableName \r\n from vb_km1_1xiaoche \r\n order by ChapterID asc, id  asc \r\n"));
    });
    // A fresh record each time: the answers read from the file, none kept from before.
    const double report = MedianMs(20, [&] { BuildReadiness(SqliteLearnerRecord(), db, 3, 1, now); });
    const double reading = MedianMs(20, [&] { SqliteLearnerRecord().AnswersOf(3); });
    const QVector<double> mastery = EstimateMastery(questions, answers, now);
    const double passOnly = MedianMs(20, [&] { EstimatePass(1, questions, mastery); });
    const double passWithMastery = MedianMs(20, [&] { EstimatePass(1, questions, EstimateMastery(questions, answers, now)); });
    std::printf("\nReadiness report: %d questions in the group, %d answers of the examinee, %s answers in all (median of 20)\n",
                int(questions.size()), int(answers.size()), qPrintable(env.value(QStringLiteral("SELECT count(*) FROM tb_answer"))));
    std::printf("  %-58s %8.3f ms\n", "reference: the group's sequential practice query", reference);
    std::printf("  %-58s %8.3f ms  (target < 200 ms)\n", "the whole report from the file", report);
    std::printf("  %-58s %8.3f ms\n", "  of it reading the examinee's answers", reading);
    std::printf("  %-58s %8.3f ms  (target < 50 ms)\n", "pass chance from the answers at hand (mastery + paper)", passWithMastery);
    std::printf("  %-58s %8.3f ms\n", "  of it the exact paper distribution alone", passOnly);
    benchDueCount(db, now);
}

QString buildBank(const QString &sourceDir, const QString &out)
{
    SourceErrors errors;
    WriteBank({sourceDir, out, QStringLiteral("x")}, ParseBank(sourceDir, errors));
    Database::CloseAll();
    return out;
}

void benchMerge()
{
    // 200 questions in each chapter table (3,000 in all, about the product's bank).
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    WriteFixtureSources(src, {200, 0});
    TestEnv env(BankFixture{200, 0});
    fillLearners(env.dataFile(), 100, 100, 200000, 2000);
    Database::Exec(env.dataFile(), QStringLiteral("UPDATE tb_km1_chapter2 SET isWrong = 1, WrongTimes = id % 4, isDid = id % 2"));
    Database::CloseAll();
    // The newer bank: chapter 2 renumbered, every question of chapter 1 edited, chapter 3 loses ten.
    auto edit = [&](const QString &table, const std::function<void(QStringList &)> &change) {
        QFile f(src + QStringLiteral("/bank/") + table + QStringLiteral(".txt"));
        f.open(QIODevice::ReadOnly);
        QStringList blocks = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        f.close();
        const QString header = blocks.takeFirst();
        change(blocks);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write((header + QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n")) + QStringLiteral("\n")).toUtf8());
    };
    edit(QStringLiteral("tb_km1_chapter2"), [](QStringList &b) { std::reverse(b.begin(), b.end()); });
    edit(QStringLiteral("tb_km1_chapter1"), [](QStringList &b) { for (QString &r : b) r.replace(QStringLiteral("题\n"), QStringLiteral("题（新）\n")); });
    edit(QStringLiteral("tb_km1_chapter3"), [](QStringList &b) { b.erase(b.begin(), b.begin() + 10); });
    const QString bank = buildBank(src, dir.filePath(QStringLiteral("new.dll")));

    const QString original = dir.filePath(QStringLiteral("old.dll"));
    QFile::copy(env.dataFile(), original);
    std::vector<double> merges, copies;
    MergeReport last;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(env.dataFile());
        QElapsedTimer copy;
        copy.start();
        QFile::copy(original, env.dataFile());
        copies.push_back(copy.nsecsElapsed() / 1e6);
        QElapsedTimer t;
        t.start();
        last = MergeBank(env.dataFile(), bank, TestKey());
        merges.push_back(t.nsecsElapsed() / 1e6);
        if (!last.ok)
            std::printf("merge failed: %s\n", qPrintable(last.error));
    }
    std::sort(merges.begin(), merges.end());
    std::sort(copies.begin(), copies.end());
    std::printf("\nMerging a changed bank (%d new, %d changed, %d unchanged, %d retired) into a file with 100 examinees, "
                "10,000 scores, 200,000 answers (%.1f MB); median of 3\n",
                last.added, last.changed, last.unchanged, last.retired, QFileInfo(original).size() / 1e6);
    std::printf("  %-58s %8.1f ms\n", "reference: copying the file", copies[1]);
    std::printf("  %-58s %8.1f ms  (target < 5000 ms)\n", "the merge, file in place", merges[1]);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchRecording();
    benchReport();
    benchMerge();
    return 0;
}
