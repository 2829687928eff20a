/*
 * Exercises the enciphered database layer from end to end. It covers opening through the program's
 * GetTable/ExecSQL path with the key, loading the SQLite library and refusing unsuitable library
 * files, result-table errors, parameter binding, commits and transactions, connection reuse, and
 * the write-ahead journal on close and on a rebuilt bank. Each test builds a TestEnv for a fresh
 * data file. Tests that swap the loaded library or the app directory put the usual one back at the
 * end, because that state outlives a single test function.
 */
#include "AHelper/PictureFile.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tests/support/TestEnv.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"

#include <QtTest>

namespace {

// Used on the -wal journal, which may be absent; a missing file reads as size 0, so absent and
// truncated look the same to callers.
qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();  // 0 for a missing file
}

// A copy of the file's write-ahead journal as it is now, holding committed
// data: what a killed program leaves beside the database.
QByteArray journalSnapshot(const QString &db)
{
    // The journal sits beside the database under the same name with -wal appended. An absent or
    // unopenable journal gives an empty array, which the bank-build test rejects before relying on
    // the snapshot.
    QFile f(db + QStringLiteral("-wal"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites any existing file. Both the open and a full-length write are checked, so a short
// write fails the test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Opens the given path through Database::Query rather than kDataFile, so it can count rows in
// copies. The count is aliased n because fields are read by name.
int users(const QString &db)
{
    return Database::Query(db, QStringLiteral("select count(*) as n from tb_user")).FieldAsInteger(QStringLiteral("n"));
}

}  // namespace

class TestStorage : public QObject
{
    Q_OBJECT
private slots:
    // GetTable with kDataFile resolves the data file the program itself uses; the fixture holds
    // two users. Field names match without regard to case: N reads the column aliased n.
    void keyedDatabaseOpensThroughTheProgramPath()
    {
        TestEnv env;
        ResultTable t = GetTable(QStringLiteral(" select count(*) as n from tb_user "), kDataFile);
        QCOMPARE(t.FieldAsInteger(QStringLiteral("N")), 2);
        // The file on disk is enciphered.
        QFile f(env.dataFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A plain SQLite file begins with the text 'SQLite format 3'. Its absence from the first
        // 16 bytes shows that the header is enciphered.
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    void wrongOrMissingKeyIsAnError()
    {
        TestEnv env;
        // A wrong key fails on the first read with SqlError. The dialog for ExecSQL must quote
        // SQLite's 'not a database' message, but never the key text.
        Database::SetKey("not the key");
        QVERIFY_THROWS_EXCEPTION(SqlError, GetTable(QStringLiteral("select * from tb_user"), kDataFile));
        // ExecSQL reports a statement that cannot run and says false.
        QVERIFY(!ExecSQL(QStringLiteral("update tb_user set Status = 1"), kDataFile));
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("not a database")));
        QVERIFY(!env.dialogs.errors.first().contains(QStringLiteral("not the key")));
        // Restoring the right key lets the next call open the same file again, with no restart.
        Database::SetKey(TestKey());
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user"), kDataFile).FieldAsInteger(QStringLiteral("n")), 2);
    }

    void libraryWithoutKeyCallIsRefusedAtFirstUse()
    {
        TestEnv env;
        // Loading a library that lacks the key call succeeds. The refusal comes at the first
        // query, as a SqlError with a fixed text.
        SqliteLibrary::Load(PlainSqliteLibrary());
        try {
            GetTable(QStringLiteral("select 1"), kDataFile);
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Loaded SQLite library does not support database encryption"));
        }
        // Load is a static call, so the keyed library is put back for the test functions that
        // follow.
        SqliteLibrary::Load(SqlcipherLibrary());
    }

    void cutShortLibraryIsRefusedBeforeLoading_data()
    {
        QTest::addColumn<qint64>("size");
        // The cut points run from nothing, through a partial header of 40 bytes and the first 4096
        // bytes, to half the library and one byte short of the whole.
        const qint64 whole = QFileInfo(SqlcipherLibrary()).size();
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("part of the header") << qint64(40);
        QTest::newRow("headers only") << qint64(4096);
        QTest::newRow("half") << whole / 2;
        QTest::newRow("one byte short") << whole - 1;
    }
    void cutShortLibraryIsRefusedBeforeLoading()
    {
        // The dynamic loader dies with a bus error on such a file.
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString cut = dir.filePath(QStringLiteral("ovant.dll"));
        QVERIFY(QFile::copy(SqlcipherLibrary(), cut));
        QVERIFY(QFile::resize(cut, size));
        // CheckLibraryFile returns an empty string for a usable file and a reason otherwise, and
        // Load refuses the cut copy with SqliteLoadError. The whole library must still pass, which
        // shows the check does not refuse everything.
        QVERIFY(!SqliteLibrary::CheckLibraryFile(cut).isEmpty());
        QVERIFY_THROWS_EXCEPTION(SqliteLoadError, SqliteLibrary::Load(cut));
        QVERIFY(SqliteLibrary::CheckLibraryFile(SqlcipherLibrary()).isEmpty());
        SqliteLibrary::Load(SqlcipherLibrary());
    }

    void libraryLoadErrors()
    {
        try {
            // FAKE_SQLITE_LIB loads but lacks sqlite3_open16, so the error names that entry point.
            // A path that does not exist also throws SqliteLoadError.
            SqliteLibrary::Load(QStringLiteral(FAKE_SQLITE_LIB));
            QFAIL("no error");
        } catch (const SqliteLoadError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot get procedure \"sqlite3_open16\" address."));
        }
        QVERIFY_THROWS_EXCEPTION(SqliteLoadError, SqliteLibrary::Load(QStringLiteral("/nonexistent/ovant.dll")));
        SqliteLibrary::Load(SqlcipherLibrary());
    }

    void resultTableErrors()
    {
        TestEnv env;
        // A bound id of 999 matches no row. The table is empty and at its end, and reading a field
        // throws instead of returning a blank.
        ResultTable empty = GetTable(QStringLiteral("select id from tb_user where id = ?"), kDataFile, {999});
        QCOMPARE(empty.RowCount(), 0);
        QVERIFY(empty.Eof());
        try {
            empty.FieldAsString(QStringLiteral("id"));
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Field id Not found. Empty dataset"));
        }
        // A SQL null reads as a null QString. A column that is not in the result throws an error
        // naming the column.
        ResultTable one = GetTable(QStringLiteral("select id, RealName, null as Nothing from tb_user where id = 1"), kDataFile);
        QCOMPARE(one.FieldAsString(QStringLiteral("ID")), QStringLiteral("1"));
        QCOMPARE(one.FieldAsString(QStringLiteral("nothing")), QString());
        try {
            one.FieldAsString(QStringLiteral("Missing"));
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Field not found in dataset: Missing"));
        }
        // Next past the single row puts the table at end of file. Field reads then throw even for
        // a column that exists.
        one.Next();
        QVERIFY(one.Eof());
        try {
            one.FieldAsString(QStringLiteral("id"));
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Table is at End of File"));
        }
    }

    void queryErrorsNameStepCodeAndStatement()
    {
        TestEnv env;
        try {
            // A missing table fails in the prepare step. The message carries the step, SQLite's
            // result code 1, the statement and SQLite's own text.
            GetTable(QStringLiteral("select * from no_such_table"), kDataFile);
            QFAIL("no error");
        } catch (const SqlError &e) {
            QVERIFY(e.text().startsWith(QStringLiteral("Prepare failed: SQLite error 1")));
            QVERIFY(e.text().contains(QStringLiteral("select * from no_such_table")));
            QVERIFY(e.text().contains(QStringLiteral("no such table")));
        }
        // Row id 1 exists in the fixture, so this statement prepares but fails when stepped.
        // ExecSQL shows the failure in an error dialog and returns false.
        QVERIFY(!ExecSQL(QStringLiteral("insert into tb_user (id) values (1)"), kDataFile));
        QVERIFY(env.dialogs.errors.last().startsWith(QStringLiteral("Step failed")));
    }

    void valuesAreBoundNotSpliced()
    {
        TestEnv env;
        // Quotes, a closing parenthesis, a second statement and a comment marker must all reach
        // the row as plain text. The checks are that exactly one row matches the name and that
        // tb_score still answers a count.
        const QString name = QStringLiteral("O'Brien'); drop table tb_score; --");
        QVERIFY(ExecSQL(QStringLiteral("insert into tb_user (RealName) values (?)"), kDataFile, {name}));
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user where RealName = ?"), kDataFile, {name})
                     .FieldAsInteger(QStringLiteral("n")), 1);
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("0"));
        // The blob starts with a zero byte. Reading back all three bytes shows the blob is bound
        // by its length and not cut at the first zero.
        ExecBlobSQL(QStringLiteral("update tb_km1_pic set Pic = ? where PicName = ?"), QByteArray("\x00\x01\x02", 3), kDataFile,
                    {QStringLiteral("fx_pic1.jpg")});
        QCOMPARE(GetTable(QStringLiteral("select Pic from tb_km1_pic where PicName = 'fx_pic1.jpg'"), kDataFile)
                     .FieldAsBlob(QStringLiteral("Pic")), QByteArray("\x00\x01\x02", 3));
    }

    void eachStatementIsCommittedBeforeTheNextCall()
    {
        TestEnv env;
        // A second, independent connection (through another name of the same file).
        const QString alias = env.dir() + QStringLiteral("/alias.db");
        // A symbolic link gives the same file a second path, which is opened as its own
        // connection, so reads through it see only committed data.
        QVERIFY(QFile::link(env.dataFile(), alias));
        QVERIFY(ExecSQL(QStringLiteral("update tb_user set IDNumber = '1' where id = 1"), kDataFile));
        // The second update appends to the first. Reading '12' through the alias shows each
        // statement was committed before its call returned.
        QVERIFY(ExecSQL(QStringLiteral("update tb_user set IDNumber = IDNumber || '2' where id = 1"), kDataFile));
        QCOMPARE(Database::Query(alias, QStringLiteral("select IDNumber from tb_user where id = 1")).FieldAsString(QStringLiteral("IDNumber")),
                 QStringLiteral("12"));
        // An explicit transaction is seen by others only after its commit.
        {
            // The transaction lives only for this block. Leaving the block without a commit rolls
            // back the update made inside it, so '12' stays on both paths.
            Database::Transaction tx(env.dataFile());
            Database::Exec(env.dataFile(), QStringLiteral("update tb_user set IDNumber = 'tx' where id = 1"));
            QCOMPARE(Database::Query(alias, QStringLiteral("select IDNumber from tb_user where id = 1")).FieldAsString(QStringLiteral("IDNumber")),
                     QStringLiteral("12"));
        }  // rolled back
        QCOMPARE(env.value(QStringLiteral("select IDNumber from tb_user where id = 1")), QStringLiteral("12"));
    }

    void keyDerivationIsPaidOncePerFileAndAgainWhenTheFileIsReplaced()
    {
        TestEnv env;
        // Twenty queries add only one open: the connection and its key derivation are kept per
        // file and reused.
        const int before = Database::OpenCount();
        for (int i = 0; i < 20; ++i)
            GetTable(QStringLiteral("select count(*) from tb_user"), kDataFile);
        QCOMPARE(Database::OpenCount(), before + 1);
        // Replace the file: the next call sees the new one.
        const QString copy = env.dir() + QStringLiteral("/copy.db");
        QVERIFY(QFile::copy(env.dataFile(), copy));
        Database::Exec(copy, QStringLiteral("insert into tb_user (RealName) values ('new')"));
        // The TRUNCATE checkpoint moves the new row from copy.db's journal into copy.db itself.
        // The rename then carries all three users, which matters because a -wal file does not
        // follow its database through a rename.
        Database::Query(copy, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY(QFile::remove(env.dataFile()));
        QVERIFY(QFile::rename(copy, env.dataFile()));
        // A count of 3 shows the call noticed the replaced file and did not read the old
        // connection's two users.
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user"), kDataFile).FieldAsInteger(QStringLiteral("n")), 3);
        QVERIFY(QFile::remove(env.dataFile()));
        // With the file gone, a query throws instead of creating a new, empty database.
        QVERIFY_THROWS_EXCEPTION(SqlError, GetTable(QStringLiteral("select 1"), kDataFile));
        QVERIFY(!QFile::exists(env.dataFile()));  // a missing database is not created empty
    }

    void closingFoldsTheJournalIntoTheFile()
    {
        TestEnv env;
        QVERIFY(ExecSQL(QStringLiteral("insert into tb_user (RealName) values ('kept')"), kDataFile));
        // After a committed insert the row sits in the -wal journal. CloseAll checkpoints it into
        // the main file and leaves a journal of size zero.
        QVERIFY(fileSize(env.dataFile() + QStringLiteral("-wal")) > 0);
        Database::CloseAll();
        QCOMPARE(fileSize(env.dataFile() + QStringLiteral("-wal")), 0);
        // The file alone holds the row.
        const QString copy = env.dir() + QStringLiteral("/copy.db");
        QVERIFY(QFile::copy(env.dataFile(), copy));
        // A copy of the main file alone is enough to find the row: the two fixture users plus
        // 'kept' give 3.
        QCOMPARE(users(copy), 3);
    }

    void theSetUpNeverLaysAFreshBankBesideAnOldJournal()
    {
        TestEnv env;
        const QString bank = env.dir() + QStringLiteral("/bank.db");
        // The bank copy is taken before the insert, so it holds the two fixture users. The journal
        // snapshot taken after the insert holds the third.
        QVERIFY(QFile::copy(env.dataFile(), bank));  // the supplied bank
        QVERIFY(ExecSQL(QStringLiteral("insert into tb_user (RealName) values ('old progress')"), kDataFile));
        const QByteArray oldJournal = journalSnapshot(env.dataFile());
        Database::CloseAll();
        // The learner deletes Data.dll to get a fresh bank; the journal of the old one stays.
        QVERIFY(QFile::remove(env.dataFile()));
        // The old file's journal is put back beside a path that has no database, as a killed
        // program would leave it.
        writeFile(env.dataFile() + QStringLiteral("-wal"), oldJournal);
        QProcess setUp;
        // Runs the data-folder CMake script in script mode (-P), passing the directory, library,
        // bank and key file it needs. It must finish within 60 seconds with exit code 0; on
        // failure its error output is printed.
        setUp.start(QStringLiteral(CMAKE_COMMAND),
                    {QStringLiteral("-DDATA_DIR=") + env.dir() + QStringLiteral("/Data"),
                     QStringLiteral("-DSQLCIPHER_SHARED=") + SqlcipherLibrary(), QStringLiteral("-DBANK=") + bank,
                     QStringLiteral("-DHELP=") + bank, QStringLiteral("-DKEY_FILE=") + QStringLiteral(TEST_DB_KEY_FILE),
                     QStringLiteral("-P"), QStringLiteral(SOURCE_DIR "/tools/make-data-folder.cmake")});
        QVERIFY(setUp.waitForFinished(60000));
        QVERIFY2(setUp.exitCode() == 0, setUp.readAllStandardError().constData());
        // Two users, not three, shows the old journal was not replayed into the newly laid bank.
        QCOMPARE(users(env.dataFile()), 2);
    }

    void theBankBuildNeverLeavesAnOldJournalBesideTheNewBank()
    {
        TestEnv env;
        QVERIFY(ExecSQL(QStringLiteral("insert into tb_user (RealName) values ('old progress')"), kDataFile));
        const QByteArray oldJournal = journalSnapshot(env.dataFile());
        QVERIFY(!oldJournal.isEmpty());
        Database::CloseAll();
        // A killed program left its journal; the bank is then built again in place.
        writeFile(env.dataFile() + QStringLiteral("-wal"), oldJournal);
        const QString source = env.dir() + QStringLiteral("/src");
        // The bank is rebuilt from fixture sources into the same path that has the stale journal
        // beside it.
        WriteFixtureSources(source, {});
        SourceErrors errors;
        const QVector<SourceChapter> chapters = ParseBank(source, errors);
        QVERIFY(errors.isEmpty());
        WriteBank({source, env.dataFile(), QStringLiteral("admin-secret")}, chapters);
        Database::CloseAll();
        // The rebuilt bank reads with two users, so the journal's extra row did not come back.
        QCOMPARE(users(env.dataFile()), 2);
    }

    void oversizeBlobsAreRefused()
    {
        TestEnv env;
        const QString sql = QStringLiteral("update tb_km1_pic set Pic = ? where PicName = ?");
        const QByteArray before = GetTable(QStringLiteral("select Pic from tb_km1_pic where PicName = 'fx_pic1.jpg'"), kDataFile)
                                      .FieldAsBlob(QStringLiteral("Pic"));
        try {
            // One byte over kMaxBlobBytes. The message names 20971521 bytes, so the limit is
            // 20971520 (20 × 1024 × 1024). The blob is refused when bound, and the stored picture
            // is left unchanged.
            ExecBlobSQL(sql, QByteArray(int(Database::kMaxBlobBytes) + 1, 'x'), kDataFile, {QStringLiteral("fx_pic1.jpg")});
            QFAIL("no error");
        } catch (const SqlError &e) {
            QVERIFY(e.text().startsWith(QStringLiteral("Bind failed: the blob is 20971521 bytes")));
        }
        QCOMPARE(GetTable(QStringLiteral("select Pic from tb_km1_pic where PicName = 'fx_pic1.jpg'"), kDataFile)
                     .FieldAsBlob(QStringLiteral("Pic")), before);
    }

    void pictureFilesOverTheLimitAreRefusedUnread_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // The rows are a small file, exactly kMaxPictureBytes, one byte more, and 3 GiB
        // (3221225472 bytes), which is beyond what a 32-bit int can count.
        QTest::newRow("small") << qint64(1000) << true;
        QTest::newRow("at the limit") << kMaxPictureBytes << true;
        QTest::newRow("one byte over") << kMaxPictureBytes + 1 << false;
        QTest::newRow("over 2 GiB") << qint64(3) * 1024 * 1024 * 1024 << false;
    }
    void pictureFilesOverTheLimitAreRefusedUnread()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        // The non-ASCII file name checks that error messages carry the name intact.
        const QString path = dir.filePath(QStringLiteral("大图.jpg"));
        writeFile(path, "\xff\xd8\xff\xe0");
        QVERIFY(QFile::resize(path, size));  // sparse: costs no disk
        QByteArray bytes;
        QString error;
        // An accepted file comes back whole, starting with its JPEG bytes. A refused one leaves
        // bytes empty and gives an error naming the file and the 20 MB limit.
        QCOMPARE(ReadPictureFile(path, &bytes, &error), accepted);
        if (accepted) {
            QCOMPARE(bytes.size(), size);
            QVERIFY(bytes.startsWith("\xff\xd8\xff\xe0"));
        } else {
            QVERIFY(bytes.isEmpty());
            QVERIFY(error.contains(QStringLiteral("大图.jpg")));
            QVERIFY(error.contains(QStringLiteral("20 MB")));
        }
        // A missing file also returns false, with its name in the error.
        QVERIFY(!ReadPictureFile(dir.filePath(QStringLiteral("none.jpg")), &bytes, &error));
        QVERIFY(error.contains(QStringLiteral("none.jpg")));
    }

    void appFilePaths()
    {
        SetAppDir(QStringLiteral("/opt/x"));
        // Backslashes in the relative name become slashes. A leading slash is not treated as
        // absolute, so '/abs' joins as '/opt/x//abs'.
        QCOMPARE(GetAppFile(QStringLiteral("Data\\Data.dll")), QStringLiteral("/opt/x/Data/Data.dll"));
        QCOMPARE(GetAppFile(QStringLiteral("/abs")), QStringLiteral("/opt/x//abs"));
        // The app directory is global; clearing it keeps this value from reaching other tests.
        SetAppDir(QString());
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
