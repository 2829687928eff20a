/*
 * Reads and writes the examinee rows of tb_user through GetTable and ExecSQL on the data file, and
 * decides which names may be stored. Every add or update first passes the name through checkName,
 * which throws UserNameRefused carrying the message from UserNameProblem. A name is compared with
 * the stored ones after NormalizedName, so names that differ only in width, case or surrounding
 * spaces count as the same. Ids arrive as text and are bound through idValue. Passwords are stored
 * only as HashPassword output and checked with VerifyPassword; adding and deleting run inside a
 * Database::Transaction.
 */
#include "users/UserStore.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/LearnerRecord.h"
#include "users/PasswordHash.h"
#include "users/SqliteLearnerRecord.h"

namespace {

// Reads fields by column name, so the query must select every one of them, as select * does.
UserRow rowOf(const ResultTable &t)
{
    UserRow r;
    r.id = t.FieldAsString(QStringLiteral("id"));
    r.realName = t.FieldAsString(QStringLiteral("RealName"));
    r.idNumber = t.FieldAsString(QStringLiteral("IDNumber"));
    r.pwd = t.FieldAsString(QStringLiteral("PWD"));
    r.status = t.FieldAsString(QStringLiteral("Status"));
    r.loginTime = t.FieldAsString(QStringLiteral("LoginTime"));
    return r;
}

// Ids are decimal texts from the list or the current examinee; anything else
// addresses no row.
QVariant idValue(const QString &id)
{
    bool ok = false;
    // Surrounding spaces are dropped, so "12 " binds 12.
    const qlonglong value = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant(-1LL);
}

// Characters a name must not hold: controls, format characters (direction
// marks and overrides, zero-width joiners and spaces, the byte-order mark),
// line and paragraph separators, private-use, unpaired and unassigned code
// points. They are invisible or reorder what a list shows.
bool isHiddenCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void checkName(const QString &name, const QString &exceptId)
{
    const QString problem = UserNameProblem(name, exceptId);
    if (!problem.isEmpty())
        throw UserNameRefused(problem.toStdString());
}

}  // namespace

QString NormalizedName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
}

QString UserNameProblem(const QString &name, const QString &exceptId)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("提示：请输入考生姓名！");
    // Length is counted in code points, so a character outside the Basic Multilingual Plane counts
    // once although it takes two QChars.
    const QList<uint> codePoints = trimmed.toUcs4();
    if (codePoints.size() > kMaxNameLength)
        return QStringLiteral("提示：考生姓名最多 %1 个字符！").arg(kMaxNameLength);
    for (const uint c : codePoints)
        if (isHiddenCharacter(c))
            return QStringLiteral("提示：考生姓名不能含有控制字符、文字方向控制字符或零宽字符！");
    // The cheap checks run first (empty, length, hidden characters, reserved name), and only then
    // the scan of every stored name.
    const QString normal = NormalizedName(trimmed);
    if (normal == NormalizedName(kPlaceholderName))
        return QStringLiteral("提示：“%1”是系统保留的名称，请换一个考生姓名！").arg(kPlaceholderName);
    // Every user row is read and normalized here, because the query cannot apply NormalizedName.
    ResultTable t = GetTable(QStringLiteral(" select id, RealName \r\n from tb_user \r\n"), kDataFile);
    for (; !t.Eof(); t.Next()) {
        // The row being edited is skipped, so keeping one's own name passes.
        if (!exceptId.isEmpty() && t.FieldAsString(QStringLiteral("id")) == exceptId.trimmed())
            continue;
        // The message quotes the stored spelling, which may differ from the typed one in width or
        // case.
        if (NormalizedName(t.FieldAsString(QStringLiteral("RealName"))) == normal)
            return QStringLiteral("提示：考生姓名“%1”已被使用，请换一个考生姓名！").arg(t.FieldAsString(QStringLiteral("RealName")));
    }
    // An empty result means the name is accepted.
    return QString();
}

