/*
 * Checks that merging a newly built question bank into a learner's data file keeps every learner
 * row and per-question flag. Questions are followed by uid through editing, renumbering and
 * moving. Removed questions are retired. A failed or unreadable merge leaves the file byte for
 * byte as it was. `Sources` writes the fixture bank as text in a temporary folder, lets a test
 * rewrite records block by block, and builds a bank file. `fillLearnerData` seeds the `TestEnv`
 * data file like an old installation, and `learnerData` and `flagsOf` snapshot it for before/after
 * comparisons. `Database::CloseAll` comes before raw byte reads and copies so no open connection
 * holds the file.
 */
#include "AHelper/Sqlite/Database.h"
#include "bank/BankMerge.h"
#include "users/LearnerSchema.h"
#include "users/SqliteLearnerRecord.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Gives an empty string when the file cannot be opened, so a missing file reads the same as an
// empty one.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Whole-file bytes let a test prove a merge left the data file exactly as it was.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY here returns only from this helper and records the failure, so the calling
// test keeps running.
void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The fixture bank's sources, edited record by record.
class Sources
{
public:
    // The sources live in a fresh temporary folder that is removed with this object, together with
    // every bank built from them.
    Sources() { WriteFixtureSources(m_dir.path(), {}); }
    QString file(const QString &table) const { return m_dir.filePath(QStringLiteral("bank/%1.txt").arg(table)); }
    // A table's source is blocks separated by blank lines; the first block is the header and is
    // dropped, so index 0 is the first question.
    QStringList records(const QString &table) const
    {
        QStringList blocks = readText(file(table)).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        blocks.removeFirst();  // the header
        return blocks;
    }
    // Keeps the existing header block and replaces everything after it, so the file must already
    // hold a header.
    void setRecords(const QString &table, const QStringList &records)
    {
        QStringList blocks = readText(file(table)).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        writeText(file(table), blocks.first() + QStringLiteral("\n\n") + records.join(QStringLiteral("\n\n")) + QStringLiteral("\n"));
    }
    // Builds the bank into dir/name.
    QString build(const QString &name)
    {
        // Parse errors abort the whole test run through qFatal, not just the current test.
        SourceErrors errors;
        const QVector<SourceChapter> chapters = ParseBank(m_dir.path(), errors);
        if (!errors.isEmpty())
            qFatal("%s", qPrintable(errors.messages.join(QLatin1Char('\n'))));
        const QString out = m_dir.filePath(name);
        // The bank is written beside the sources, so it lasts only as long as this `Sources`.
        WriteBank({m_dir.path(), out, QStringLiteral("x")}, chapters);
        // Closing all connections lets callers copy, hash or reopen the built file by path.
        Database::CloseAll();
        return out;
    }

private:
    QTemporaryDir m_dir;
};

// Returns the first column of the first row, or an empty string when there are no rows.
QString field(const QString &path, const QString &sql, const Database::Params &params = {})
{
    ResultTable t = Database::Query(path, sql, params);
    return t.Eof() ? QString() : t.FieldAsString(t.Columns().first());
}

// Everything of the learners' tables, one text per table.
QStringList learnerData(const QString &path)
{
    // Each query joins every compared column of every row in key order, so one string per table
    // catches any changed value or id. The order is users, scores, answers, favourites.
    QStringList out;
    for (const char *sql : {"SELECT group_concat(id || RealName || PWD || Status, ';') FROM (SELECT * FROM tb_user ORDER BY id)",
                            "SELECT group_concat(id || '/' || UserID || '/' || Score || '/' || CreateTime, ';') FROM (SELECT * FROM tb_score ORDER BY id)",
                            "SELECT group_concat(id || '/' || UserID || '/' || QuestionUid || '/' || AnsweredAt || '/' || IsRight, ';') FROM (SELECT * FROM tb_answer ORDER BY id)",
                            "SELECT group_concat(UserID || '/' || QuestionUid, ';') FROM (SELECT * FROM tb_favorite ORDER BY UserID, QuestionUid)"})
        out << field(path, QLatin1String(sql));
    return out;
}

