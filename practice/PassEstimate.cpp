/*
 * Turns an examinee's answer history into the chance of passing the simulated exam.
 * EstimateMastery weights each answer by its age and shrinks the rate of each question toward its
 * chapter's rate, and each chapter's rate toward the group's rate. EstimatePass then pools those
 * masteries by paper kind and asks DrawnRightDistribution for the number of right answers in each
 * part. It convolves the parts' point counts into one score distribution. All the vectors are
 * index-aligned: mastery[i] belongs to questions[i].
 */
#include "practice/PassEstimate.h"
#include "exam/ExamScoring.h"
#include "practice/PaperBlueprint.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Age-weighted sums: the total weight of the answers counted, and the part of that weight answered
// right. Both stay 0 for an unanswered question.
struct Tally
{
    double right = 0;
    double weight = 0;
};

// Posterior mean with priorWeight pseudo-answers at prior. With no answers the result is prior
// itself. Example: right 3, weight 4, prior 0.5 and priorWeight 2 give (3 + 1) / 6 ≈ 0.667.
double rate(const Tally &t, double prior, double priorWeight)
{
    return (t.right + prior * priorWeight) / (t.weight + priorWeight);
}

QString kindName(char kind)
{
    switch (kind) {
    case 'E': return QStringLiteral("判断题");
    case 'C': return QStringLiteral("单选题");
    default: return QStringLiteral("多选题");
    }
}

// Built from the same PaperParts the estimate uses, so the quoted counts, points per answer and
// pass mark follow the group.
QString explanation(int car)
{
    QStringList parts;
    for (const PaperPart &p : PaperParts(car))
        parts << QStringLiteral("%1%2道").arg(kindName(p.kind)).arg(p.count);
    return QStringLiteral("按您每道题的答题记录估计答对的把握（未做过的题按您在该章节的正确率估计，越早的答题分量越轻），"
                          "再按模拟考试的组卷方式（%1，每题%2分）精确算出得分的分布，其中%3分及以上的概率就是通过的可能。")
        .arg(parts.join(QStringLiteral("、")))
        .arg(PointsPerRightAnswer(car))
        .arg(kPassScore);
}

}  // namespace

QVector<double> EstimateMastery(const QVector<GroupQuestion> &questions, const QVector<AnswerEntry> &answers,
                                const QDateTime &now)
{
    QHash<QString, int> indexOf;
    for (int i = 0; i < questions.size(); ++i)
        indexOf.insert(questions[i].uid, i);
    QVector<Tally> perQuestion(questions.size());
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // Decay rate per millisecond: exp(perMs * age) is 1 for a fresh answer, 0.5 after 30 days and
    // 0.25 after 60.
    const double perMs = std::log(0.5) / (kMasteryHalfLifeDays * 86400000.0);
    for (const AnswerEntry &a : answers) {
        const auto it = indexOf.constFind(a.questionUid);
        // Answers to questions outside the given group are skipped.
        if (it == indexOf.cend())
            continue;
        // Clamped at 0, so an answer stamped after now counts at weight 1 rather than more.
        const double age = double(std::max<qint64>(0, nowMs - a.answeredAt.toMSecsSinceEpoch()));
        const double w = std::exp(perMs * age);
        perQuestion[*it].weight += w;
        perQuestion[*it].right += a.right ? w : 0;
    }
    // The chapter and group tallies pool the per-question sums, which are already weighted.
    Tally group;
    QHash<int, Tally> chapters;
    for (int i = 0; i < questions.size(); ++i) {
        Tally &c = chapters[questions[i].chapterId];
        c.right += perQuestion[i].right;
        c.weight += perQuestion[i].weight;
        group.right += perQuestion[i].right;
        group.weight += perQuestion[i].weight;
    }
    // The group rate is shrunk toward one half. It then serves as the prior of every chapter, and
    // each chapter's rate serves as the prior of its questions.
    const double groupRate = rate(group, 0.5, kGroupPriorWeight);
    QVector<double> mastery(questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        // For a chapter nobody has answered in, the chapter rate equals groupRate, so its unseen
        // questions get groupRate too.
        const double chapterRate = rate(chapters.value(questions[i].chapterId), groupRate, kChapterPriorWeight);
        mastery[i] = rate(perQuestion[i], chapterRate, kQuestionPriorWeight);
    }
    return mastery;
}

