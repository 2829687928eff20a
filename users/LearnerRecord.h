#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Each examinee's own record: every judged answer, the favourite questions
// and the exam scores over time. Questions are named by their stable uid
// (users/LearnerSchema.h), never by (table, id), so the record survives
// bank updates and can live apart from the bank.
//
// The program talks to the record only through this interface; the
// embedded database is one implementation (SqliteLearnerRecord), a server
// can be another. Failures are thrown as SqlError.

enum class AnswerSource { Practice, Exam };

struct AnswerEntry
{
    qint64 examineeId = 0;
    QString questionUid;
    QDateTime answeredAt;
    QString answer;  // as given: option letters or 对/错, empty for none
    bool right = false;
    AnswerSource source = AnswerSource::Practice;
};

struct ScorePoint
{
    QDateTime createdAt;  // hand-in time, local
    int score = 0;
};

class LearnerRecord
{
public:
    virtual ~LearnerRecord() = default;

    virtual void RecordAnswer(const AnswerEntry &entry) = 0;
    // Every answer of one handed-in paper: all of them or none.
    virtual void RecordPaper(const QVector<AnswerEntry> &entries) = 0;
    // The examinee's answers, oldest first.
    virtual QVector<AnswerEntry> AnswersOf(qint64 examineeId) const = 0;

    // Adds the question to the examinee's favourites, or takes it out when
    // it was one; returns whether it is a favourite now.
    virtual bool ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when) = 0;
    virtual bool IsFavourite(qint64 examineeId, const QString &questionUid) const = 0;
    // Uids in the order they were added.
    virtual QStringList FavouritesOf(qint64 examineeId) const = 0;

    // The examinee's exam scores of one vehicle group, oldest first.
    virtual QVector<ScorePoint> ScoresOf(qint64 examineeId, int car) const = 0;

    // Removes the examinee's answers and favourites. Called from within the
    // transaction that deletes the examinee, so both land together.
    virtual void DeleteRecordOf(qint64 examineeId) = 0;
};

// The record the program uses; nullptr restores the default, the embedded
// record in Data/Data.dll beside the executable. Not owned.
void SetLearnerRecord(LearnerRecord *record);
LearnerRecord &Records();

// What the practice and exam windows record, for the logged-in examinee
// (examineeId as the login keeps it; nobody logged in: nothing is
// recorded). Questions are (table, id) of the data file, named in the
// record by their uid; a question without one is left out. Throws SqlError.

// One answer judged in practice, as the record keeps it; examineeId 0 when
// there is nothing to record (nobody logged in, or no uid).
AnswerEntry PracticeAnswer(const QString &examineeId, const QString &table, const QString &id,
                           const QString &answer, bool right, const QDateTime &when);
// One answer judged in practice.
void RecordPracticeAnswer(const QString &examineeId, const QString &table, const QString &id,
                          const QString &answer, bool right, const QDateTime &when);

// The answered questions of a handed-in paper, from its answer-card cells
// (practice/CardText.h); questions left unanswered were not judged and are
// not part of the record.
QVector<AnswerEntry> PaperAnswers(qint64 examineeId, const QStringList &cells, const QDateTime &when);
// Records them in one call, all or none; inside the caller's transaction
// with the paper's score.
void RecordExamPaper(const QString &examineeId, const QStringList &cells, const QDateTime &when);

// 收藏本题: adds question (table, id) to the examinee's favourites or takes
// it out; returns whether it is a favourite now (false when nobody is
// logged in or the question has no uid).
bool ToggleFavouriteQuestion(const QString &examineeId, const QString &table, const QString &id, const QDateTime &when);
bool IsFavouriteQuestion(const QString &examineeId, const QString &table, const QString &id);
