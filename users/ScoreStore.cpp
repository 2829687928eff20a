#include "users/ScoreStore.h"
#include "AHelper/SqliteHelper.h"
#include "practice/CardText.h"

namespace {

QVariant idValue(const QString &id)
{
    bool ok = false;
    const qlonglong value = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant(-1LL);
}

}  // namespace

ScoreList LoadScoreList(const ScoreFilter &filter)
{
    QString sql = QStringLiteral(" select c.id as cID, a.RealName, b.Title, c.Score, c.RightCount, c.WrongCount, \r\n")
        + QStringLiteral("        c.RightPercent, c.CreateTime \r\n")
        + QStringLiteral(" from tb_user a, vb_StatCar b, tb_score c \r\n")
        + QStringLiteral(" where a.id = c.UserID \r\n")
        + QStringLiteral(" and   b.id = c.Car    \r\n");
    Database::Params params;
    if (filter.byDate) {
        sql += QStringLiteral(" and  ( c.CreateTime between ? and ? ) \r\n");
        params << filter.begin.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
               << filter.end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    }
    if (!filter.title.isEmpty()) {
        sql += QStringLiteral(" and b.Title = ? \r\n");
        params << filter.title;
    }
    if (filter.byName) {
        sql += QStringLiteral(" and a.RealName = ? \r\n");
        params << filter.realName;
    }
    if (!filter.userId.isEmpty()) {
        sql += QStringLiteral(" and a.id = ? \r\n");
        params << idValue(filter.userId);
    }
    sql += QStringLiteral(" order by c.CreateTime desc \r\n");

    ResultTable t = GetTable(sql, kDataFile, params);
    ScoreList list;
    for (; !t.Eof(); t.Next()) {
        ScoreRow r;
        r.id = t.FieldAsString(QStringLiteral("cID"));
        r.realName = t.FieldAsString(QStringLiteral("RealName"));
        r.title = t.FieldAsString(QStringLiteral("Title"));
        r.score = t.FieldAsString(QStringLiteral("Score"));
        r.rightCount = t.FieldAsString(QStringLiteral("RightCount"));
        r.wrongCount = t.FieldAsString(QStringLiteral("WrongCount"));
        r.rightPercent = t.FieldAsString(QStringLiteral("RightPercent"));
        r.createTime = t.FieldAsString(QStringLiteral("CreateTime"));
        (IsPassScore(t.FieldAsInteger(QStringLiteral("Score"))) ? list.passes : list.fails) += 1;
        list.rows << r;
    }
    list.passPercent = RightPercent(list.passes, int(list.rows.size()));
    return list;
}

QStringList SubjectTitles()
{
    ResultTable t = GetTable(QStringLiteral(" select Title \r\n from vb_StatCar \r\n"), kDataFile);
    QStringList titles;
    for (; !t.Eof(); t.Next())
        titles << t.FieldAsString(QStringLiteral("Title"));
    return titles;
}

bool InsertScore(const QString &userId, int car, const PaperScore &score, const QDateTime &when)
{
    return ExecSQL(QStringLiteral(" insert into tb_score(UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime ) \r\n")
                       + QStringLiteral(" values(?, ?, ?, ?, ?, ?, ?) \r\n"),
                   kDataFile,
                   {idValue(userId), car, score.score, score.rightCount, score.wrongCount, score.rightPercent,
                    when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

bool DeleteScore(const QString &id)
{
    return ExecSQL(QStringLiteral(" delete from tb_score \r\n where id = ? \r\n"), kDataFile, {idValue(id)});
}
