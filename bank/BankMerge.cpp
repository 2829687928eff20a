#include "bank/BankMerge.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "users/LearnerSchema.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The attached data file.
const QString kPrev = QStringLiteral("prev");

// Question content, compared to tell a changed question, and the flags.
const QStringList kContent = {QStringLiteral("ChapterID"), QStringLiteral("SpecialID"), QStringLiteral("Question"),
                              QStringLiteral("OptionA"),   QStringLiteral("OptionB"),   QStringLiteral("OptionC"),
                              QStringLiteral("OptionD"),   QStringLiteral("Answer"),    QStringLiteral("Analysis"),
                              QStringLiteral("PicName")};
const QStringList kFlags = {QStringLiteral("isWrong"), QStringLiteral("WrongTimes"), QStringLiteral("isDid")};

// The learners' tables, copied whole from the data file. A new table of
// examinee data must be added here to survive a merge.
const QStringList kLearnerTables = {QStringLiteral("tb_user"), QStringLiteral("tb_score"), QStringLiteral("tb_answer"),
                                    QStringLiteral("tb_favorite")};

struct Question
{
    QString table;
    QString uid;
    QStringList content;  // kContent, as text
    QList<int> flags;     // kFlags
    QString retiredAt;    // rows of tb_question_retired only
};

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QSet<QString> tablesOf(const QString &path, const QString &schema)
{
    QSet<QString> names;
    for (ResultTable t = Database::Query(path, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema));
         !t.Eof(); t.Next())
        names.insert(t.FieldAsString(QStringLiteral("name")).toLower());
    return names;
}

QStringList columnsOf(const QString &path, const QString &schema, const QString &table)
{
    QStringList names;
    for (ResultTable t = Database::Query(path, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table)); !t.Eof(); t.Next())
        names << t.FieldAsString(QStringLiteral("name"));
    return names;
}

bool hasColumn(const QStringList &columns, const QString &name)
{
    return columns.contains(name, Qt::CaseInsensitive);
}

QVector<Question> readQuestions(const QString &path, const QString &schema, const QString &table, bool retired)
{
    const QStringList columns = columnsOf(path, schema, table);
    QStringList select = kContent + kFlags;
    select << (hasColumn(columns, QStringLiteral("Uid")) ? QStringLiteral("Uid") : QStringLiteral("NULL AS Uid"));
    select << (retired ? QStringLiteral("TableName, RetiredAt") : QStringLiteral("'' AS RetiredAt"));
    const QString order = retired ? QStringLiteral("rowid") : QStringLiteral("id");
    QVector<Question> rows;
    for (ResultTable t = Database::Query(path, QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY %4").arg(select.join(QStringLiteral(", ")), schema, table, order));
         !t.Eof(); t.Next()) {
        Question q;
        q.table = retired ? t.FieldAsString(QStringLiteral("TableName")) : table;
        q.uid = t.FieldAsString(QStringLiteral("Uid"));
        for (const QString &c : kContent)
            q.content << t.FieldAsString(c);
        for (const QString &f : kFlags)
            q.flags << t.FieldAsInteger(f);
        q.retiredAt = t.FieldAsString(QStringLiteral("RetiredAt"));
        rows.push_back(std::move(q));
    }
    return rows;
}

// Keys of a question for matching rows of an older file, strictest first:
// the whole content in the same table, then anywhere in the subject, then
// the text and picture alone likewise (many picture questions share their
// text).
QStringList legacyKeys(const Question &q)
{
    const ChapterTable *t = FindChapterTable(q.table);
    const QString subject = QString::number(t && t->km4);
    QStringList trimmed;
    for (const QString &c : q.content.mid(2))  // all but ChapterID and SpecialID
        trimmed << c.trimmed();
    const QString all = trimmed.join(QLatin1Char('|'));
    const QString textAndPicture = trimmed[0] + QLatin1Char('|') + trimmed.last();
    return {q.table + QLatin1Char('|') + all, subject + QLatin1Char('|') + all, q.table + QLatin1Char('|') + textAndPicture,
            subject + QLatin1Char('|') + textAndPicture};
}

Database::Params questionParams(const Question &q)
{
    Database::Params p;
    for (const QString &c : q.content)
        p << c;
    for (int f : q.flags)
        p << f;
    return p;
}

QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

class Merger
{
public:
    Merger(QString path, MergeReport &report) : m_path(std::move(path)), m_report(report) {}

    void run(const QString &dataFile, const QByteArray &key)
    {
        exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // The file is thrown away if anything fails; it is synced once at the end.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // The learners' indexes are rebuilt row by row: keep them in memory.
        exec(QStringLiteral("PRAGMA cache_size = -131072"));
        EnsureLearnerSchema(m_path);
        // The attached file needs its key itself: this library does not hand
        // the main file's key on.
        if (key.isEmpty())
            exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kPrev), {dataFile});
        else
            exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(kPrev), {dataFile, key});
        m_prevTables = tablesOf(m_path, kPrev);
        readBoth();
        {
            Database::Transaction transaction(m_path);
            matchLegacyRows();
            placeOldQuestions();
            copyLearnerTables();
            copyPictures();
            transaction.Commit();
        }
        exec(QStringLiteral("DETACH DATABASE %1").arg(kPrev));
        exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }

