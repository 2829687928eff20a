/*
 * Copies the examinees of a local SQLite data file, with their scores, answers and favourites,
 * onto the server through an administrator's connection. MigrateToServer first checks the
 * trainer_admin role and reads every local examinee. For each one it then skips it, merges it into
 * a server examinee of the same name, or creates a new one. Each examinee that is kept is copied
 * by copyRecords inside its own transaction. Counts and notes gather in a MigrationReport, which
 * Text renders for the user.
 */
#include "users/SchoolMigration.h"
#include "AHelper/Postgres/PgConnection.h"
#include "AHelper/Sqlite/Database.h"
#include "users/PgLearnerRecord.h"
#include "users/SchoolAccount.h"
#include "users/SqliteLearnerRecord.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>

namespace {

// Local examinees with this name are never migrated; their scores are only counted into a note.
const QString kPlaceholder = QStringLiteral("未登录");
// The local examinee with this id is taken as the local administrator, migrated only when the
// server has an examinee of the same name.
const QString kLocalAdministratorId = QStringLiteral("1");
// Namespace of the keys of copied scores.
const QUuid kCopiedScoreNamespace(QStringLiteral("{3f1d7c52-8a0e-4b8e-9d55-7b1f0c6e2a91}"));

// One row of the local tb_user, with name and identity number already trimmed; valid means Status
// == 1.
struct LocalExaminee
{
    QString id, name, idNumber;
    bool valid = true;
};

// Names are lowercased so the checks for tb_answer and tb_favorite ignore case; a file without
// those tables copies scores only.
QSet<QString> localTables(const QString &path)
{
    QSet<QString> names;
    for (ResultTable t = Database::Query(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")); !t.Eof();
         t.Next())
        names << t.FieldAsString(QStringLiteral("name")).toLower();
    return names;
}

int countOf(const QString &path, const QString &sql, const QString &id)
{
    return Database::Query(path, sql, {id.toLongLong()}).FieldAsInteger(QStringLiteral("n"));
}

// The server's examinee of the same name: id and identity number.
bool findOnServer(PgConnection &server, const QString &name, qint64 *id, QString *idNumber)
{
    // Matching ignores case and Unicode compatibility forms on both sides, so a local name that
    // differs only in these finds the server examinee.
    const ResultTable t = server.Query(QStringLiteral("SELECT id, IDNumber FROM trainer.tb_user "
                                                      "WHERE lower(normalize(RealName, NFKC)) = lower(normalize($1, NFKC))"),
                                       {name});
    if (t.RowCount() == 0)
        return false;
    *id = t.FieldAsString(QStringLiteral("id")).toLongLong();
    *idNumber = t.FieldAsString(QStringLiteral("IDNumber"));
    return true;
}

struct Copied
{
    // scoresPresent counts the scores whose key was already on the server, so scores +
    // scoresPresent is the number of parseable local scores.
    int scores = 0, scoresPresent = 0, answers = 0, favourites = 0;
};

Copied copyRecords(const QString &path, const QSet<QString> &tables, const LocalExaminee &local, PgConnection &server,
                   qint64 serverId, QStringList *conflicts)
{
    Copied copied;
    QStringList keys, cars, scores, rights, wrongs, percents, times;
    for (ResultTable t = Database::Query(path, QStringLiteral("SELECT * FROM tb_score WHERE UserID = ? ORDER BY id"),
                                         {local.id.toLongLong()});
         !t.Eof(); t.Next()) {
        const QString created = t.FieldAsString(QStringLiteral("CreateTime"));
        // Parsed as this computer's local time, so the stored instant is that wall time in the
        // local zone.
        const QDateTime when = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid()) {
            *conflicts << QStringLiteral("考生“%1”的一条成绩考试时间无法识别（%2），未复制。").arg(local.name, created);
            continue;
        }
        // These six texts, prefixed by the examinee's role name, are hashed into a name-based
        // UUID, so the same inputs always give the same key. Because the role name is used, names
        // that SchoolRoleName folds together give the same key.
        const QStringList fields{t.FieldAsString(QStringLiteral("Car")),        t.FieldAsString(QStringLiteral("Score")),
                                 t.FieldAsString(QStringLiteral("RightCount")), t.FieldAsString(QStringLiteral("WrongCount")),
                                 t.FieldAsString(QStringLiteral("RightPercent")), created};
        // The same exam copied again (from this file or a copy of it) gets the same key.
        keys << QUuid::createUuidV5(kCopiedScoreNamespace, (SchoolRoleName(local.name) + QLatin1Char('|') + fields.join(QLatin1Char('|'))).toUtf8())
                    .toString(QUuid::WithoutBraces);
        cars << fields[0];
        scores << fields[1];
        rights << fields[2];
        wrongs << fields[3];
        percents << fields[4];
        times << QString::number(when.toMSecsSinceEpoch());
    }
    if (!keys.isEmpty()) {
        // The arrays go as text and are cast on the server, so a field that is not a number makes
        // the server reject the whole statement. Keys already present are skipped and not counted.
        copied.scores = server.Exec(
            QStringLiteral("INSERT INTO trainer.tb_score (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                           "SELECT k, $1, c, s, r, w, p, to_timestamp(0) + ms * interval '1 millisecond' "
                           "FROM unnest($2::uuid[], $3::int[], $4::int[], $5::int[], $6::int[], $7::text[], $8::bigint[]) "
                           "     AS x(k, c, s, r, w, p, ms) "
                           "ON CONFLICT (PaperKey) DO NOTHING"),
            {serverId, keys, cars, scores, rights, wrongs, percents, times});
        copied.scoresPresent = int(keys.size()) - copied.scores;
    }

    if (tables.contains(QStringLiteral("tb_answer"))) {
        // Answers are read through the local record's own reader and stored under the server id
        // with skipKnown, so a second run adds no duplicates.
        QVector<AnswerEntry> answers = SqliteLearnerRecord(path).AnswersOf(local.id.toLongLong());
        for (AnswerEntry &e : answers)
            e.examineeId = serverId;
        copied.answers = InsertAnswers(server, serverId, answers, QUuid(), true);
    }

    if (tables.contains(QStringLiteral("tb_favorite"))) {
        QStringList uids, added;
        for (ResultTable t = Database::Query(path, QStringLiteral("SELECT QuestionUid, AddedAt FROM tb_favorite WHERE UserID = ?"),
                                             {local.id.toLongLong()});
             !t.Eof(); t.Next()) {
            uids << t.FieldAsString(QStringLiteral("QuestionUid"));
            // AddedAt is taken as a millisecond count; a value that is not an integer becomes 0,
            // the epoch.
            added << QString::number(t.FieldAsString(QStringLiteral("AddedAt")).toLongLong());
        }
        // Favourites already on the server are skipped by the conflict clause and not counted.
        if (!uids.isEmpty())
            copied.favourites = server.Exec(
                QStringLiteral("INSERT INTO trainer.tb_favorite (UserID, QuestionUid, AddedAt) "
                               "SELECT $1, u, to_timestamp(0) + ms * interval '1 millisecond' "
                               "FROM unnest($2::text[], $3::bigint[]) AS f(u, ms) ON CONFLICT DO NOTHING"),
                {serverId, uids, added});
    }
    return copied;
}

}  // namespace