QString flagsOf(const QString &path, const QString &uid)
{
    // Searches all four chapter tables and lists each one holding the uid as
    // "table:isWrong/WrongTimes/isDid", for example "tb_km1_chapter2:1/2/1". A uid found nowhere
    // gives an empty string; one in two tables shows both.
    QStringList where;
    for (const char *table : {"tb_km1_chapter1", "tb_km1_chapter2", "tb_km1_chapter3", "tb_km1_chapter4"}) {
        const QString row = field(path, QStringLiteral("SELECT isWrong || '/' || WrongTimes || '/' || isDid FROM %1 WHERE Uid = ?").arg(QLatin1String(table)), {uid});
        if (!row.isEmpty())
            where << QLatin1String(table) + QLatin1Char(':') + row;
    }
    return where.join(QLatin1Char(' '));
}

void setFlags(TestEnv &env, const QString &table, int id, int wrong, int times, int did)
{
    // Rows are chosen by id, not by uid; the fixture's ids line up with uids, so id 2 of chapter 1
    // is k1c1-0002.
    Database::Exec(env.dataFile(), QStringLiteral("UPDATE %1 SET isWrong = ?, WrongTimes = ?, isDid = ? WHERE id = ?").arg(table),
                   {wrong, times, did, id});
}

// An old installation: examinees, scores, answers, favourites, flags, a
// question and a picture added in the program.
void fillLearnerData(TestEnv &env)
{
    const QString db = env.dataFile();
    // User 5 is inserted and then deleted, so the id counter has reached 5 while the highest id
    // left is 4. The check that a new user gets 6 depends on this.
    Database::Exec(db, QStringLiteral("INSERT INTO tb_user (id, RealName, PWD, Status) VALUES (3, '甲', 'h3', 1), (4, '乙', 'h4', 0), (5, '丙', 'h5', 1)"));
    Database::Exec(db, QStringLiteral("DELETE FROM tb_user WHERE id = 5"));
    const QString score = QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) VALUES (?, 1, ?, 0, 0, '', ?)");
    Database::Exec(db, score, {3, 88, QStringLiteral("2024-03-01 10:00:00")});
    Database::Exec(db, score, {4, 93, QStringLiteral("2024-03-02 10:00:00")});
    // User 3 answers four questions wrong and user 4 one right in an exam, all on questions whose
    // flags are set below.
    SqliteLearnerRecord record(db);
    const QDateTime t0(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    for (const char *uid : {"k1c1-0002", "k1c1-0003", "k1c2-0001", "k1c3-0001"})
        record.RecordAnswer({3, QLatin1String(uid), t0, QStringLiteral("A"), false, AnswerSource::Practice});
    record.RecordAnswer({4, QStringLiteral("k1c2-0001"), t0.addSecs(5), QStringLiteral("B"), true, AnswerSource::Exam});
    record.ToggleFavourite(3, QStringLiteral("k1c1-0003"), t0);
    record.ToggleFavourite(4, QStringLiteral("k1c2-0001"), t0);
    setFlags(env, QStringLiteral("tb_km1_chapter1"), 2, 1, 3, 0);  // k1c1-0002, edited in the new bank
    setFlags(env, QStringLiteral("tb_km1_chapter1"), 3, 1, 1, 1);  // k1c1-0003, removed
    setFlags(env, QStringLiteral("tb_km1_chapter2"), 1, 1, 2, 1);  // k1c2-0001, renumbered
    setFlags(env, QStringLiteral("tb_km1_chapter3"), 1, 0, 4, 1);  // k1c3-0001, moved to chapter 4
    // A question added in the program, with no Uid given; the test finds it again by its text.
    Database::Exec(db, QStringLiteral("INSERT INTO tb_km1_chapter1 (ChapterID, SpecialID, Question, Answer, isWrong, WrongTimes, TableName) "
                                      "VALUES (1, 'EA', '本地新题', '对', 1, 5, 'tb_km1_chapter1')"));
    Database::Exec(db, QStringLiteral("INSERT INTO tb_km1_pic (PicName, Pic) VALUES ('local.jpg', x'0102')"));
    // A bank picture overwritten locally, so the test can see that the new bank's copy replaces
    // it.
    Database::Exec(db, QStringLiteral("UPDATE tb_km1_pic SET Pic = x'00' WHERE PicName = 'fx_pic0.jpg'"));
}