private:
    void exec(const QString &sql, const Database::Params &params = {}) { Database::Exec(m_path, sql, params); }
    bool prevHas(const QString &table) const { return m_prevTables.contains(table.toLower()); }

    void readBoth()
    {
        for (const ChapterTable &t : ChapterTables()) {
            for (const Question &q : readQuestions(m_path, QStringLiteral("main"), t.table, false))
                m_bank.insert(q.uid, q);
            if (prevHas(t.table))
                m_old += readQuestions(m_path, kPrev, t.table, false);
        }
        if (prevHas(QStringLiteral("tb_question_retired")))
            m_oldRetired = readQuestions(m_path, kPrev, QStringLiteral("tb_question_retired"), true);
    }

    // Rows of a file made before uids: the bank question of the same text.
    void matchLegacyRows()
    {
        QVector<QHash<QString, QStringList>> byKey(4);
        QSet<QString> taken;
        for (const Question &q : std::as_const(m_old))
            if (!q.uid.isEmpty() && !IsLegacyUid(q.uid))
                taken.insert(q.uid);
        for (auto it = m_bank.cbegin(); it != m_bank.cend(); ++it) {
            const QStringList keys = legacyKeys(*it);
            for (int i = 0; i < keys.size(); ++i)
                byKey[i][keys[i]] << it.key();
        }
        auto claim = [&](const QStringList &candidates) {
            for (const QString &uid : candidates)
                if (!taken.contains(uid)) {
                    taken.insert(uid);
                    return uid;
                }
            return QString();
        };
        exec(QStringLiteral("CREATE TEMP TABLE merge_uid (Old TEXT PRIMARY KEY, New TEXT NOT NULL)"));
        for (Question &q : m_old) {
            if (!q.uid.isEmpty() && !IsLegacyUid(q.uid))
                continue;
            const QStringList keys = legacyKeys(q);
            QString uid;
            for (int i = 0; i < keys.size() && uid.isEmpty(); ++i)
                uid = claim(byKey[i].value(keys[i]));
            if (uid.isEmpty()) {
                if (q.uid.isEmpty())
                    q.uid = kLegacyUidPrefix + NewLocalUid().mid(kLocalUidPrefix.size());
                continue;  // retired below, under its legacy uid
            }
            if (!q.uid.isEmpty())
                exec(QStringLiteral("INSERT OR IGNORE INTO temp.merge_uid (Old, New) VALUES (?, ?)"), {q.uid, uid});
            q.uid = uid;
            ++m_report.legacyMatched;
        }
    }

    QString retireSql(const QString &verb) const
    {
        return QStringLiteral("%1 INTO main.tb_question_retired (%2, %3, Uid, TableName, RetiredAt) VALUES (%4)")
            .arg(verb, kContent.join(QStringLiteral(", ")), kFlags.join(QStringLiteral(", ")),
                 placeholders(int(kContent.size() + kFlags.size()) + 3));
    }

    void placeOldQuestions()
    {
        QSet<QString> seen;
        const QString retire = retireSql(QStringLiteral("INSERT OR REPLACE"));
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const Question &q : std::as_const(m_old)) {
            if (IsLocalUid(q.uid)) {
                const ChapterTable *t = FindChapterTable(q.table);
                exec(QStringLiteral("INSERT INTO main.%1 (%2, %3, TableName, Uid) VALUES (%4)")
                         .arg(t->table, kContent.join(QStringLiteral(", ")), kFlags.join(QStringLiteral(", ")),
                              placeholders(int(kContent.size() + kFlags.size()) + 2)),
                     questionParams(q) << t->table << q.uid);
                ++m_report.local;
            } else if (m_bank.contains(q.uid)) {
                if (seen.contains(q.uid))
                    continue;
                seen.insert(q.uid);
                keepFlags(q);
                const Question &supplied = m_bank[q.uid];
                if (supplied.table == q.table && supplied.content == q.content)
                    ++m_report.unchanged;
                else
                    ++m_report.changed;
            } else {
                exec(retire, questionParams(q) << q.uid << q.table << now);
                ++m_report.retired;
            }
        }
        for (const Question &q : std::as_const(m_oldRetired)) {
            if (m_bank.contains(q.uid)) {
                // Back in the bank: it returns with the flags it had.
                if (!seen.contains(q.uid)) {
                    seen.insert(q.uid);
                    keepFlags(q);
                    ++m_report.changed;
                }
            } else {
                exec(retireSql(QStringLiteral("INSERT OR IGNORE")), questionParams(q) << q.uid << q.table << q.retiredAt);
            }
        }
        m_report.added = int(m_bank.size()) - int(seen.size());
    }

    void keepFlags(const Question &q)
    {
        const ChapterTable *t = FindChapterTable(m_bank[q.uid].table);
        exec(QStringLiteral("UPDATE main.%1 SET isWrong = ?, WrongTimes = ?, isDid = ? WHERE Uid = ?").arg(t->table),
             {q.flags[0], q.flags[1], q.flags[2], q.uid});
    }

    void copyLearnerTables()
    {
        for (const QString &table : kLearnerTables) {
            if (!prevHas(table))
                continue;
            QStringList common;
            const QStringList prevColumns = columnsOf(m_path, kPrev, table);
            for (const QString &c : columnsOf(m_path, QStringLiteral("main"), table))
                if (hasColumn(prevColumns, c))
                    common << c;
            // Records kept under a legacy uid follow their question to its bank uid.
            QStringList values;
            for (const QString &c : common)
                values << (c.compare(QLatin1String("QuestionUid"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("coalesce((SELECT New FROM temp.merge_uid WHERE Old = p.QuestionUid), p.QuestionUid)")
                               : QStringLiteral("p.") + c);
            exec(QStringLiteral("DELETE FROM main.%1").arg(table));
            // Indexes are quicker built once over all rows than kept up row by row.
            const bool answers = table == QLatin1String("tb_answer");
            if (answers)
                for (const auto &index : AnswerIndexes())
                    exec(QStringLiteral("DROP INDEX IF EXISTS main.%1").arg(index.first));
            exec(QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %3 FROM %4.%1 p")
                     .arg(table, common.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), kPrev));
            if (answers)
                for (const auto &index : AnswerIndexes())
                    exec(index.second);
        }
        if (prevHas(QStringLiteral("tb_meta")))
            exec(QStringLiteral("INSERT OR IGNORE INTO main.tb_meta (Key, Value) SELECT Key, Value FROM %1.tb_meta").arg(kPrev));
        if (prevHas(QStringLiteral("sqlite_sequence")))
            keepSequences();
    }

    // Ids of deleted examinees and scores are not handed out again.
    void keepSequences()
    {
        for (ResultTable t = Database::Query(m_path, QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(kPrev)); !t.Eof(); t.Next()) {
            const QString name = t.FieldAsString(QStringLiteral("name"));
            if (!kLearnerTables.contains(name, Qt::CaseInsensitive))
                continue;
            const qint64 seq = t.FieldAsString(QStringLiteral("seq")).toLongLong();
            exec(QStringLiteral("UPDATE main.sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"), {seq, name, seq});
            exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?)"),
                 {name, seq, name});
        }
    }

    // Pictures imported locally stay; for a name the bank has, the bank's wins.
    void copyPictures()
    {
        for (const QString &pic : {QStringLiteral("tb_km1_pic"), QStringLiteral("tb_km4_pic")})
            if (prevHas(pic))
                exec(QStringLiteral("INSERT INTO main.%1 (PicName, Pic) SELECT PicName, Pic FROM %2.%1 p "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.%1 m WHERE m.PicName = p.PicName) GROUP BY PicName")
                         .arg(pic, kPrev));
    }

    QString m_path;
    MergeReport &m_report;
    QSet<QString> m_prevTables;
    QHash<QString, Question> m_bank;  // by uid
    QVector<Question> m_old;
    QVector<Question> m_oldRetired;
};

