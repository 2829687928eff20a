#include "users/ScoreStore.h"
#include "AHelper/SqliteHelper.h"

#include <QHash>

namespace {

QVariant idValue(const QString &id)
{
    bool ok = false;
    const qlonglong value = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant(-1LL);
}

// One copy of each distinct text, handed out to every row that holds it;
// a text already seen costs a lookup of its bytes and no decoding.
class TextPool
{
public:
    QString get(QByteArrayView utf8)
    {
        const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto it = m_texts.constFind(key);
        if (it == m_texts.constEnd())
            it = m_texts.insert(QByteArray(utf8.data(), utf8.size()), QString::fromUtf8(utf8));
        return it.value();
    }

private:
    QHash<QByteArray, QString> m_texts;
};

}  // namespace

ScoreList LoadScoreList(const ScoreFilter &filter)
{
    // The group titles are read once; joining the catalogue view per row
    // would evaluate it against every exam.
    QHash<qint64, QString> titles;
    ResultTable groups = GetTable(QStringLiteral(" select id, Title \r\n from vb_StatCar \r\n"), kDataFile);
    for (; !groups.Eof(); groups.Next())
        titles.insert(groups.FieldAsInteger(QStringLiteral("id")), groups.FieldAsString(QStringLiteral("Title")));

    QString sql = QStringLiteral(" select c.id, a.id, a.RealName, c.Car, c.Score, c.RightCount, c.WrongCount, \r\n")
        + QStringLiteral("        c.RightPercent, c.CreateTime \r\n")
        + QStringLiteral(" from tb_score c join tb_user a on a.id = c.UserID \r\n")
        + QStringLiteral(" where 1 = 1 \r\n");
    Database::Params params;
    if (filter.byDate) {
        sql += QStringLiteral(" and  ( c.CreateTime between ? and ? ) \r\n");
        params << filter.begin.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
               << filter.end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    }
    if (!filter.title.isEmpty()) {
        QVariantList cars;
        for (auto it = titles.cbegin(); it != titles.cend(); ++it)
            if (it.value() == filter.title)
                cars << it.key();
        if (cars.isEmpty())
            return {};
        sql += QStringLiteral(" and c.Car in (") + QStringLiteral("?, ").repeated(int(cars.size())).chopped(2)
            + QStringLiteral(") \r\n");
        params << cars;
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

    ScoreList list;
    QHash<qint64, QString> names;
    TextPool percents;
    Database::QueryEach(GetAppFile(kDataFile), sql, params, [&](const Database::RowReader &r) {
        const auto title = titles.constFind(r.Integer(3));
        if (title == titles.constEnd())
            return;
        ScoreRow row;
        row.id = r.Integer(0);
        const qint64 user = r.Integer(1);
        auto name = names.constFind(user);
        if (name == names.constEnd())
            name = names.insert(user, r.Text(2));
        row.realName = name.value();
        row.title = title.value();
        row.score = int(r.Integer(4));
        row.rightCount = int(r.Integer(5));
        row.wrongCount = int(r.Integer(6));
        row.rightPercent = percents.get(r.Utf8(7));
        row.createTime = r.Text(8);
        (IsPassScore(row.score) ? list.passes : list.fails) += 1;
        list.rows.push_back(std::move(row));
    });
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

void DeleteScores(const QVector<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    const QString path = GetAppFile(kDataFile);
    // A few hundred ids per statement keep under the library's limit of 999
    // bound parameters.
    constexpr int kChunk = 500;
    Database::Transaction transaction(path);
    for (int from = 0; from < ids.size(); from += kChunk) {
        const int count = std::min(kChunk, int(ids.size()) - from);
        Database::Params params;
        params.reserve(count);
        for (int i = from; i < from + count; ++i)
            params << ids[i];
        Database::Exec(path,
                       QStringLiteral(" delete from tb_score \r\n where id in (")
                           + QStringLiteral("?, ").repeated(count).chopped(2) + QStringLiteral(") \r\n"),
                       params);
    }
    transaction.Commit();
}
