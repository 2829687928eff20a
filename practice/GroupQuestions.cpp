#include "practice/GroupQuestions.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"

#include <QHash>

QVector<GroupQuestion> LoadGroupQuestions(const QString &path, int car)
{
    QVector<GroupQuestion> questions;
    const CarEntry *entry = FindCar(car);
    if (!entry)
        return questions;
    for (const QString &table : entry->tables) {
        for (ResultTable t = Database::Query(path, QStringLiteral("SELECT id, Uid, ChapterID, SpecialID FROM %1 ORDER BY id").arg(table));
             !t.Eof(); t.Next())
            questions.push_back({t.FieldAsString(QStringLiteral("Uid")), table, t.FieldAsString(QStringLiteral("id")).toLongLong(),
                                 t.FieldAsInteger(QStringLiteral("ChapterID")), t.FieldAsString(QStringLiteral("SpecialID"))});
    }
    return questions;
}

QVector<QuestionRef> GroupQuestionsOf(const QStringList &uids, const QVector<GroupQuestion> &group)
{
    QHash<QString, int> indexOf;
    for (int i = 0; i < group.size(); ++i)
        indexOf.insert(group[i].uid, i);
    QVector<QuestionRef> refs;
    for (const QString &uid : uids) {
        const auto it = indexOf.constFind(uid);
        if (it != indexOf.cend())
            refs.push_back({group[*it].table, group[*it].id});
    }
    return refs;
}