// The newer bank: chapter 2 renumbered, one question edited, one removed,
// one moved to another chapter, one new.
QString changedBank(Sources &s)
{
    // Record 1 is the chapter's second question (k1c1-0002); its text is edited, while its uid
    // stays.
    QStringList c1 = s.records(QStringLiteral("tb_km1_chapter1"));
    c1[1].replace(QStringLiteral("tb_km1_chapter1 第2题"), QStringLiteral("改写后的第2题"));
    // Drops the third record, k1c1-0003, so the merge has to retire it.
    c1.removeAt(2);
    c1 << QStringLiteral("uid: k1c1-0005\nq: 全新的题\nanswer: 对\nspecial: EA\npic:\nanalysis: 《道路交通安全法》第九条。");
    s.setRecords(QStringLiteral("tb_km1_chapter1"), c1);
    QStringList c2 = s.records(QStringLiteral("tb_km1_chapter2"));
    // Reversing chapter 2's four records renumbers them: k1c2-0001 moves from id 1 to id 4.
    std::reverse(c2.begin(), c2.end());
    s.setRecords(QStringLiteral("tb_km1_chapter2"), c2);
    QStringList c3 = s.records(QStringLiteral("tb_km1_chapter3"));
    QStringList c4 = s.records(QStringLiteral("tb_km1_chapter4"));
    // The first record of chapter 3 (k1c3-0001) is appended to chapter 4.
    c4 << c3.takeFirst();
    s.setRecords(QStringLiteral("tb_km1_chapter3"), c3);
    s.setRecords(QStringLiteral("tb_km1_chapter4"), c4);
    return s.build(QStringLiteral("new.dll"));
}

}  // namespace

class TestBankMerge : public QObject
{
    Q_OBJECT
private slots:
    void newerBankKeepsWhatLearnersMade()
    {
        TestEnv env;
        fillLearnerData(env);
        const QString db = env.dataFile();
        const QStringList before = learnerData(db);
        const QString localUid = field(db, QStringLiteral("SELECT Uid FROM tb_km1_chapter1 WHERE Question = '本地新题'"));
        Sources sources;
        const QString bank = changedBank(sources);

        // Expected counts: 1 added (k1c1-0005), 2 changed, 1 retired (k1c1-0003), 1 local
        // question. No legacy matches, because every question already has a bank uid.
        const MergeReport r = MergeBank(db, bank, TestKey());
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!r.upToDate);
        QCOMPARE(r.added, 1);
        QCOMPARE(r.changed, 2);  // the edited and the moved question
        QCOMPARE(r.retired, 1);
        QCOMPARE(r.local, 1);
        QCOMPARE(r.legacyMatched, 0);
        // No side file with this suffix may remain after a successful merge.
        QVERIFY(!QFileInfo::exists(db + QStringLiteral(".merging")));

        // Learners' rows, to the last column, and their ids.
        QCOMPARE(learnerData(db), before);
        // An empty entry would be a learner table with no rows, which would make the comparison
        // above prove nothing.
        QVERIFY(!before.contains(QString()));
        Database::Exec(db, QStringLiteral("INSERT INTO tb_user (RealName) VALUES ('丁')"));
        // 6 rather than 5 shows the table's id counter survived the merge.
        QCOMPARE(field(db, QStringLiteral("SELECT id FROM tb_user WHERE RealName = '丁'")), QStringLiteral("6"));