void removeWithCompanions(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// After this process closed its connections, a write-ahead log left beside
// a file means another process has it open.
void requireClosed(const QString &path)
{
    if (QFileInfo(path + QStringLiteral("-wal")).exists())
        fail(QStringLiteral("%1 is open in another program").arg(path));
}

void syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        fail(QStringLiteral("cannot open %1 to sync it").arg(path));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        fail(QStringLiteral("cannot sync %1").arg(path));
}

}  // namespace

QString BankHashOf(const QString &path)
{
    if (Database::Query(path, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tb_meta'")).Eof())
        return QString();
    ResultTable t = Database::Query(path, QStringLiteral("SELECT Value FROM tb_meta WHERE Key = ?"), {kMetaBankHash});
    return t.Eof() ? QString() : t.FieldAsString(QStringLiteral("Value"));
}

MergeReport MergeBank(const QString &dataFile, const QString &bankFile, const QByteArray &key)
{
    MergeReport report;
    const QString merging = dataFile + QStringLiteral(".merging");
    try {
        Database::CloseAll();
        for (const QString &f : {dataFile, bankFile})
            if (!QFileInfo(f).isFile())
                fail(QStringLiteral("%1 does not exist").arg(f));
        const QString bankHash = BankHashOf(bankFile);
        if (bankHash.isEmpty())
            fail(QStringLiteral("%1 is not a built question bank (it has no bank identity)").arg(bankFile));
        if (BankHashOf(dataFile) == bankHash) {
            Database::CloseAll();
            report.ok = report.upToDate = true;
            return report;
        }
        Database::CloseAll();
        requireClosed(dataFile);
        requireClosed(bankFile);
        removeWithCompanions(merging);
        if (!QFile::copy(bankFile, merging))
            fail(QStringLiteral("cannot copy %1 to %2").arg(bankFile, merging));
        QFile::setPermissions(merging, QFile::permissions(dataFile));
        Merger(merging, report).run(dataFile, key);
        Database::CloseAll();
        requireClosed(dataFile);
        if (QFileInfo(merging + QStringLiteral("-wal")).exists())
            fail(QStringLiteral("the merged file was not closed cleanly"));
        syncPath(merging, O_RDONLY);
        // The old file's shared-memory index must not be applied to the new one.
        QFile::remove(dataFile + QStringLiteral("-shm"));
        if (::rename(QFile::encodeName(merging).constData(), QFile::encodeName(dataFile).constData()) != 0)
            fail(QStringLiteral("cannot put the merged file in place of %1").arg(dataFile));
        syncPath(QFileInfo(dataFile).absolutePath(), O_RDONLY | O_DIRECTORY);
        report.ok = true;
    } catch (const std::exception &e) {
        Database::CloseAll();
        removeWithCompanions(merging);
        report = MergeReport();
        report.error = QString::fromStdString(e.what());
    }
    return report;
}

QString PrepareDataFile(const QString &dataFile, const QString &updateFile, const QByteArray &key)
{
    QString note;
    const QString updateName = QFileInfo(updateFile).fileName();
    if (QFileInfo(updateFile).isFile()) {
        const MergeReport r = MergeBank(dataFile, updateFile, key);
        if (r.ok) {
            if (!QFile::remove(updateFile))
                note = QStringLiteral("题库已更新，但无法删除更新文件 %1，请手动删除。").arg(updateFile);
        } else if (QFileInfo(dataFile + QStringLiteral("-wal")).exists()) {
            note = QStringLiteral("数据文件正被另一个程序使用，题库更新 %1 留待下次启动。").arg(updateName);
        } else {
            const QString aside = updateFile + QStringLiteral(".failed");
            QFile::remove(aside);
            const bool setAside = QFile::rename(updateFile, aside);
            note = QStringLiteral("题库更新失败：%1\r\r%2 未改动，仍是原来的题库。").arg(r.error, QFileInfo(dataFile).fileName());
            if (setAside)
                note += QStringLiteral("更新文件已改名为 %1，不再重试。").arg(QFileInfo(aside).fileName());
        }
    }
    if (!QFileInfo(dataFile).isFile())
        return note;
    try {
        EnsureLearnerSchema(dataFile);
    } catch (const std::exception &e) {
        if (!note.isEmpty())
            note += QStringLiteral("\r\r");
        note += QStringLiteral("无法升级数据文件 %1：%2").arg(QFileInfo(dataFile).fileName(), QString::fromStdString(e.what()));
    }
    return note;
}
