#include "users/EmbeddedExamineeStore.h"
#include "AHelper/SqliteHelper.h"
#include "users/SchoolSession.h"
#include "users/ScoreStore.h"
#include "users/UserStore.h"

namespace {

// The embedded file's administrator.
constexpr qint64 kAdministratorId = 1;

QString idText(qint64 id)
{
    return QString::number(id);
}

[[noreturn]] void refused(const QString &text)
{
    throw SqlError(text);
}

}  // namespace

QVector<Examinee> EmbeddedExamineeStore::Examinees()
{
    QVector<Examinee> list;
    for (const UserRow &u : ListUsers()) {
        Examinee e;
        e.id = u.id.toLongLong();
        e.realName = u.realName;
        e.idNumber = u.idNumber;
        e.valid = u.valid();
        e.lastLogin = ScoreTime(u.loginTime);
        e.administrator = e.id == kAdministratorId;
        list.push_back(std::move(e));
    }
    return list;
}

qint64 EmbeddedExamineeStore::AddExaminee(const ExamineeFields &fields)
{
    QString id;
    try {
        id = AddUser(fields.realName, fields.idNumber.trimmed(), fields.password, fields.valid ? 1 : 0);
    } catch (const UserNameRefused &e) {
        refused(QString::fromStdString(e.what()));
    }
    if (id.isEmpty())
        refused(QStringLiteral("The examinee %1 could not be stored").arg(fields.realName.trimmed()));
    return id.toLongLong();
}

void EmbeddedExamineeStore::UpdateExaminee(qint64 id, const ExamineeFields &fields)
{
    if (id == kAdministratorId && !fields.valid)
        refused(QStringLiteral("提示：【管理员】帐号不能设为失效！"));
    bool stored = false;
    try {
        stored = UpdateUser(idText(id), fields.realName, fields.idNumber.trimmed(), fields.password, fields.valid ? 1 : 0);
    } catch (const UserNameRefused &e) {
        refused(QString::fromStdString(e.what()));
    }
    if (!stored)
        refused(QStringLiteral("The examinee %1 could not be changed").arg(id));
}

void EmbeddedExamineeStore::DeleteExaminee(qint64 id)
{
    if (id == kAdministratorId)
        refused(QStringLiteral("【管理员】不允许删除！"));
    if (!DeleteUserWithScores(idText(id)))
        refused(QStringLiteral("The examinee %1 could not be deleted").arg(id));
}

bool EmbeddedExamineeStore::StorePaper(const HandedInPaper &paper)
{
    Database::Transaction transaction(GetAppFile(kDataFile));
    if (HasPaper(paper.paperKey))
        return false;
    if (!InsertScore(idText(paper.examineeId), paper.car, paper.score, paper.handedInAt, paper.paperKey))
        refused(QStringLiteral("The paper %1 could not be stored").arg(paper.paperKey.toString(QUuid::WithoutBraces)));
    m_record.RecordPaper(paper.answers);
    transaction.Commit();
    return true;
}

QVector<StoredScore> EmbeddedExamineeStore::Scores(const ScoreQuery &query)
{
    ScoreFilter filter;
    filter.byDate = query.byDate;
    filter.begin = query.begin;
    filter.end = query.end;
    filter.car = query.car;
    filter.byName = query.byName;
    filter.realName = query.realName;
    if (query.examineeId != 0)
        filter.userId = idText(query.examineeId);
    QVector<StoredScore> scores;
    ScoreTimeReader times;
    ForEachScore(filter, [&](ScoreRow &&r, qint64 examineeId) {
        StoredScore s;
        s.id = r.id;
        s.examineeId = examineeId;
        s.realName = std::move(r.realName);
        s.car = r.car;
        s.score = r.score;
        s.rightCount = r.rightCount;
        s.wrongCount = r.wrongCount;
        s.rightPercent = std::move(r.rightPercent);
        s.handedInAt = times(r.createTime);
        scores.push_back(std::move(s));
    });
    return scores;
}

int EmbeddedExamineeStore::DeleteScores(const QVector<qint64> &ids)
{
    return ::DeleteScores(ids);
}

ExamineeStore &Examinees()
{
    static EmbeddedExamineeStore embedded;
    if (SchoolSession *session = CurrentSchoolSession())
        return session->Examinees();
    return embedded;
}
