#pragma once
#include "users/LearnerRecord.h"

// The record in the embedded database file, in the tables of
// users/LearnerSchema.h. Every write is a single statement, so a call made
// while the caller holds a Database::Transaction on the same file joins it:
// an answer's flags and its record, or a paper's score and its answers, can
// land in one commit.
class SqliteLearnerRecord : public LearnerRecord
{
public:
    // An empty path means Data/Data.dll beside the executable, looked up
    // at every call.
    explicit SqliteLearnerRecord(QString path = QString());

    void RecordAnswer(const AnswerEntry &entry) override;
    void RecordPaper(const QVector<AnswerEntry> &entries) override;
    QVector<AnswerEntry> AnswersOf(qint64 examineeId) const override;
    bool ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when) override;
    bool IsFavourite(qint64 examineeId, const QString &questionUid) const override;
    QStringList FavouritesOf(qint64 examineeId) const override;
    QVector<ScorePoint> ScoresOf(qint64 examineeId, int car) const override;
    void DeleteRecordOf(qint64 examineeId) override;

private:
    QString path() const;
    QString m_path;

    // The last examinee's answers as read, kept because the practice tree
    // and the report read a busy learner's tens of thousands again and
    // again. Checked against the file's count and last row id at every
    // read: rows added since (the usual case, by anyone) are read and
    // appended alone; any other change reads all again.
    struct AnswerCache
    {
        QString path;
        qint64 examineeId = 0;
        qint64 lastId = -1;  // -1: nothing kept
        QVector<AnswerEntry> answers;
    };
    mutable AnswerCache m_cache;
};
