#pragma once
#include "exam/ExamScoring.h"
#include "users/LearnerRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVector>

// Examinees and their exam scores, wherever they are kept: the embedded
// database of this computer or the school's server. Windows talk to this
// interface only. Failures are thrown as SqlError; on the server the rights
// are the server's own (an examinee's store sees only that examinee).

struct Examinee
{
    qint64 id = 0;
    QString realName;
    QString idNumber;
    bool valid = true;        // may log in
    QDateTime lastLogin;      // invalid before the first login
    bool administrator = false;
};

// What the edit dialog stores. An empty password on an update keeps the old one.
struct ExamineeFields
{
    QString realName;
    QString idNumber;
    QString password;
    bool valid = true;
};

// One handed-in exam paper: its score and every answer on it. The key is
// made once, at hand-in, so that sending the paper again stores nothing new.
struct HandedInPaper
{
    QUuid paperKey;
    qint64 examineeId = 0;
    int car = 0;
    PaperScore score;
    QDateTime handedInAt;
    QVector<AnswerEntry> answers;
};

// The filters of the score list; unset ones match everything.
struct ScoreQuery
{
    bool byDate = false;
    QDate begin, end;   // whole local days, begin 00:00:00 to end 23:59:59
    int car = 0;        // vehicle group, 0: every group
    bool byName = false;
    QString realName;   // the examinee name when byName
    qint64 examineeId = 0;  // when set, only this examinee's scores
};

struct StoredScore
{
    qint64 id = 0;
    qint64 examineeId = 0;
    QString realName;
    int car = 0;
    int score = 0, rightCount = 0, wrongCount = 0;
    QString rightPercent;
    // The local wall time of the hand-in; it may carry its offset from UTC
    // instead of the local-time zone (same instant, same wall time).
    QDateTime handedInAt;
};

class ExamineeStore
{
public:
    virtual ~ExamineeStore() = default;

    // Every examinee the caller may see, the placeholder never, by id.
    virtual QVector<Examinee> Examinees() = 0;
    // Returns the new examinee's id.
    virtual qint64 AddExaminee(const ExamineeFields &fields) = 0;
    virtual void UpdateExaminee(qint64 id, const ExamineeFields &fields) = 0;
    // The examinee with every score, answer and favourite of theirs.
    virtual void DeleteExaminee(qint64 id) = 0;

    // Stores the paper and its answers, all or nothing. False when a paper
    // of that key was stored before (nothing is stored twice).
    virtual bool StorePaper(const HandedInPaper &paper) = 0;
    // Newest first.
    virtual QVector<StoredScore> Scores(const ScoreQuery &query) = 0;
    // All of them or, on an error, none; returns how many were deleted.
    virtual int DeleteScores(const QVector<qint64> &ids) = 0;
};