        // Flags follow the uid through renumbering, editing and moving.
        QCOMPARE(flagsOf(db, QStringLiteral("k1c2-0001")), QStringLiteral("tb_km1_chapter2:1/2/1"));
        // After the reversal k1c2-0001 sits at id 4 but keeps its flags 1/2/1. k1c2-0004 gets
        // 0/0/0 even though it now holds id 1, so flags belong to the uid, not the row.
        QCOMPARE(field(db, QStringLiteral("SELECT id FROM tb_km1_chapter2 WHERE Uid = 'k1c2-0001'")), QStringLiteral("4"));
        QCOMPARE(flagsOf(db, QStringLiteral("k1c2-0004")), QStringLiteral("tb_km1_chapter2:0/0/0"));
        QCOMPARE(flagsOf(db, QStringLiteral("k1c1-0002")), QStringLiteral("tb_km1_chapter1:1/3/0"));
        QCOMPARE(field(db, QStringLiteral("SELECT Question FROM tb_km1_chapter1 WHERE Uid = 'k1c1-0002'")), QStringLiteral("改写后的第2题"));
        QCOMPARE(flagsOf(db, QStringLiteral("k1c3-0001")), QStringLiteral("tb_km1_chapter4:0/4/1"));
        QCOMPARE(flagsOf(db, QStringLiteral("k1c1-0005")), QStringLiteral("tb_km1_chapter1:0/0/0"));

        // The removed question left the views but not the file.
        QCOMPARE(flagsOf(db, QStringLiteral("k1c1-0003")), QString());
        QCOMPARE(field(db, QStringLiteral("SELECT count(*) FROM vb_km1_1xiaoche WHERE Uid = 'k1c1-0003'")), QStringLiteral("0"));
        // The retired row keeps its source table and its flags, here isWrong 1 and WrongTimes 1.
        QCOMPARE(field(db, QStringLiteral("SELECT TableName || '/' || isWrong || '/' || WrongTimes FROM tb_question_retired WHERE Uid = 'k1c1-0003'")),
                 QStringLiteral("tb_km1_chapter1/1/1"));

        // The local question follows the supplied ones of its chapter, in the practice views.
        QCOMPARE(field(db, QStringLiteral("SELECT id || '/' || Question || '/' || WrongTimes FROM tb_km1_chapter1 WHERE Uid = ?"), {localUid}),
                 QStringLiteral("5/本地新题/5"));
        QCOMPARE(field(db, QStringLiteral("SELECT count(*) FROM vb_km1_1xiaoche WHERE Uid = ?"), {localUid}), QStringLiteral("1"));
        QCOMPARE(field(db, QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM tb_km1_chapter1 ORDER BY id)")), QStringLiteral("1,2,3,4,5"));

        // Pictures: the local one stays, the bank's own wins.
        QCOMPARE(field(db, QStringLiteral("SELECT hex(Pic) FROM tb_km1_pic WHERE PicName = 'local.jpg'")), QStringLiteral("0102"));
        const QString picture = QStringLiteral("SELECT hex(Pic) FROM tb_km1_pic WHERE PicName = 'fx_pic0.jpg'");
        // The new bank's picture replaces the local x'00' edit, while a picture only the file has
        // (local.jpg) is kept.
        QCOMPARE(field(db, picture), field(bank, picture));
        QVERIFY(field(db, picture) != QStringLiteral("00"));

        // The file now says which bank it holds; the same bank is not merged again.
        QCOMPARE(BankHashOf(db), BankHashOf(bank));
        // Connections are closed before the snapshot so the bytes and timestamp are those on disk.
        Database::CloseAll();
        const QFileInfo merged(db);
        const QByteArray bytes = readBytes(db);
        const MergeReport again = MergeBank(db, bank, TestKey());
        QVERIFY(again.ok && again.upToDate);
        // Equal bytes and modification time show an up-to-date merge does not rewrite the file at
        // all.
        QCOMPARE(readBytes(db), bytes);
        QCOMPARE(QFileInfo(db).lastModified(), merged.lastModified());
    }

