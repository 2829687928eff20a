/*
 * Replays an examinee's answers into one review state per question and picks the questions of a
 * group that are due. ReviewStates folds each answer, oldest first, through NextReviewState into a
 * hash keyed by question uid. DueQuestions then keeps the group's questions whose state is due and
 * orders them by due time. The record-reading overload chains these two steps, and DueCount is
 * only the size of that list.
 */
#include "practice/ReviewSchedule.h"

#include <algorithm>
#include <cmath>

namespace {

double nextEasiness(double easiness, int grade)
{
    // Worked: a right answer (grade 4) gives miss 1, so the change is 0.1 - 1*(0.08+0.02) = 0 and
    // the easiness stays. A wrong answer (grade 1) gives miss 4, so the change is 0.1 -
    // 4*(0.08+0.08) = -0.54 and 2.5 becomes 1.96. The result never drops below 1.3.
    const int miss = 5 - grade;
    return std::max(1.3, easiness + 0.1 - miss * (0.08 + miss * 0.02));
}

}  // namespace

ReviewState NextReviewState(const ReviewState &state, bool right, const QDateTime &at)
{
    ReviewState next = state;
    if (!right) {
        next.easiness = nextEasiness(state.easiness, kWrongGrade);
        next.repetitions = 0;
        next.intervalDays = 0;
        ++next.lapses;
        next.due = at.addSecs(kRelearnMinutes * 60);
        return next;
    }
    // A right answer before the due time returns the state unchanged. A never-answered state has
    // an invalid due and counts as due, and an answer exactly at the due time also counts.
    if (state.due.isValid() && at < state.due)
        return next;
    next.easiness = nextEasiness(state.easiness, kRightGrade);
    ++next.repetitions;
    if (next.repetitions == 1)
        next.intervalDays = 1;
    else if (next.repetitions == 2)
        next.intervalDays = 6;
    else
        next.intervalDays = int(std::ceil(state.intervalDays * next.easiness - 1e-9));
    next.due = at.addDays(next.intervalDays);
    return next;
}

QHash<QString, ReviewState> ReviewStates(const QVector<AnswerEntry> &answers)
{
    QHash<QString, ReviewState> states;
    for (const AnswerEntry &a : answers) {
        // operator[] inserts a default state (easiness 2.5, invalid due) the first time a uid
        // appears.
        ReviewState &s = states[a.questionUid];
        s = NextReviewState(s, a.right, a.answeredAt);
    }
    return states;
}

QVector<QuestionRef> DueQuestions(const QHash<QString, ReviewState> &states, const QVector<GroupQuestion> &group,
                                  const QDateTime &now)
{
    struct Due
    {
        QDateTime at;
        int order;
    };
    QVector<Due> due;
    for (int i = 0; i < group.size(); ++i) {
        const auto it = states.constFind(group[i].uid);
        // Questions with no state or no valid due are never listed, and a due time equal to now
        // counts as due.
        if (it != states.cend() && it->due.isValid() && it->due <= now)
            due.push_back({it->due, i});
    }
    // The stable sort keeps the group's own order among questions due at the same moment.
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.at < b.at; });
    QVector<QuestionRef> refs;
    refs.reserve(due.size());
    for (const Due &d : due)
        refs.push_back({group[d.order].table, group[d.order].id});
    return refs;
}

QVector<QuestionRef> DueQuestions(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car,
                                  const QDateTime &now)
{
    return DueQuestions(ReviewStates(record.AnswersOf(examineeId)), LoadGroupQuestions(bankPath, car), now);
}

int DueCount(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car, const QDateTime &now)
{
    return int(DueQuestions(record, bankPath, examineeId, car, now).size());
}
