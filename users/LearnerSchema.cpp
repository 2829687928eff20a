/*
 * Creates and upgrades the per-examinee layout of the SQLite data file, and hands out question
 * uids. EnsureLearnerSchema reads the names already in sqlite_master once, collects the CREATE and
 * ALTER statements for whatever is missing, and runs them all in one transaction. A chapter table
 * without a Uid column gets the column, uids for its existing rows, a unique index and an insert
 * trigger. The uid prefixes come from LearnerSchema.h. The random parts come from the system
 * generator in C++ (NewLocalUid) or from SQLite's randomblob inside SQL (column fill, trigger,
 * LocalUidDefault).
 */
#include "users/LearnerSchema.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"

#include <QRandomGenerator>
#include <QSet>

namespace {

// These are (name, CREATE statement) pairs. Each name is compared with the lowercased names from
// schemaNames, so it must be written in lowercase here.
const char *const kTables[][2] = {
    {"tb_answer",
     "CREATE TABLE tb_answer (id INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER NOT NULL, "
     "QuestionUid TEXT NOT NULL, AnsweredAt INTEGER NOT NULL, Answer TEXT NOT NULL DEFAULT '', "
     "IsRight INTEGER NOT NULL, Source TEXT NOT NULL)"},
    {"tb_favorite",
     "CREATE TABLE tb_favorite (UserID INTEGER NOT NULL, QuestionUid TEXT NOT NULL, AddedAt INTEGER NOT NULL, "
     "PRIMARY KEY (UserID, QuestionUid))"},
    {"tb_meta", "CREATE TABLE tb_meta (Key TEXT PRIMARY KEY, Value TEXT NOT NULL DEFAULT '')"},
    {"tb_question_retired",
     "CREATE TABLE tb_question_retired (Uid TEXT PRIMARY KEY, TableName TEXT NOT NULL, ChapterID INTEGER, "
     "SpecialID TEXT, Question TEXT, OptionA TEXT, OptionB TEXT, OptionC TEXT, OptionD TEXT, Answer TEXT, "
     "Analysis TEXT, PicName TEXT, isWrong INTEGER, WrongTimes INTEGER, isDid INTEGER, RetiredAt TEXT)"},
};

// The same lowercase rule applies. AnswerIndexes also hands these pairs out, so a bulk rebuild
// uses the very statements created here.
const char *const kIndexes[][2] = {
    {"ix_answer_user_time", "CREATE INDEX ix_answer_user_time ON tb_answer (UserID, AnsweredAt)"},
    {"ix_answer_user_question", "CREATE INDEX ix_answer_user_question ON tb_answer (UserID, QuestionUid)"},
};

QString randomHex128()
{
    quint32 words[4];
    // Four 32-bit words from the system generator, each padded to 8 hex digits, give 32 hex
    // digits; for example, the word 0x1a2b becomes "00001a2b".
    QRandomGenerator::system()->fillRange(words, 4);
    QString hex;
    for (quint32 w : words)
        hex += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return hex;
}

QString randomUidSql(const QString &prefix)
{
    // SQLite evaluates this per row: 16 random bytes as 32 lowercase hex digits after the quoted
    // prefix, the same shape as NewLocalUid. The prefix is pasted into the SQL text, so it must
    // hold no single quote.
    return QStringLiteral("'%1' || lower(hex(randomblob(16)))").arg(prefix);
}

// Names of the tables, indexes and triggers in the file.
QSet<QString> schemaNames(const QString &path)
{
    QSet<QString> names;
    // Names are lowercased because SQLite keeps them as written, while EnsureLearnerSchema
    // compares them with lowercase literals.
    for (ResultTable t = Database::Query(path, QStringLiteral("SELECT name FROM sqlite_master")); !t.Eof(); t.Next())
        names.insert(t.FieldAsString(QStringLiteral("name")).toLower());
    return names;
}

bool hasColumn(const QString &path, const QString &table, const QString &column)
{
    for (ResultTable t = Database::Query(path, QStringLiteral("PRAGMA table_info(%1)").arg(table)); !t.Eof(); t.Next())
        if (t.FieldAsString(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Statements that give an existing chapter table its Uid column.
QStringList uidColumnStatements(const QString &table)
{
    // The order matters. The column must exist before it is filled, every row gets a uid before
    // the unique index is built, and the trigger covers only rows inserted afterwards. Existing
    // rows get the legacy prefix and later rows the local one.
    return {
        QStringLiteral("ALTER TABLE %1 ADD COLUMN Uid TEXT").arg(table),
        QStringLiteral("UPDATE %1 SET Uid = %2 WHERE Uid IS NULL").arg(table, randomUidSql(kLegacyUidPrefix)),
        QStringLiteral("CREATE UNIQUE INDEX ux_%1_uid ON %1 (Uid)").arg(table),
        // A column added later cannot take an expression as its default.
        QStringLiteral("CREATE TRIGGER tr_%1_uid AFTER INSERT ON %1 FOR EACH ROW WHEN NEW.Uid IS NULL "
                       "BEGIN UPDATE %1 SET Uid = %2 WHERE rowid = NEW.rowid; END")
            .arg(table, randomUidSql(kLocalUidPrefix)),
    };
}

}  // namespace

QString NewLocalUid()
{
    return kLocalUidPrefix + randomHex128();
}

bool IsLocalUid(const QString &uid)
{
    return uid.startsWith(kLocalUidPrefix);
}

bool IsLegacyUid(const QString &uid)
{
    return uid.startsWith(kLegacyUidPrefix);
}

QString LocalUidDefault()
{
    // The expression is wrapped in parentheses because SQLite accepts an expression as a column
    // DEFAULT only in that form.
    return QStringLiteral("(%1)").arg(randomUidSql(kLocalUidPrefix));
}

void EnsureLearnerSchema(const QString &path)
{
    const QSet<QString> names = schemaNames(path);
    QStringList statements;
    for (const auto &t : kTables)
        if (!names.contains(QLatin1String(t[0])))
            statements << QLatin1String(t[1]);
    for (const auto &i : kIndexes)
        if (!names.contains(QLatin1String(i[0])))
            statements << QLatin1String(i[1]);
    // Only chapter tables that already exist are given the column; a missing chapter table is not
    // created here.
    for (const ChapterTable &t : ChapterTables())
        if (names.contains(t.table.toLower()) && !hasColumn(path, t.table, QStringLiteral("Uid")))
            statements << uidColumnStatements(t.table);
    // Each handed-in paper's key, kept once: a paper sent again stores nothing.
    if (names.contains(QStringLiteral("tb_score")) && !hasColumn(path, QStringLiteral("tb_score"), QStringLiteral("PaperKey")))
        statements << QStringLiteral("ALTER TABLE tb_score ADD COLUMN PaperKey TEXT");
    // This is checked apart from the column, so a file that has the column but not the index still
    // gets the index. A unique index in SQLite lets any number of NULL keys coexist, so scores
    // without a key are unaffected.
    if (names.contains(QStringLiteral("tb_score")) && !names.contains(QStringLiteral("ux_score_paperkey")))
        statements << QStringLiteral("CREATE UNIQUE INDEX ux_score_paperkey ON tb_score (PaperKey)");
    // When nothing is missing, it returns before opening a transaction, so an up-to-date file is
    // not written.
    if (statements.isEmpty())
        return;
    // All the statements share one transaction, and Commit is reached only after the last Exec
    // returned.
    Database::Transaction transaction(path);
    for (const QString &sql : statements)
        Database::Exec(path, sql);
    transaction.Commit();
}

QString QuestionUid(const QString &path, const QString &table, qint64 id)
{
    // The name is checked against the chapter-table list before it goes into the SQL, and the
    // list's own spelling is the one used.
    const ChapterTable *t = FindChapterTable(table);
    if (!t)
        return QString();
    ResultTable r = Database::Query(path, QStringLiteral("SELECT Uid FROM %1 WHERE id = ?").arg(t->table), {id});
    // When there is no such row, the result is an empty text.
    return r.Eof() ? QString() : r.FieldAsString(QStringLiteral("Uid"));
}

// This copies kIndexes, so a bulk copy rebuilds exactly what EnsureLearnerSchema creates.
QVector<QPair<QString, QString>> AnswerIndexes()
{
    QVector<QPair<QString, QString>> indexes;
    for (const auto &i : kIndexes)
        indexes.push_back({QLatin1String(i[0]), QLatin1String(i[1])});
    return indexes;
}
