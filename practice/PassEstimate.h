#pragma once
#include "practice/GroupQuestions.h"
#include "users/LearnerRecord.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// The chance that an examinee passes the simulated exam of a group now.
//
// Mastery: for each question, the expected chance of answering it right, a
// Beta posterior over the examinee's answers to it whose prior is the
// examinee's rate in the question's chapter (itself shrunk towards the
// rate over the whole group, and that towards one half). Unseen questions
// take the chapter rate. Older answers weigh less: an answer's weight
// halves every kMasteryHalfLifeDays days.
//
// Paper: for each part of the paper (practice/PaperBlueprint.h), the number
// of right answers when its questions are drawn at random without
// replacement from the group's questions of that kind, as the exam views
// draw them; the parts are independent, and their scores add up.
// P(pass) is the exact probability of a score of at least kPassScore.

constexpr double kMasteryHalfLifeDays = 30.0;
constexpr double kGroupPriorWeight = 2.0;     // pseudo-answers at one half
constexpr double kChapterPriorWeight = 4.0;   // pseudo-answers at the group rate
constexpr double kQuestionPriorWeight = 2.0;  // pseudo-answers at the chapter rate

// The chance of a right answer for each question, in the order given.
QVector<double> EstimateMastery(const QVector<GroupQuestion> &questions, const QVector<AnswerEntry> &answers,
                                const QDateTime &now);

// The distribution of the number of right answers (index 0..count) when
// `count` questions are drawn uniformly without replacement from a pool
// whose questions are answered right with these chances, independently.
// A pool smaller than count gives the distribution over the whole pool.
QVector<double> DrawnRightDistribution(const QVector<double> &pool, int count);

struct PassEstimate
{
    double passProbability = 0;
    double expectedScore = 0;
    QVector<double> scoreDistribution;  // index: points
    QString explanation;                // one sentence for the report
};

PassEstimate EstimatePass(int car, const QVector<GroupQuestion> &questions, const QVector<double> &mastery);