QStringList RecentNames(bool withPlaceholder)
{
    QString sql = QStringLiteral(" select RealName          \r\n")
        + QStringLiteral(" from   tb_user           \r\n")
        + QStringLiteral(" where  Status = 1        \r\n");
    Database::Params params;
    // The placeholder is left out through a bound parameter only when it is not wanted.
    if (!withPlaceholder) {
        sql += QStringLiteral(" and    RealName <> ? \r\n");
        params << kPlaceholderName;
    }
    // Newest login first, at most 20 names.
    sql += QStringLiteral(" order  by LoginTime desc \r\n") + QStringLiteral(" limit  0, 20             \r\n");
    ResultTable t = GetTable(sql, kDataFile, params);
    QStringList names;
    for (; !t.Eof(); t.Next())
        names << t.FieldAsString(QStringLiteral("RealName"));
    return names;
}

std::optional<UserRow> FindLoginUser(const QString &name, const QString &password)
{
    // RealName must match exactly. Each row with that name is tried, and the first whose stored
    // hash verifies the password is returned.
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from  tb_user \r\n where RealName = ? \r\n"), kDataFile, {name});
    for (; !t.Eof(); t.Next())
        if (VerifyPassword(t.FieldAsString(QStringLiteral("PWD")), password))
            return rowOf(t);
    return std::nullopt;
}

std::optional<UserRow> FindUser(const QString &id)
{
    // A non-numeric id binds -1 and finds nothing.
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from tb_user \r\n where id = ? \r\n"), kDataFile, {idValue(id)});
    if (t.Eof())
        return std::nullopt;
    return rowOf(t);
}

QVector<UserRow> ListUsers()
{
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from tb_user \r\n where RealName <> ? \r\n"), kDataFile,
                             {kPlaceholderName});
    QVector<UserRow> rows;
    for (; !t.Eof(); t.Next())
        rows << rowOf(t);
    return rows;
}

QString AddUser(const QString &name, const QString &idNumber, const QString &password, int status)
{
    // A refused name throws here, before the transaction opens or anything is written.
    checkName(name, QString());
    // The new row's id is read on the same connection before anything else runs.
    Database::Transaction transaction(GetAppFile(kDataFile));
    // The name is stored trimmed, the password only as its hash, and LoginTime empty. A failed
    // insert returns an empty id without reaching Commit.
    if (!ExecSQL(QStringLiteral(" insert into tb_user(RealName, IDNumber, PWD, Status, LoginTime) \r\n")
                     + QStringLiteral(" values(?, ?, ?, ?, '') \r\n"),
                 kDataFile, {name.trimmed(), idNumber, HashPassword(password), status}))
        return QString();
    ResultTable t = GetTable(QStringLiteral(" select last_insert_rowid() as id \r\n"), kDataFile);
    const QString id = t.FieldAsString(QStringLiteral("id"));
    transaction.Commit();
    return id;
}

bool UpdateUser(const QString &id, const QString &name, const QString &idNumber, const QString &password, int status)
{
    checkName(name, id);
    // An empty password leaves the stored hash as it is.
    if (password.isEmpty())
        return ExecSQL(QStringLiteral(" update tb_user \r\n set RealName = ?, IDNumber = ?, Status = ? \r\n where id = ? \r\n"),
                       kDataFile, {name.trimmed(), idNumber, status, idValue(id)});
    return ExecSQL(
        QStringLiteral(" update tb_user \r\n set RealName = ?, IDNumber = ?, Status = ?, PWD = ? \r\n where id = ? \r\n"),
        kDataFile, {name.trimmed(), idNumber, status, HashPassword(password), idValue(id)});
}

bool DeleteUserWithScores(const QString &id)
{
    // All three deletions share this transaction, and every early return leaves it uncommitted.
    Database::Transaction transaction(GetAppFile(kDataFile));
    if (!ExecSQL(QStringLiteral(" delete from tb_user \r\n where id = ? \r\n"), kDataFile, {idValue(id)}))
        return false;
    if (!ExecSQL(QStringLiteral(" delete from tb_score \r\n where UserID = ? \r\n"), kDataFile, {idValue(id)}))
        return false;
    // A SqlError from the learner record is shown and turned into false, so the user and score
    // deletions are not committed.
    try {
        // This file's own record, whichever record the program records into.
        SqliteLearnerRecord().DeleteRecordOf(idValue(id).toLongLong());
    } catch (const SqlError &e) {
        ShowError(e.text());
        return false;
    }
    transaction.Commit();
    return true;
}
