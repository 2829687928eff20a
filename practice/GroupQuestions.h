#pragma once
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