    void failedMergeLeavesTheFileUntouched()
    {
        TestEnv env;
        fillLearnerData(env);
        Sources sources;
        const QString bank = changedBank(sources);
        // A bank that refuses the learners' answers makes the merge fail halfway.
        Database::Exec(bank, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tb_answer BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        Database::CloseAll();
        const QByteArray before = readBytes(env.dataFile());

        const MergeReport r = MergeBank(env.dataFile(), bank, TestKey());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("refused")), qPrintable(r.error));
        QCOMPARE(readBytes(env.dataFile()), before);
        const QStringList left = QDir(QFileInfo(env.dataFile()).absolutePath()).entryList(QDir::Files);
        // Only the environment's own three files remain, so the failed merge left no side file
        // behind.
        QCOMPARE(left, (QStringList{QStringLiteral("Config.ini"), QStringLiteral("Data.dll"), QStringLiteral("ovant.dll")}));

        // Neither is a file that is no bank merged, nor a missing one.
        QVERIFY(!MergeBank(env.dataFile(), env.dataFile() + QStringLiteral(".none"), TestKey()).ok);
        // With `tb_meta` emptied the bank loses what identifies it as built, and the merge must
        // refuse it with this message.
        Database::Exec(bank, QStringLiteral("DELETE FROM tb_meta"));
        Database::CloseAll();
        const MergeReport noIdentity = MergeBank(env.dataFile(), bank, TestKey());
        QVERIFY(!noIdentity.ok);
        QVERIFY(noIdentity.error.contains(QStringLiteral("not a built question bank")));
        QCOMPARE(readBytes(env.dataFile()), before);
    }

    void fileFromBeforeUidsIsMatchedByText()
    {
        TestEnv env;
        const QString db = env.dataFile();
        // Picture questions that share their text, as sign questions do.
        Sources sources;
        // Every chapter 2 question gets the same text, so text alone cannot tell them apart.
        QStringList c2 = sources.records(QStringLiteral("tb_km1_chapter2"));
        for (QString &r : c2)
            r.replace(QRegularExpression(QStringLiteral("q: [^\\n]*")), QStringLiteral("q: 这个标志是何含义？"));
        sources.setRecords(QStringLiteral("tb_km1_chapter2"), c2);
        const QString oldBank = sources.build(QStringLiteral("old.dll"));
        QFile::remove(db);
        // The data file becomes a copy of the old bank and is then stripped back to a layout from
        // before uids.
        QVERIFY(QFile::copy(oldBank, db));
        // A file without uids, upgraded at start-up and then used.
        for (const char *table : {"tb_km1_chapter1", "tb_km1_chapter2"}) {
            // The column list leaves out Uid, so the rebuilt chapter tables have no uids until
            // `EnsureLearnerSchema` upgrades them.
            Database::Exec(db, QStringLiteral("CREATE TABLE c AS SELECT id, ChapterID, SpecialID, Question, OptionA, OptionB, OptionC, OptionD, "
                                              "Answer, Analysis, PicName, isWrong, WrongTimes, isDid, TableName FROM %1").arg(QLatin1String(table)));
            Database::Exec(db, QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
            Database::Exec(db, QStringLiteral("ALTER TABLE c RENAME TO %1").arg(QLatin1String(table)));
        }
        // The tables of the uid era are dropped too, so the upgrade must recreate them.
        for (const char *t : {"tb_answer", "tb_favorite", "tb_meta", "tb_question_retired"})
            Database::Exec(db, QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
        EnsureLearnerSchema(db);
        setFlags(env, QStringLiteral("tb_km1_chapter1"), 1, 1, 2, 0);
        setFlags(env, QStringLiteral("tb_km1_chapter1"), 2, 1, 7, 1);
        setFlags(env, QStringLiteral("tb_km1_chapter2"), 2, 1, 9, 0);
        // After the upgrade each row carries a uid that `IsLegacyUid` recognises, not a bank uid.
        const QString legacy1 = field(db, QStringLiteral("SELECT Uid FROM tb_km1_chapter1 WHERE id = 1"));
        const QString legacy2 = field(db, QStringLiteral("SELECT Uid FROM tb_km1_chapter1 WHERE id = 2"));
        QVERIFY(IsLegacyUid(legacy1));
        SqliteLearnerRecord record(db);
        record.RecordAnswer({3, legacy1, QDateTime::currentDateTimeUtc(), QStringLiteral("对"), true, AnswerSource::Practice});
        record.RecordAnswer({3, legacy2, QDateTime::currentDateTimeUtc(), QStringLiteral("A"), false, AnswerSource::Practice});
        record.ToggleFavourite(3, legacy1, QDateTime::currentDateTimeUtc());

        // Built from the same edited `Sources`, so chapter 2 still shares one text in the new
        // bank.
        const QString bank = changedBank(sources);  // question 2 of chapter 1 is edited there, chapter 2 reversed
        const MergeReport r = MergeBank(db, bank, TestKey());
        QVERIFY2(r.ok, qPrintable(r.error));
        // Chapter 1: four questions, minus removed k1c1-0003 and edited k1c1-0002, leaves 2. With
        // chapter 2's 4 that makes 6. Retired are the removed one and the edited one, whose text
        // no longer matches.
        QCOMPARE(r.legacyMatched, 2 + 4);  // questions 1 and 4 of chapter 1 (3 was removed, 2 edited), all of chapter 2
        QCOMPARE(r.retired, 2);

        QCOMPARE(flagsOf(db, QStringLiteral("k1c1-0001")), QStringLiteral("tb_km1_chapter1:1/2/0"));
        // k1c1-0002 starts fresh; its old flags went with the retired legacy row, whose WrongTimes
        // is 7.
        QCOMPARE(flagsOf(db, QStringLiteral("k1c1-0002")), QStringLiteral("tb_km1_chapter1:0/0/0"));
        // Same text, told apart by picture and options.
        QCOMPARE(flagsOf(db, QStringLiteral("k1c2-0002")), QStringLiteral("tb_km1_chapter2:1/9/0"));
        // Records follow a matched question to its bank uid; the edited one's stay with its retired row.
        QCOMPARE(field(db, QStringLiteral("SELECT group_concat(QuestionUid) FROM (SELECT QuestionUid FROM tb_answer ORDER BY id)")),
                 QStringLiteral("k1c1-0001,") + legacy2);
        QCOMPARE(SqliteLearnerRecord(db).FavouritesOf(3), QStringList{QStringLiteral("k1c1-0001")});
        QCOMPARE(field(db, QStringLiteral("SELECT WrongTimes FROM tb_question_retired WHERE Uid = ?"), {legacy2}), QStringLiteral("7"));
    }

    void updateAtStartIsMergedOrSetAside()
    {
        TestEnv env;
        fillLearnerData(env);
        const QString db = env.dataFile();
        // The update is looked for as Update.dll beside the data file; a rejected one is renamed
        // with ".failed".
        const QString update = QFileInfo(db).absoluteDir().filePath(QStringLiteral("Update.dll"));
        const QString aside = update + QStringLiteral(".failed");
        // A file from before the learner tables is brought up to date even without an update.
        Database::Exec(db, QStringLiteral("DROP TABLE tb_favorite"));
        Database::CloseAll();
        // With no update present the call returns an empty note and still recreates the dropped
        // `tb_favorite`.
        QCOMPARE(PrepareDataFile(db, update, TestKey()), QString());
        QCOMPARE(field(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'tb_favorite'")), QStringLiteral("1"));
        SqliteLearnerRecord(db).ToggleFavourite(3, QStringLiteral("k1c1-0003"), QDateTime::currentDateTimeUtc());
        const QStringList learners = learnerData(db);
        Database::CloseAll();

        // An update that is no bank: the data file stays, the update is set aside and told once.
        writeText(update, QStringLiteral("no bank"));
        const QByteArray before = readBytes(db);
        const QString note = PrepareDataFile(db, update, TestKey());
        // The note must carry both phrases, the failure and that Data.dll is unchanged.
        QVERIFY2(note.contains(QStringLiteral("题库更新失败")) && note.contains(QStringLiteral("Data.dll 未改动")), qPrintable(note));
        Database::CloseAll();
        QCOMPARE(readBytes(db), before);
        QVERIFY(!QFileInfo::exists(update));
        QCOMPARE(readText(aside), QStringLiteral("no bank"));
        // The update has been moved aside, so a second start reports nothing; the failure is told
        // once.
        QCOMPARE(PrepareDataFile(db, update, TestKey()), QString());

        // A newer bank is merged and the update removed.
        Sources sources;
        QVERIFY(QFile::copy(changedBank(sources), update));
        QCOMPARE(PrepareDataFile(db, update, TestKey()), QString());
        QVERIFY(!QFileInfo::exists(update));
        // Rebuilding the same sources under another name must give the same hash, so the hash
        // follows the bank's content, not its file.
        QCOMPARE(BankHashOf(db), BankHashOf(sources.build(QStringLiteral("again.dll"))));
        QCOMPARE(learnerData(db), learners);
        QCOMPARE(field(db, QStringLiteral("SELECT Question FROM tb_km1_chapter1 WHERE Uid = 'k1c1-0002'")), QStringLiteral("改写后的第2题"));
    }

    // The set-up lays out the Data folder over an existing one.
    void setUpMergesTheBuiltBankIntoTheDataFile()
    {
        TestEnv env;
        fillLearnerData(env);
        const QString db = env.dataFile();
        const QStringList learners = learnerData(db);
        Database::CloseAll();
        Sources sources;
        const QString bank = changedBank(sources);
        const QString keyFile = env.dir() + QStringLiteral("/key.txt");
        // The key is handed to the set-up script through a file.
        writeText(keyFile, QString::fromUtf8(TestKey()));
        // Runs CMake in script mode with the data folder, SQLCipher library, bank, merge tool,
        // help and key file as definitions. It returns stdout and stderr followed by "exit N", so
        // checks can test the exit code with endsWith.
        const auto setUp = [&](const QString &builtBank) {
            QProcess p;
            p.start(QStringLiteral(CMAKE_EXE), {QStringLiteral("-DDATA_DIR=") + QFileInfo(db).absolutePath(),
                                                QStringLiteral("-DSQLCIPHER_SHARED=") + SqlcipherLibrary(),
                                                QStringLiteral("-DBANK=") + builtBank,
                                                QStringLiteral("-DBANKMERGE=") + QStringLiteral(BANKMERGE_EXE),
                                                QStringLiteral("-DHELP=") + QStringLiteral(VOICE_HELP),
                                                QStringLiteral("-DKEY_FILE=") + keyFile,
                                                QStringLiteral("-P"), QStringLiteral(DATA_FOLDER_SCRIPT)});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()) + QStringLiteral("\nexit ") + QString::number(p.exitCode());
        };

        // A bank that cannot be read is not merged; the build goes on with the file as it was.
        const QString broken = env.dir() + QStringLiteral("/broken.dll");
        writeText(broken, QStringLiteral("no bank"));
        const QByteArray before = readBytes(db);
        QString out = setUp(broken);
        // A broken bank gives a CMake warning and a note that the file is unchanged, yet the
        // script still exits 0.
        QVERIFY2(out.contains(QStringLiteral("is unchanged")) && out.contains(QStringLiteral("CMake Warning")) && out.endsWith(QStringLiteral("exit 0")), qPrintable(out));
        QCOMPARE(readBytes(db), before);

        out = setUp(bank);
        QVERIFY2(out.contains(QStringLiteral("bankmerge: merged: 1 new")) && out.endsWith(QStringLiteral("exit 0")), qPrintable(out));
        // No -wal or -shm file may be left beside the merged data file.
        QVERIFY(!QFileInfo::exists(db + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(db + QStringLiteral("-shm")));
        QCOMPARE(BankHashOf(db), BankHashOf(bank));
        QCOMPARE(learnerData(db), learners);
    }
};

// Runs every private slot of `TestBankMerge` in declaration order without creating a GUI
// application.
QTEST_GUILESS_MAIN(TestBankMerge)
#include "tst_bank_merge.moc"