// The line of counts always appears; the notes and the accounts without a password appear only
// when there are any.
QString MigrationReport::Text() const
{
    QStringList lines;
    lines << QStringLiteral("迁移完成：新建考生 %1 名，合并同名考生 %2 名，未迁移 %3 名。")
                 .arg(examineesCreated)
                 .arg(examineesMerged)
                 .arg(examineesSkipped);
    lines << QStringLiteral("成绩：复制 %1 条，服务器上已有 %2 条。").arg(scoresCopied).arg(scoresPresent);
    lines << QStringLiteral("答题记录：复制 %1 条；收藏：复制 %2 条。").arg(answersCopied).arg(favouritesCopied);
    if (!conflicts.isEmpty()) {
        lines << QStringLiteral("需要注意：");
        for (const QString &c : conflicts)
            lines << QStringLiteral("  - ") + c;
    }
    if (!withoutPassword.isEmpty())
        lines << QStringLiteral("以下考生的服务器帐号还没有密码，请管理员在“考生列表”中为其设置密码后再登录：")
              << QStringLiteral("  ") + withoutPassword.join(QStringLiteral("、"));
    return lines.join(QLatin1Char('\n'));
}

MigrationReport MigrateToServer(const QString &dataPath, PgConnection &administrator)
{
    // Fails early with SQLSTATE 42501 (insufficient privilege) unless the connection is a member
    // of trainer_admin.
    if (administrator.Query(QStringLiteral("SELECT pg_has_role('trainer_admin', 'MEMBER') AS admin")).FieldAsInteger(QStringLiteral("admin")) == 0)
        throw PgError(QStringLiteral("只有【管理员】帐号才能使用此功能！"), PgError::Kind::Statement, QStringLiteral("42501"));

    MigrationReport report;
    const QSet<QString> tables = localTables(dataPath);
    QVector<LocalExaminee> examinees;
    for (ResultTable t = Database::Query(dataPath, QStringLiteral("SELECT id, RealName, IDNumber, Status FROM tb_user ORDER BY id"));
         !t.Eof(); t.Next())
        examinees.push_back({t.FieldAsString(QStringLiteral("id")), t.FieldAsString(QStringLiteral("RealName")).trimmed(),
                             t.FieldAsString(QStringLiteral("IDNumber")).trimmed(), t.FieldAsInteger(QStringLiteral("Status")) == 1});

    for (const LocalExaminee &local : examinees) {
        if (local.name == kPlaceholder) {
            const int scores = countOf(dataPath, QStringLiteral("SELECT count(*) AS n FROM tb_score WHERE UserID = ?"), local.id);
            if (scores > 0)
                report.conflicts << QStringLiteral("“%1”名下的 %2 条成绩不属于任何考生，留在本机。").arg(kPlaceholder).arg(scores);
            continue;
        }
        qint64 serverId = 0;
        QString serverIdNumber;
        const bool known = findOnServer(administrator, local.name, &serverId, &serverIdNumber);
        // Identity numbers conflict only when both sides have one and they differ. For example, a
        // local empty number with a server number set still merges.
        if (known && !local.idNumber.isEmpty() && !serverIdNumber.trimmed().isEmpty() && serverIdNumber.trimmed() != local.idNumber) {
            report.conflicts << QStringLiteral("考生“%1”：本机身份证号 %2 与服务器上同名考生的 %3 不同，未迁移。")
                                    .arg(local.name, local.idNumber, serverIdNumber.trimmed());
            ++report.examineesSkipped;
            continue;
        }
        if (!known && local.id == kLocalAdministratorId) {
            report.conflicts << QStringLiteral("本机管理员“%1”在服务器上没有同名帐号，未迁移。").arg(local.name);
            ++report.examineesSkipped;
            continue;
        }
        try {
            PgTransaction transaction(administrator);
            // New examinees get a NULL password verifier, which is why they are listed in
            // withoutPassword.
            if (!known)
                serverId = administrator
                               .ExecReturning(QStringLiteral("SELECT trainer.create_examinee($1, $2, NULL, $3) AS id"),
                                              {local.name, local.idNumber, local.valid})
                               .FieldAsString(QStringLiteral("id"))
                               .toLongLong();
            // Counted before copying, so the note reports the scores the server already had, not
            // the ones just added.
            const int present = known ? administrator
                                            .Query(QStringLiteral("SELECT count(*) AS n FROM trainer.tb_score WHERE UserID = $1"), {serverId})
                                            .FieldAsInteger(QStringLiteral("n"))
                                      : 0;
            // copyRecords appends its notes on unreadable times straight into the report, so they
            // remain even if this examinee fails later.
            const Copied copied = copyRecords(dataPath, tables, local, administrator, serverId, &report.conflicts);
            transaction.Commit();
            // Totals are added only after the commit, so an examinee that fails adds no counts.
            if (present > 0)
                report.conflicts << QStringLiteral("考生“%1”在服务器上已有 %2 条成绩，本机成绩已并入。").arg(local.name).arg(present);
            (known ? report.examineesMerged : report.examineesCreated) += 1;
            if (!known)
                report.withoutPassword << local.name;
            report.scoresCopied += copied.scores;
            report.scoresPresent += copied.scoresPresent;
            report.answersCopied += copied.answers;
            report.favouritesCopied += copied.favourites;
        } catch (const PgError &e) {
            // A connection fault ends the whole migration and the report is lost. Any other error
            // is noted with the last line of its message, and the loop goes on.
            if (e.connectionFault())
                throw;
            report.conflicts << QStringLiteral("考生“%1”未迁移：%2").arg(local.name, e.text().section(QLatin1Char('\n'), -1));
            ++report.examineesSkipped;
        }
    }
    return report;
}
