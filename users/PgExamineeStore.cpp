#include "users/PgExamineeStore.h"
#include "AHelper/Postgres/PgConnection.h"
#include "users/PgLearnerRecord.h"
#include "users/SchoolAccount.h"

#include <QStringList>

namespace {

QDateTime localTime(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
}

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
    PgTransaction transaction(m_connection);
    const ResultTable t = m_connection.ExecReturning(
        QStringLiteral("INSERT INTO trainer.tb_score "
                       "  (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                       "ON CONFLICT (PaperKey) DO NOTHING RETURNING id"),
        {paper.paperKey, paper.examineeId, paper.car, paper.score.score, paper.score.rightCount, paper.score.wrongCount,
         paper.score.rightPercent, paper.handedInAt});
    if (t.RowCount() == 0)
        return false;  // stored before: its answers came with it
    InsertAnswers(m_connection, paper.examineeId, paper.answers, paper.paperKey);
    transaction.Commit();
    return true;
}

QVector<StoredScore> PgExamineeStore::Scores(const ScoreQuery &query)
{
    QString sql = QStringLiteral(
        "SELECT s.id, s.UserID, u.RealName, s.Car, s.Score, s.RightCount, s.WrongCount, s.RightPercent, "
        "       (extract(epoch FROM s.CreateTime) * 1000)::bigint "
        "FROM trainer.tb_score s JOIN trainer.tb_user u ON u.id = s.UserID WHERE true");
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
        sql += QStringLiteral(" AND u.RealName = %1").arg(next(query.realName));
    if (query.examineeId != 0)
        sql += QStringLiteral(" AND s.UserID = %1").arg(next(query.examineeId));
    sql += QStringLiteral(" ORDER BY s.CreateTime DESC, s.id DESC");

    QVector<StoredScore> scores;
    m_connection.ForEachRow(sql, params, [&](const PgRow &row) {
        StoredScore s;
        s.id = row.Int(0);
        s.examineeId = row.Int(1);
        s.realName = row.Text(2);
        s.car = int(row.Int(3));
        s.score = int(row.Int(4));
        s.rightCount = int(row.Int(5));
        s.wrongCount = int(row.Int(6));
        s.rightPercent = row.Text(7);
        s.handedInAt = localTime(row.Int(8));
        if (scores.isEmpty())
            scores.reserve(1024);
        scores.push_back(std::move(s));
    });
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
