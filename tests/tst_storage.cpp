#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tests/support/TestEnv.h"

#include <QtTest>

class TestStorage : public QObject
{
    Q_OBJECT
private slots:
    void keyedDatabaseOpensThroughTheProgramPath()
    {
        TestEnv env;
        ResultTable t = GetTable(QStringLiteral(" select count(*) as n from tb_user "), kDataFile);
        QCOMPARE(t.FieldAsInteger(QStringLiteral("N")), 2);
        // The file on disk is enciphered.
        QFile f(env.dataFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    void wrongOrMissingKeyIsAnError()
    {
        TestEnv env;
        Database::SetKey("not the key");
        QVERIFY_THROWS_EXCEPTION(SqlError, GetTable(QStringLiteral("select * from tb_user"), kDataFile));
        // ExecSQL reports a statement that cannot run and says false.
        QVERIFY(!ExecSQL(QStringLiteral("update tb_user set Status = 1"), kDataFile));
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("not a database")));
        QVERIFY(!env.dialogs.errors.first().contains(QStringLiteral("not the key")));
        Database::SetKey(kTestKey);
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user"), kDataFile).FieldAsInteger(QStringLiteral("n")), 2);
    }

    void libraryWithoutKeyCallIsRefusedAtFirstUse()
    {
        TestEnv env;
        SqliteLibrary::Load(PlainSqliteLibrary());
        try {
            GetTable(QStringLiteral("select 1"), kDataFile);
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Loaded SQLite library does not support database encryption"));
        }
        SqliteLibrary::Load(SqlcipherLibrary());
    }

    void libraryLoadErrors()
    {
        try {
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
        ResultTable empty = GetTable(QStringLiteral("select id from tb_user where id = ?"), kDataFile, {999});
        QCOMPARE(empty.RowCount(), 0);
        QVERIFY(empty.Eof());
        try {
            empty.FieldAsString(QStringLiteral("id"));
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Field id Not found. Empty dataset"));
        }
        ResultTable one = GetTable(QStringLiteral("select id, RealName, null as Nothing from tb_user where id = 1"), kDataFile);
        QCOMPARE(one.FieldAsString(QStringLiteral("ID")), QStringLiteral("1"));
        QCOMPARE(one.FieldAsString(QStringLiteral("nothing")), QString());
        try {
            one.FieldAsString(QStringLiteral("Missing"));
            QFAIL("no error");
        } catch (const SqlError &e) {
            QCOMPARE(e.text(), QStringLiteral("Field not found in dataset: Missing"));
        }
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
            GetTable(QStringLiteral("select * from no_such_table"), kDataFile);
            QFAIL("no error");
        } catch (const SqlError &e) {
            QVERIFY(e.text().startsWith(QStringLiteral("Prepare failed: SQLite error 1")));
            QVERIFY(e.text().contains(QStringLiteral("select * from no_such_table")));
            QVERIFY(e.text().contains(QStringLiteral("no such table")));
        }
        QVERIFY(!ExecSQL(QStringLiteral("insert into tb_user (id) values (1)"), kDataFile));
        QVERIFY(env.dialogs.errors.last().startsWith(QStringLiteral("Step failed")));
    }

    void valuesAreBoundNotSpliced()
    {
        TestEnv env;
        const QString name = QStringLiteral("O'Brien'); drop table tb_score; --");
        QVERIFY(ExecSQL(QStringLiteral("insert into tb_user (RealName) values (?)"), kDataFile, {name}));
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user where RealName = ?"), kDataFile, {name})
                     .FieldAsInteger(QStringLiteral("n")), 1);
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("0"));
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
        QVERIFY(QFile::link(env.dataFile(), alias));
        QVERIFY(ExecSQL(QStringLiteral("update tb_user set IDNumber = '1' where id = 1"), kDataFile));
        QVERIFY(ExecSQL(QStringLiteral("update tb_user set IDNumber = IDNumber || '2' where id = 1"), kDataFile));
        QCOMPARE(Database::Query(alias, QStringLiteral("select IDNumber from tb_user where id = 1")).FieldAsString(QStringLiteral("IDNumber")),
                 QStringLiteral("12"));
        // An explicit transaction is seen by others only after its commit.
        {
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
        const int before = Database::OpenCount();
        for (int i = 0; i < 20; ++i)
            GetTable(QStringLiteral("select count(*) from tb_user"), kDataFile);
        QCOMPARE(Database::OpenCount(), before + 1);
        // Replace the file: the next call sees the new one.
        const QString copy = env.dir() + QStringLiteral("/copy.db");
        QVERIFY(QFile::copy(env.dataFile(), copy));
        Database::Exec(copy, QStringLiteral("insert into tb_user (RealName) values ('new')"));
        Database::Query(copy, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY(QFile::remove(env.dataFile()));
        QVERIFY(QFile::rename(copy, env.dataFile()));
        QCOMPARE(GetTable(QStringLiteral("select count(*) as n from tb_user"), kDataFile).FieldAsInteger(QStringLiteral("n")), 3);
        QVERIFY(QFile::remove(env.dataFile()));
        QVERIFY_THROWS_EXCEPTION(SqlError, GetTable(QStringLiteral("select 1"), kDataFile));
        QVERIFY(!QFile::exists(env.dataFile()));  // a missing database is not created empty
    }

    void appFilePaths()
    {
        SetAppDir(QStringLiteral("/opt/x"));
        QCOMPARE(GetAppFile(QStringLiteral("Data\\Data.dll")), QStringLiteral("/opt/x/Data/Data.dll"));
        QCOMPARE(GetAppFile(QStringLiteral("/abs")), QStringLiteral("/opt/x//abs"));
        SetAppDir(QString());
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
