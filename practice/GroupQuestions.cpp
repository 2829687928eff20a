/*
 * Builds practice runs over a learner's favourite questions within one vehicle group.
 * LoadGroupQuestions reads the question rows of each of the group's tables, and GroupQuestionsOf
 * matches favourite uids against those rows to get table-and-id references. QuestionListRun turns
 * the references into a parameterised query with its bound values and title suffix. FavouritesRun
 * chains the three for one examinee.
 */
#include "practice/GroupQuestions.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "users/LearnerRecord.h"

#include <QHash>

QVector<GroupQuestion> LoadGroupQuestions(const QString &path, int car)
{
    QVector<GroupQuestion> questions;
    // An unknown car number returns an empty list without opening the database.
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
    // The result keeps the order of the uids. A uid listed twice gives two references, and a uid
    // not in the group is skipped.
    for (const QString &uid : uids) {
        const auto it = indexOf.constFind(uid);
        if (it != indexOf.cend())
            refs.push_back({group[*it].table, group[*it].id});
    }
    return refs;
}

PracticeRun QuestionListRun(const QVector<QuestionRef> &refs, bool ordered, const QString &suffix)
{
    if (refs.isEmpty())
        return {QStringLiteral(" select null as id, null as TableName where 0 \r\n"), {}, suffix};
    QStringList rows;
    QVariantList params;
    for (int i = 0; i < refs.size(); ++i) {
        // Each row binds two parameters and carries its position as a literal. For two refs the
        // rows read (?, ?, 0), (?, ?, 1) and the params are id0, table0, id1, table1, in the same
        // order as the placeholders.
        rows << QStringLiteral("(?, ?, %1)").arg(i);
        params << refs[i].id << refs[i].table;
    }
    return {QStringLiteral(" with run(id, TableName, pos) as (values %1) \r\n select id, TableName from run \r\n %2 \r\n")
                .arg(rows.join(QStringLiteral(", ")), ordered ? QStringLiteral(" order by pos ") : QStringLiteral(" order by random() ")),
            params, suffix};
}

PracticeRun FavouritesRun(const QString &examineeId, int car, bool ordered)
{
    const QString suffix = QStringLiteral("［收藏练习 - ") + (ordered ? QStringLiteral("顺序练习") : QStringLiteral("随机练习")) + QStringLiteral("］");
    bool ok = false;
    const qint64 examinee = examineeId.toLongLong(&ok);
    // An empty, non-numeric, zero or negative id gives the empty run with the same title.
    if (!ok || examinee <= 0)
        return QuestionListRun({}, ordered, suffix);
    return QuestionListRun(GroupQuestionsOf(Records().FavouritesOf(examinee), LoadGroupQuestions(GetAppFile(kDataFile), car)), ordered,
                           suffix);
}
