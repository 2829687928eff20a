#pragma once
#include "practice/PracticeQueries.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One question of a vehicle group, as the learner's record needs it.
struct GroupQuestion
{
    QString uid;
    QString table;
    qint64 id = 0;
    int chapterId = 0;
    QString specialId;
};

// A question as practice and exam address it.
struct QuestionRef
{
    QString table;
    qint64 id = 0;
    bool operator==(const QuestionRef &o) const { return table == o.table && id == o.id; }
};

// Every question of the group's chapter tables (what its main view lists),
// chapter tables in catalogue order, ids ascending; empty for a number that
// is no group. Throws SqlError.
QVector<GroupQuestion> LoadGroupQuestions(const QString &path, int car);

// The questions of the group among the uids, in the order of the uids (a
// favourites run); uids of other groups or of retired questions are left out.
QVector<QuestionRef> GroupQuestionsOf(const QStringList &uids, const QVector<GroupQuestion> &group);

// A practice run over these questions: in the order given (ordered) or at
// random. The rows of its query are (id, TableName), like every run's.
PracticeRun QuestionListRun(const QVector<QuestionRef> &refs, bool ordered, const QString &suffix);

// 收藏练习: the examinee's favourite questions of the group (examineeId as
// the login keeps it), in the order they were added or at random. Throws
// SqlError.
PracticeRun FavouritesRun(const QString &examineeId, int car, bool ordered);
