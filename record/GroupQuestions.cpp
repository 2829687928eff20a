/*
 * Collects every question of one car group. For each table named in the car's entry, rows are read
 * in id order and turned into GroupQuestions holding Uid, table name, id, ChapterID and SpecialID.
 * An unknown car yields an empty vector.
 */
#include "record/GroupQuestions.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"

QVector<GroupQuestion> LoadGroupQuestions(const QString &path, int car)
{
    QVector<GroupQuestion> questions;
    const CarEntry *entry = FindCar(car);
    if (!entry)
        return questions;
    for (const QString &table : entry->tables) {
        // The table name is put into the SQL text with arg(), so it comes only from the car
        // entry's own table list and is never bound as a parameter.
        for (ResultTable t = Database::Query(path, QStringLiteral("SELECT id, Uid, ChapterID, SpecialID FROM %1 ORDER BY id").arg(table));
             !t.Eof(); t.Next())
            questions.push_back({t.FieldAsString(QStringLiteral("Uid")), table, t.FieldAsString(QStringLiteral("id")).toLongLong(),
                                 t.FieldAsInteger(QStringLiteral("ChapterID")), t.FieldAsString(QStringLiteral("SpecialID"))});
    }
    return questions;
}
