#pragma once
#include "practice/GroupQuestions.h"
#include "users/LearnerRecord.h"
#include "practice/PassEstimate.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// What the readiness report shows for one examinee and vehicle group.

// A chapter or a special topic of the group.
struct AreaStat
{
    QString key;    // chapter id, or the topic letter A-R
    QString title;  // chapter title, or the topic name ("文字题")
    int total = 0;  // questions of the group in it
    int done = 0;   // of them answered at least once
    int answers = 0;
    int right = 0;
    double mastery = 0;  // mean estimated chance of a right answer over its questions
    double doneShare() const { return total ? double(done) / total : 0.0; }
    // Right answers' share; 0 without answers.
    double accuracy() const { return answers ? double(right) / answers : 0.0; }
};

struct ReadinessReport
{
    int car = 0;
    QVector<AreaStat> chapters;  // in chapter order
    QVector<AreaStat> topics;    // A-R, those the group has questions of
    QVector<AreaStat> weakest;   // up to ten topics, the lowest mastery first
    QVector<ScorePoint> scores;  // exam scores of the group, oldest first
    PassEstimate pass;
};

struct ChapterTitle
{
    int id;
    QString title;
};

constexpr int kWeakestTopics = 10;

// The report from data at hand.
ReadinessReport ComputeReadiness(int car, const QVector<GroupQuestion> &questions, const QVector<ChapterTitle> &chapters,
                                 const QVector<AnswerEntry> &answers, const QVector<ScorePoint> &scores, const QDateTime &now);

// The report of an examinee: questions and chapters from the bank file,
// answers and scores from the record. Throws SqlError.
ReadinessReport BuildReadiness(const LearnerRecord &record, const QString &bankPath, qint64 examineeId, int car,
                               const QDateTime &now);

// The topic names of the special letters A-R ("文字题" for A).
QString TopicName(QChar letter);
