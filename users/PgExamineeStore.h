#pragma once
#include "users/ExamineeStore.h"

class PgConnection;

// Examinees and scores on the school's server, through the connection of
// whoever logged in: the server decides what that account may see and do
// (an examinee's own rows only; examinees are managed by administrators
// through the schema's functions).
class PgExamineeStore : public ExamineeStore
{
public:
    explicit PgExamineeStore(PgConnection &connection) : m_connection(connection) {}

    QVector<Examinee> Examinees() override;
    qint64 AddExaminee(const ExamineeFields &fields) override;
    void UpdateExaminee(qint64 id, const ExamineeFields &fields) override;
    void DeleteExaminee(qint64 id) override;
    bool StorePaper(const HandedInPaper &paper) override;
    QVector<StoredScore> Scores(const ScoreQuery &query) override;
    int DeleteScores(const QVector<qint64> &ids) override;

private:
    PgConnection &m_connection;
};
