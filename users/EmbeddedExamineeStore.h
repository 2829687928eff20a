#pragma once
#include "users/ExamineeStore.h"
#include "users/SqliteLearnerRecord.h"

// Examinees and scores in this computer's own Data/Data.dll, through the
// functions of UserStore, ScoreStore and the embedded learner record. The
// administrator is the examinee with id 1; whoever runs the program may do
// everything here (the windows check the rights of the one logged in).
class EmbeddedExamineeStore : public ExamineeStore
{
public:
    QVector<Examinee> Examinees() override;
    qint64 AddExaminee(const ExamineeFields &fields) override;
    void UpdateExaminee(qint64 id, const ExamineeFields &fields) override;
    void DeleteExaminee(qint64 id) override;
    bool StorePaper(const HandedInPaper &paper) override;
    QVector<StoredScore> Scores(const ScoreQuery &query) override;
    int DeleteScores(const QVector<qint64> &ids) override;

private:
    SqliteLearnerRecord m_record;
};

// The examinee store the program uses: the open school session's (see
// CurrentSchoolSession), else the embedded one.
ExamineeStore &Examinees();
