#pragma once
#include "users/LearnerRecord.h"

#include <QUuid>

class PgConnection;

// The answer record and favourites on the school's server. An examinee's
// connection reads and adds only that examinee's rows (row-level security);
// deleting a record is an administrator's right.
class PgLearnerRecord : public LearnerRecord
{
public:
    explicit PgLearnerRecord(PgConnection &connection) : m_connection(connection) {}

    void RecordAnswer(const AnswerEntry &entry) override;
    void RecordPaper(const QVector<AnswerEntry> &entries) override;
    QVector<AnswerEntry> AnswersOf(qint64 examineeId) const override;
    bool ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when) override;
    bool IsFavourite(qint64 examineeId, const QString &questionUid) const override;
    QStringList FavouritesOf(qint64 examineeId) const override;
    QVector<ScorePoint> ScoresOf(qint64 examineeId, int car) const override;
    void DeleteRecordOf(qint64 examineeId) override;

private:
    PgConnection &m_connection;
};

// The answers as five arrays (question uids, times in milliseconds since
// the epoch, answers, right or not, sources), to be bound from parameter
// $first on and read as rows a(uid, ms, answer, ok, source) by
// AnswerArraysRows(first); AnswerTimeOf("a.ms") turns a row's time back into
// a timestamp.
QVariantList AnswerArrays(const QVector<AnswerEntry> &answers);
QString AnswerArraysRows(int first);
QString AnswerTimeOf(const QString &ms);

// Inserts the answers of one examinee in one statement, on the caller's
// connection (and inside its transaction, if one is open). paperKey, when
// set, names the exam paper they were given on. skipKnown leaves out
// answers already stored with the same question and time (a copy run twice).
// Returns the number of answers stored.
int InsertAnswers(PgConnection &connection, qint64 examineeId, const QVector<AnswerEntry> &answers,
                   const QUuid &paperKey = QUuid(), bool skipKnown = false);