// Dynamic program over the pool in order that tracks how many items were drawn and how many of
// those were right. The result's index s is the chance of s right answers among the k drawn.
QVector<double> DrawnRightDistribution(const QVector<double> &pool, int count)
{
    const int n = int(pool.size());
    // An oversized count draws the whole pool, and a negative count draws nothing.
    const int k = std::max(0, std::min(count, n));
    // f[j * (k + 1) + s]: chance that of the items seen so far j were drawn, s
    // of them answered right. Each item is drawn with chance (k - j) / (n - i)
    // given j drawn before it, which draws every k-subset alike.
    std::vector<double> f(size_t((k + 1) * (k + 1)), 0.0);
    // Before any item is seen: none drawn, none right, with certainty.
    f[0] = 1.0;
    for (int i = 0; i < n; ++i) {
        const double p = pool[i];
        const int remaining = n - i;
        // Rows below k - remaining hold no mass by now. Once remaining equals k - j the draw
        // chance is 1, which moves that whole row up.
        const int lowest = std::max(0, k - remaining);
        // Descending j reads row j before this item has added to it, so no item is drawn twice.
        // Row k is final and is never a source.
        for (int j = std::min(i, k - 1); j >= lowest; --j) {
            const double draw = double(k - j) / remaining;
            double *from = &f[size_t(j * (k + 1))];
            double *to = &f[size_t((j + 1) * (k + 1))];
            for (int s = j; s >= 0; --s) {
                const double m = from[s];
                if (m == 0.0)
                    continue;
                // The drawn share moves up a row, split by p into right and wrong. The rest stays
                // undrawn in row j.
                const double taken = m * draw;
                to[s + 1] += taken * p;
                to[s] += taken * (1.0 - p);
                from[s] = m - taken;
            }
        }
    }
    // Row k: k + 1 entries. Example: pool {0.8} with count 1 gives {0.2, 0.8}.
    return QVector<double>(f.begin() + k * (k + 1), f.end());
}

PassEstimate EstimatePass(int car, const QVector<GroupQuestion> &questions, const QVector<double> &mastery)
{
    const int points = PointsPerRightAnswer(car);
    // Starts as 0 points with certainty; each part widens the distribution.
    QVector<double> score{1.0};
    for (const PaperPart &part : PaperParts(car)) {
        QVector<double> pool;
        for (int i = 0; i < questions.size(); ++i)
            if (PaperKind(questions[i].specialId) == part.kind)
                pool << mastery[i];
        const QVector<double> rights = DrawnRightDistribution(pool, part.count);
        // Convolution in which r right answers add r * points. Example: score {1} and rights {0.2,
        // 0.8} at 2 points give {0.2, 0, 0.8}.
        QVector<double> sum(score.size() + (rights.size() - 1) * points, 0.0);
        for (int a = 0; a < score.size(); ++a)
            for (int r = 0; r < rights.size(); ++r)
                sum[a + r * points] += score[a] * rights[r];
        score = sum;
    }
    PassEstimate e;
    e.scoreDistribution = score;
    for (int s = 0; s < score.size(); ++s) {
        // The index is the point count, so the mean is the sum of s * P(s).
        e.expectedScore += s * score[s];
        if (s >= kPassScore)
            e.passProbability += score[s];
    }
    // Kept within 0..1 despite rounding in the summed probabilities.
    e.passProbability = std::clamp(e.passProbability, 0.0, 1.0);
    e.explanation = explanation(car);
    return e;
}
