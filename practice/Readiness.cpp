/*
 * Assembles the readiness report: the pass estimate, per-chapter and per-topic statistics, and the
 * weakest topics. ComputeReadiness works on loaded data. It computes mastery once and passes it
 * both to EstimatePass and to the area sums, where a question counts in its chapter and in each
 * topic whose letter is in its SpecialID. BuildReadiness reads the chapter titles from the bank
 * and the answers and scores from the record, then calls ComputeReadiness.
 */
#include "practice/Readiness.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"

#include <QHash>
#include <algorithm>

namespace {

// Indexed by the letter minus 'A', so the topics run from A to R.
const char *const kTopicNames[18] = {
    "文字题", "图片题", "单选题", "多选题", "判断题", "选对的题", "选错的题", "手势题", "信号灯",
    "罚款题", "距离题", "速度题", "记分题", "时间题", "标志题", "酒驾题", "动画题", "灯光题",
};

struct Counts
{
    int answers = 0;
    int right = 0;
};

// Mastery is summed here, and finish turns the sum into the mean.
void add(AreaStat &area, const Counts &c, double mastery)
{
    ++area.total;
    area.done += c.answers > 0;
    area.answers += c.answers;
    area.right += c.right;
    area.mastery += mastery;  // a sum until finish()
}

// Areas without questions keep mastery 0 and avoid a division by zero.
void finish(AreaStat &area)
{
    if (area.total)
        area.mastery /= area.total;
}

}  // namespace

QString TopicName(QChar letter)
{
    // Case-insensitive; letters outside A to R give an empty name.
    const int i = letter.toUpper().unicode() - 'A';
    return i >= 0 && i < 18 ? QString::fromUtf8(kTopicNames[i]) : QString();
}

ReadinessReport ComputeReadiness(int car, const QVector<GroupQuestion> &questions, const QVector<ChapterTitle> &chapters,
                                 const QVector<AnswerEntry> &answers, const QVector<ScorePoint> &scores, const QDateTime &now)
{
    ReadinessReport report;
    report.car = car;
    report.scores = scores;
    const QVector<double> mastery = EstimateMastery(questions, answers, now);
    report.pass = EstimatePass(car, questions, mastery);

    QHash<QString, Counts> counts;
    for (const AnswerEntry &a : answers) {
        Counts &c = counts[a.questionUid];
        ++c.answers;
        // These are raw counts with no age weighting, unlike mastery.
        c.right += a.right;
    }
    QHash<int, int> chapterIndex;
    for (const ChapterTitle &c : chapters) {
        // Chapters from the bank come first, in the order given; chapterIndex maps each id to its
        // position.
        chapterIndex.insert(c.id, int(report.chapters.size()));
        report.chapters.push_back({QString::number(c.id), c.title});
    }
    QVector<AreaStat> topics(18);
    for (int i = 0; i < 18; ++i)
        topics[i] = {QString(QLatin1Char(char('A' + i))), QString::fromUtf8(kTopicNames[i])};
    for (int i = 0; i < questions.size(); ++i) {
        const GroupQuestion &q = questions[i];
        const Counts c = counts.value(q.uid);
        // A chapter missing from the list gets an untitled area appended, so every question counts
        // in some chapter.
        if (!chapterIndex.contains(q.chapterId)) {
            chapterIndex.insert(q.chapterId, int(report.chapters.size()));
            report.chapters.push_back({QString::number(q.chapterId), QString()});
        }
        add(report.chapters[chapterIndex.value(q.chapterId)], c, mastery[i]);
        // Upper-cased so lowercase letters count. A question counts once per topic, even when the
        // letter repeats, and in every topic whose letter it carries.
        const QString letters = q.specialId.toUpper();
        for (int t = 0; t < 18; ++t)
            if (letters.contains(QLatin1Char(char('A' + t))))
                add(topics[t], c, mastery[i]);
    }
    for (AreaStat &c : report.chapters)
        finish(c);
    for (AreaStat &t : topics) {
        finish(t);
        // Topics without questions are left out of both topics and weakest.
        if (t.total)
            report.topics.push_back(t);
    }
    report.weakest = report.topics;
    // Lowest mastery first, with ties broken by fewer answers. stable_sort keeps letter order when
    // both are equal.
    std::stable_sort(report.weakest.begin(), report.weakest.end(), [](const AreaStat &a, const AreaStat &b) {
        return a.mastery != b.mastery ? a.mastery < b.mastery : a.answers < b.answers;
    });
    // Keeps the first kWeakestTopics, which is ten.
    if (report.weakest.size() > kWeakestTopics)
        report.weakest.resize(kWeakestTopics);
    return report;
}

ReadinessReport BuildReadiness(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car,
                               const QDateTime &now)
{
    const CarEntry *entry = FindCar(car);
    QVector<ChapterTitle> chapters;
    // For an unknown group no titles are read, so chapters come from the questions alone and are
    // untitled.
    if (entry)
        for (ResultTable t = Database::Query(bankPath, QStringLiteral("SELECT id, Title FROM %1 ORDER BY id").arg(entry->chapterView));
             !t.Eof(); t.Next())
            chapters.push_back({t.FieldAsInteger(QStringLiteral("id")), t.FieldAsString(QStringLiteral("Title"))});
    return ComputeReadiness(car, LoadGroupQuestions(bankPath, car), chapters, record.AnswersOf(examineeId),
                            record.ScoresOf(examineeId, car), now);
}
