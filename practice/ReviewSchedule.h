#pragma once
#include "practice/GroupQuestions.h"
#include "users/LearnerRecord.h"

#include <QDateTime>
#include <QHash>

// Smart review: when each question should come back to an examinee, by the
// SM-2 method of spaced repetition (P. A. Wozniak, 1990), replayed over the
// examinee's answer record.
//
// SM-2 grades each repetition 0-5. A judged answer carries no confidence,
// so a right answer is graded 4 (the E-Factor stays) and a wrong one 1.
//  - A right answer given when the question is due (or its first answer)
//    is a repetition: intervals of 1 day, 6 days, then the last interval
//    times the E-Factor, rounded up.
//  - A right answer before the question is due changes nothing: answering
//    again the same day is not spacing.
//  - A wrong answer at any time starts the repetitions afresh and lowers
//    the E-Factor (EF' = EF + 0.1 - (5-q)(0.08 + (5-q)0.02), at least 1.3);
//    the question is due again after a short pause, as SM-2 repeats the
//    day's misses until they are answered right.
struct ReviewState
{
    int repetitions = 0;    // repetitions since the last miss
    double easiness = 2.5;  // the E-Factor
    int intervalDays = 0;   // 0 after a miss
    int lapses = 0;         // misses
    QDateTime due;          // invalid while never answered
};

constexpr int kRightGrade = 4;
constexpr int kWrongGrade = 1;
constexpr int kRelearnMinutes = 10;

ReviewState NextReviewState(const ReviewState &state, bool right, const QDateTime &at);
// Every question's state after the answers, which come oldest first.
QHash<QString, ReviewState> ReviewStates(const QVector<AnswerEntry> &answers);

// The group's questions due at `now` for the examinee, the longest overdue
// first: what the smart review runs. Throws SqlError.
QVector<QuestionRef> DueQuestions(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car,
                                  const QDateTime &now);
int DueCount(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car, const QDateTime &now);
// Due questions from states already at hand.
QVector<QuestionRef> DueQuestions(const QHash<QString, ReviewState> &states, const QVector<GroupQuestion> &group,
                                  const QDateTime &now);
