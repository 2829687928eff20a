#include "users/PgExamineeStore.h"
#include "AHelper/Postgres/PgConnection.h"
#include "users/PgLearnerRecord.h"
#include "users/SchoolAccount.h"

#include <QHash>
#include <algorithm>
#include <QStringList>
#include <limits>

namespace {

QDateTime localTime(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
}

// Local times of many instants. Converting each one through the time-zone
// rules costs microseconds; within a UTC day whose offset is the same at
// both ends, the instant is shifted by that offset instead (the same wall
// time and the same instant, at a hundredth of the cost). Days with a
// change of offset are converted one time at a time.
class LocalTimes
{
public:
    QDateTime operator()(qint64 msSinceEpoch)
    {
        constexpr qint64 kDayMs = 24 * 3600 * 1000;
        const qint64 day = msSinceEpoch >= 0 ? msSinceEpoch / kDayMs : (msSinceEpoch - kDayMs + 1) / kDayMs;
        if (day != m_day) {
            m_day = day;
            const int start = localTime(day * kDayMs).offsetFromUtc();
            const int end = localTime((day + 1) * kDayMs - 1).offsetFromUtc();
            m_steady = start == end;
            m_offset = start;
        }
        return m_steady ? QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::OffsetFromUTC, m_offset) : localTime(msSinceEpoch);
    }

private:
    qint64 m_day = std::numeric_limits<qint64>::min();
    bool m_steady = false;
    int m_offset = 0;
};

// The start of a local day, as the server compares times.
QDateTime dayStart(const QDate &day)
{
    return day.startOfDay();
}

QVariant verifierFor(PgConnection &connection, const QString &name, const QString &password)
{
    if (password.isEmpty())
        return QVariant();
    return connection.EncryptPassword(SchoolRoleName(name), password);
}

}  // namespace

QVector<Examinee> PgExamineeStore::Examinees()
{
    QVector<Examinee> list;
    m_connection.ForEachRow(
        QStringLiteral("SELECT u.id, u.RealName, u.IDNumber, u.Status, (extract(epoch FROM u.LoginTime) * 1000)::bigint, "
                       "       EXISTS (SELECT FROM pg_catalog.pg_auth_members m "
                       "               JOIN pg_catalog.pg_roles r ON r.oid = m.member "
                       "               JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
                       "               WHERE r.rolname = u.RoleName AND g.rolname = 'trainer_admin') "
                       "FROM trainer.tb_user u ORDER BY u.id"),
        {}, [&](const PgRow &row) {
            Examinee e;
            e.id = row.Int(0);
            e.realName = row.Text(1);
            e.idNumber = row.Text(2);
            e.valid = row.Int(3) == 1;
            if (!row.IsNull(4))
                e.lastLogin = localTime(row.Int(4));
            e.administrator = row.Bool(5);
            list.push_back(std::move(e));
        });
    return list;
}

qint64 PgExamineeStore::AddExaminee(const ExamineeFields &fields)
{
    const QString name = fields.realName.trimmed();
    const QVariant verifier = verifierFor(m_connection, name, fields.password);
    const ResultTable t = m_connection.ExecReturning(QStringLiteral("SELECT trainer.create_examinee($1, $2, $3, $4) AS id"),
                                                     {name, fields.idNumber.trimmed(), verifier, fields.valid});
    return t.FieldAsString(QStringLiteral("id")).toLongLong();
}

void PgExamineeStore::UpdateExaminee(qint64 id, const ExamineeFields &fields)
{
    const QString name = fields.realName.trimmed();
    const QVariant verifier = verifierFor(m_connection, name, fields.password);
    PgTransaction transaction(m_connection);
    m_connection.Exec(QStringLiteral("SELECT trainer.update_examinee($1, $2, $3, $4)"),
                      {id, name, fields.idNumber.trimmed(), fields.valid});
    if (!verifier.isNull())
        m_connection.Exec(QStringLiteral("SELECT trainer.set_examinee_password($1, $2)"), {id, verifier});
    transaction.Commit();
}

void PgExamineeStore::DeleteExaminee(qint64 id)
{
    m_connection.Exec(QStringLiteral("SELECT trainer.delete_examinee($1)"), {id});
}

bool PgExamineeStore::StorePaper(const HandedInPaper &paper)
{
    // One statement, so one trip to the server, and all or nothing by
    // itself: the answers are inserted only with a score that is new, so a
    // paper stored before brings nothing twice.
    const ResultTable t = m_connection.Query(
        QStringLiteral("WITH s AS ("
                       "  INSERT INTO trainer.tb_score "
                       "    (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                       "  VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                       "  ON CONFLICT (PaperKey) DO NOTHING RETURNING id), "
                       "a AS ("
                       "  INSERT INTO trainer.tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source, PaperKey) "
                       "  SELECT $2, a.uid, %1, a.answer, a.ok, a.source, $1 FROM s, %2) "
                       "SELECT count(*) AS stored FROM s")
            .arg(AnswerTimeOf(QStringLiteral("a.ms")), AnswerArraysRows(9)),
        PgConnection::Params{paper.paperKey, paper.examineeId, paper.car, paper.score.score, paper.score.rightCount,
                             paper.score.wrongCount, paper.score.rightPercent, paper.handedInAt}
            + AnswerArrays(paper.answers));
    return t.FieldAsInteger(QStringLiteral("stored")) > 0;
}

QVector<StoredScore> PgExamineeStore::Scores(const ScoreQuery &query)
{
    QString sql = QStringLiteral(
        "SELECT s.id, s.UserID, s.Car, s.Score, s.RightCount, s.WrongCount, s.RightPercent, "
        // A double (exact to the millisecond for these times) is cheaper than numeric.
        "       (date_part('epoch', s.CreateTime) * 1000)::bigint "
        "FROM trainer.tb_score s WHERE true");
    PgConnection::Params params;
    auto next = [&params](const QVariant &value) {
        params << value;
        return QStringLiteral("$%1").arg(params.size());
    };
    if (query.byDate) {
        // The whole end day, whatever fraction of a second a time carries.
        sql += QStringLiteral(" AND s.CreateTime >= %1").arg(next(dayStart(query.begin)));
        sql += QStringLiteral(" AND s.CreateTime < %1").arg(next(dayStart(query.end.addDays(1))));
    }
    if (query.car != 0)
        sql += QStringLiteral(" AND s.Car = %1").arg(next(query.car));
    if (query.byName)
        sql += QStringLiteral(" AND s.UserID IN (SELECT id FROM trainer.tb_user WHERE RealName = %1)").arg(next(query.realName));
    if (query.examineeId != 0)
        sql += QStringLiteral(" AND s.UserID = %1").arg(next(query.examineeId));
    sql += QStringLiteral(" ORDER BY s.CreateTime DESC, s.id DESC");

    QVector<StoredScore> scores;
    // Percentages repeat from row to row: one shared copy of each.
    QHash<QByteArray, QString> percents;
    LocalTimes toLocal;
    m_connection.ForEachRow(sql, params, [&](const PgRow &row) {
        StoredScore s;
        s.id = row.Int(0);
        s.examineeId = row.Int(1);
        s.car = int(row.Int(2));
        s.score = int(row.Int(3));
        s.rightCount = int(row.Int(4));
        s.wrongCount = int(row.Int(5));
        const QByteArray percent = row.RawText(6);
        auto text = percents.constFind(percent);
        if (text == percents.constEnd())
            text = percents.insert(QByteArray(percent.constData(), percent.size()), QString::fromUtf8(percent));
        s.rightPercent = *text;
        s.handedInAt = toLocal(row.Int(7));
        if (scores.isEmpty())
            scores.reserve(row.RowCount());
        scores.push_back(std::move(s));
    });
    if (scores.isEmpty())
        return scores;
    // The names, one per examinee rather than one per score, read after the
    // scores: an examinee of a listed score exists unless deleted meanwhile,
    // and then the score went with them.
    QHash<qint64, QString> names;
    m_connection.ForEachRow(QStringLiteral("SELECT id, RealName FROM trainer.tb_user"), {},
                            [&](const PgRow &row) { names.insert(row.Int(0), row.Text(1)); });
    scores.erase(std::remove_if(scores.begin(), scores.end(), [&](StoredScore &s) {
                     const auto name = names.constFind(s.examineeId);
                     if (name == names.constEnd())
                         return true;
                     s.realName = *name;
                     return false;
                 }),
                 scores.end());
    return scores;
}

int PgExamineeStore::DeleteScores(const QVector<qint64> &ids)
{
    if (ids.isEmpty())
        return 0;
    QStringList list;
    list.reserve(ids.size());
    for (qint64 id : ids)
        list << QString::number(id);
    return m_connection.Exec(QStringLiteral("DELETE FROM trainer.tb_score WHERE id = ANY($1::bigint[])"), {list});
}
