/*
 * Runs the program's start-up, both inside this process through RunProgram and as real child
 * processes. For each named fault, damage breaks one file in a fresh TestEnv, and the data-driven
 * test expects exit code 1, exactly one error naming that file, and no main window. Other tests
 * cover a read-only Data folder, a failed bank update and the Chinese labels of Qt dialogs. The
 * last test runs three program copies, each talking to a working, absent or silent speech server,
 * and ends them with SIGTERM. Program treats the appearance of the bank's -shm file as the sign
 * that the first question is shown.
 */
#include "app/Application.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/StartupCheck.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestEnv.h"

#include <QGroupBox>
#include <QLocalServer>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <memory>
#include <vector>

namespace {

QString libraryFile(const TestEnv &env)
{
    // The library file that the library faults remove, cut short or swap.
    return env.dir() + QStringLiteral("/Data/ovant.dll");
}

void replaceLibrary(const TestEnv &env, const QString &with)
{
    QFile::remove(libraryFile(env));
    // QFile::link does not overwrite an existing file, hence the remove just above.
    QVERIFY(QFile::link(with, libraryFile(env)));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Comparing the written count catches a short write.
    QCOMPARE(f.write(bytes), bytes.size());
}

// A database that opens with the build's key but holds no question bank.
void writeKeyedOtherDatabase(const QString &path)
{
    // Truncating first makes the table go into a fresh database instead of the bank's old
    // contents. CloseAll then releases the test's handle before the program opens the file.
    writeFile(path, QByteArray());
    Database::Exec(path, QStringLiteral("create table t (x)"));
    Database::CloseAll();
}

// Damages one of the program's files as named.
void damage(TestEnv &env, const QString &what)
{
    const QString bank = env.dataFile();
    // The size is read before any change, because the two cut cases derive their length from it.
    const qint64 size = QFileInfo(bank).size();
    if (what == QLatin1String("missing bank")) {
        QVERIFY(QFile::remove(bank));
    } else if (what == QLatin1String("empty bank")) {
        QVERIFY(QFile::resize(bank, 0));
    } else if (what == QLatin1String("bank cut inside a page")) {
        QVERIFY(QFile::resize(bank, size - 100));
    } else if (what == QLatin1String("bank cut at a page")) {
        // Halves the size and rounds down to a multiple of 1024: a 300000-byte bank becomes
        // 150000, then 146 × 1024 = 149504 bytes.
        QVERIFY(QFile::resize(bank, size / 2 / 1024 * 1024));
    } else if (what == QLatin1String("random bank")) {
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same noise on every run; fillRange writes 32-bit words, hence
        // size / 4.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        writeFile(bank, noise);
    } else if (what == QLatin1String("unkeyed bank")) {
        // With an empty key, the replacement database is written unencrypted.
        Database::SetKey(QByteArray());
        writeKeyedOtherDatabase(bank);
    } else if (what == QLatin1String("other database")) {
        writeKeyedOtherDatabase(bank);
    } else if (what == QLatin1String("wrong key")) {
        // Replaces the whole Config.ini; the no key case below keeps a setting but leaves DbKey
        // out.
        writeFile(env.configFile(), "[Main]\nDbKey=not the key\n");
    } else if (what == QLatin1String("no key")) {
        writeFile(env.configFile(), "[Main]\nFontSize=20\n");
    } else if (what == QLatin1String("missing library")) {
        QVERIFY(QFile::remove(libraryFile(env)));
    } else if (what == QLatin1String("cut-short library")) {
        QFile::remove(libraryFile(env));
        QVERIFY(QFile::copy(SqlcipherLibrary(), libraryFile(env)));
        // Half the length of a real library: the file starts correctly but ends early.
        QVERIFY(QFile::resize(libraryFile(env), QFileInfo(SqlcipherLibrary()).size() / 2));
    } else if (what == QLatin1String("library without encryption")) {
        replaceLibrary(env, PlainSqliteLibrary());
    } else if (what == QLatin1String("not an SQLite library")) {
        replaceLibrary(env, QStringLiteral(FAKE_SQLITE_LIB));
    } else if (what == QLatin1String("missing folder")) {
        QVERIFY(QDir(env.dir() + QStringLiteral("/Data")).removeRecursively());
    } else {
        QFAIL("unknown damage");
    }
    // Runs after every branch, so the unkeyed case cannot leave the test process without its key.
    Database::SetKey(TestKey());
}

// A copy of the journal as it is while the program runs, holding committed data.
QByteArray journalSnapshot(const QString &db)
{
    QFile f(db + QStringLiteral("-wal"));
    // With no journal file, the snapshot is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real program, started in a program folder of its own.
struct Program
{
    QString folder;
    QProcess process;

    Program(const QString &programFolder, const QString &speechAddress) : folder(programFolder)
    {
        // A copy, not a link: the program finds its Data folder beside its own file.
        QVERIFY(QFile::copy(QStringLiteral(PROGRAM), folder + QStringLiteral("/DriverTrainer")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each copy talks to the socket chosen for it: a working server, no server, or a silent
        // one.
        environment.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + speechAddress);
        process.setProcessEnvironment(environment);
        process.setProgram(folder + QStringLiteral("/DriverTrainer"));
    }

    // The bank's shared-memory file exists only while the bank is open in WAL mode.
    QString shm() const { return folder + QStringLiteral("/Data/Data.dll-shm"); }

    void start()
    {
        // Removing a leftover -shm first keeps waitShown from mistaking the previous run's file
        // for this one.
        QFile::remove(shm());
        process.start();
        process.waitForStarted();
    }

    // True once the main window's first question has been shown (and read aloud).
    bool waitShown()
    {
        QElapsedTimer t;
        t.start();
        // The bank is opened by the start-up check; the first question follows at once.
        while (!QFile::exists(shm()) && process.state() == QProcess::Running && t.elapsed() < 20000)
            QTest::qWait(10);
        // The extra wait gives the first question time to follow the opening. The result also
        // requires the process to be running still.
        QTest::qWait(300);
        return QFile::exists(shm()) && process.state() == QProcess::Running;
    }

    // Asks the program to end, as the desktop does at logout.
    void end() { ::kill(pid_t(process.processId()), SIGTERM); }
};

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // System also lists symbolic links whose target is gone. Links are recreated as links, so a
    // library link keeps pointing at its target.
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::System)) {
        if (f.isSymLink())
            QVERIFY(QFile::link(f.symLinkTarget(), to + QLatin1Char('/') + f.fileName()));
        else
            QVERIFY(QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName()));
    }
}

}  // namespace

class TestStartup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_speechDir;
    QProcess m_speechServer;
    // Accepts connections but never replies: the silent speech server.
    QLocalServer m_muteServer;

private slots:
    // Resets the bank's redirection after each test so the next TestEnv starts from the default.
    void cleanup() { Database::Redirect(GetAppFile(kDataFile), QString()); }

    void initTestCase()
    {
        // A speech server of this test's own (it takes seconds to start, so it
        // starts first), one that does not answer, and an address with none.
        m_speechServer.start(QStringLiteral("speech-dispatcher"),
                             {QStringLiteral("--run-single"), QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                              QStringLiteral("--socket-path"), m_speechDir.filePath(QStringLiteral("speechd.sock")),
                              QStringLiteral("--pid-file"), m_speechDir.filePath(QStringLiteral("speechd.pid")),
                              QStringLiteral("--log-dir"), m_speechDir.path(), QStringLiteral("--timeout"), QStringLiteral("0")});
        QVERIFY(m_speechServer.waitForStarted());
        // A socket that accepts connections but never answers.
        QVERIFY(m_muteServer.listen(m_speechDir.filePath(QStringLiteral("mute.sock"))));
    }

    void cleanupTestCase()
    {
        m_speechServer.terminate();
        m_speechServer.waitForFinished(5000);
    }

    void eachFaultGivesOneMessageAndEndsTheProgram_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");
        // Each row gives the fault, the path the message must name relative to the test folder,
        // and a fragment of the message text.
        QTest::newRow("missing bank") << "missing bank" << "Data/Data.dll" << "找不到题库文件";
        QTest::newRow("empty bank") << "empty bank" << "Data/Data.dll" << "是空的（0 字节）";
        QTest::newRow("bank cut inside a page") << "bank cut inside a page" << "Data/Data.dll" << "不完整（被截断了）或已损坏";
        QTest::newRow("bank cut at a page") << "bank cut at a page" << "Data/Data.dll" << "不完整（被截断了）或已损坏";
        QTest::newRow("random bank") << "random bank" << "Data/Data.dll" << "DbKey 打不开题库文件";
        QTest::newRow("unkeyed bank") << "unkeyed bank" << "Data/Data.dll" << "没有加密，不是本程序的题库";
        QTest::newRow("other database") << "other database" << "Data/Data.dll" << "里没有 vb_StatCar";
        QTest::newRow("wrong key") << "wrong key" << "Data/Config.ini" << "DbKey 打不开题库文件";
        QTest::newRow("no key") << "no key" << "Data/Config.ini" << "缺少数据库密钥";
        QTest::newRow("missing library") << "missing library" << "Data/ovant.dll" << "找不到数据库组件";
        QTest::newRow("cut-short library") << "cut-short library" << "Data/ovant.dll" << "不是完整的程序库";
        QTest::newRow("library without encryption") << "library without encryption" << "Data/ovant.dll" << "不带加密功能";
        QTest::newRow("not an SQLite library") << "not an SQLite library" << "Data/ovant.dll" << "不是本程序需要的 SQLite 库";
        QTest::newRow("missing folder") << "missing folder" << "Data" << "找不到数据文件夹";
    }
    void eachFaultGivesOneMessageAndEndsTheProgram()
    {
        QFETCH(QString, fault);
        QFETCH(QString, file);
        QFETCH(QString, says);
        TestEnv env;
        damage(env, fault);
        // Exit code 1 together with a null frmMain shows the program stopped at the start-up
        // check.
        QCOMPARE(RunProgram(), 1);
        QCOMPARE(env.dialogs.errors.size(), 1);
        const QString message = env.dialogs.errors.first();
        QVERIFY2(message.contains(says), qPrintable(message));
        QVERIFY2(message.contains(env.dir() + QLatin1Char('/') + file), qPrintable(message));
        QVERIFY(env.dialogs.infos.isEmpty());
        QVERIFY(!frmMain);  // no window was made
        // Reloads the encrypting library, so a library fault does not carry over into the next
        // row.
        SqliteLibrary::Load(SqlcipherLibrary());
    }

    void readOnlyDataFolderStillLetsTheLearnerPractise()
    {
        TestEnv env;
        const QString folder = env.dir() + QStringLiteral("/Data");
        // The folder loses write permission and the bank becomes read-only, but only for the
        // duration of the run.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(env.dataFile(), QFile::ReadOwner);
        int rc = -1;
        bool practising = false;
        {
            FilePermissionsEnforced enforced;
            // The callback runs while the main window exists; practising carries its result out
            // past the run.
            rc = RunProgram([&] {
                // The note comes once the main window is filled, not in the middle of it.
                practising = frmMain->testCount() > 0 && CurrentRealName == QStringLiteral("未登录")
                    && env.dialogs.infos.isEmpty();
                // Answering writes the question's flags, to the private copy.
                ExecSQL(QStringLiteral("update tb_km1_chapter1 set IsDid = 1 where id = 1"), kDataFile);
                // Closing the main window lets RunProgram return.
                frmMain->close();
            });
        }
        // Permissions come back before any QVERIFY, so a failure still leaves a folder that can be
        // deleted.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(env.dataFile(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(rc, 0);
        QVERIFY(practising);
        QVERIFY(env.dialogs.errors.isEmpty());
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY(env.dialogs.infos.first().contains(folder));
        QVERIFY(env.dialogs.infos.first().contains(QStringLiteral("不会保存")));
        // Points reads at the real bank file to show it still holds IsDid 0 after the answer.
        Database::Redirect(env.dataFile(), QString());
        QCOMPARE(env.value(QStringLiteral("select IsDid from tb_km1_chapter1 where id = 1")), QStringLiteral("0"));
    }

    // A bank update that fails leaves the bank as it was and is told once;
    // the bank gets the learner tables either way.
    void failedBankUpdateIsToldOnce()
    {
        TestEnv env;
        // With tb_favorite dropped, the check below shows the learner tables are created again
        // even though the update fails.
        env.exec(QStringLiteral("DROP TABLE tb_favorite"));
        Database::CloseAll();
        const QString update = env.dir() + QStringLiteral("/Data/Update.dll");
        // An Update.dll that is not a bank makes the update fail.
        writeFile(update, "no bank");
        const auto run = [&] {
            return RunProgram([] { frmMain->close(); });
        };
        QCOMPARE(run(), 0);
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY2(env.dialogs.errors.first().contains(QStringLiteral("题库更新失败")), qPrintable(env.dialogs.errors.first()));
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("Data.dll 未改动")));
        // The failed update is renamed with .failed, so the second run has nothing to retry and
        // adds no error.
        QVERIFY(!QFileInfo::exists(update));
        QVERIFY(QFileInfo::exists(update + QStringLiteral(".failed")));
        QCOMPARE(env.value(QStringLiteral("select count(*) from sqlite_master where name = 'tb_favorite'")), QStringLiteral("1"));
        QCOMPARE(run(), 0);
        // The error count is still one after the second run.
        QCOMPARE(env.dialogs.errors.size(), 1);
    }

    void qtDialogsAndButtonsAreChinese()
    {
        SetupApplicationLook();
        QMessageBox box(QMessageBox::Question, QStringLiteral("确认"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
        // The & accelerator markers are removed before comparing, wherever they sit in the label.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("是(Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("否(N)"));
    }

    void endsCleanlyWithReadAloudOn()
    {
        // With a working speech server, with none, and with one that never answers.
        const QStringList servers = {QStringLiteral("speechd.sock"), QStringLiteral("none.sock"), QStringLiteral("mute.sock")};
        // The speech server creates its socket only when it is ready, and that can take up to a
        // minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_speechDir.filePath(servers.first())), 60000);
        TestEnv env;
        // With ReadTest on, each program reads its questions aloud through the server.
        QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), true));
        // A killed earlier run left its progress in the journal.
        const QString pristine = env.dir() + QStringLiteral("/pristine.db");
        // The pristine copy is taken before the update. After the swap below, the change to row 2
        // therefore lives only in the -wal file, as it would after a killed run.
        QVERIFY(QFile::copy(env.dataFile(), pristine));
        QVERIFY(ExecSQL(QStringLiteral("update tb_km1_chapter1 set IsDid = 1 where id = 2"), kDataFile));
        // The snapshot is taken before CloseAll, because SQLite folds the journal into the bank
        // when the last connection closes.
        const QByteArray journal = journalSnapshot(env.dataFile());
        Database::CloseAll();
        QVERIFY(QFile::remove(env.dataFile()));
        QVERIFY(QFile::copy(pristine, env.dataFile()));
        writeFile(env.dataFile() + QStringLiteral("-wal"), journal);

        std::vector<std::unique_ptr<QTemporaryDir>> folders;
        std::vector<std::unique_ptr<Program>> programs;
        for (const QString &server : servers) {
            folders.push_back(std::make_unique<QTemporaryDir>());
            // Each program gets its own copy of Data, so the three runs share no bank and no
            // journal.
            copyFolder(env.dir() + QStringLiteral("/Data"), folders.back()->filePath(QStringLiteral("Data")));
            programs.push_back(std::make_unique<Program>(folders.back()->path(), m_speechDir.filePath(server)));
        }
        // The programs run side by side, twice each.
        for (int run = 1; run <= 2; ++run) {
            for (auto &p : programs)
                p->start();
            for (auto &p : programs)
                QVERIFY2(p->waitShown(), qPrintable(QString::fromLocal8Bit(p->process.readAllStandardError())));
            // No program is signalled until all of them are shown, so they all end side by side.
            for (auto &p : programs)
                p->end();
            for (size_t i = 0; i < programs.size(); ++i) {
                QProcess &process = programs[i]->process;
                QVERIFY2(process.waitForFinished(15000), qPrintable(servers[i]));
                const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
                // Ending through SIGTERM must still be a normal exit with code 0, whichever speech
                // server the copy used.
                QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                         qPrintable(servers[i] + QLatin1Char('\n') + errors));
                QVERIFY2(!errors.contains(QLatin1String("FATAL")), qPrintable(errors));
            }
        }
        // The journal was folded back: the file alone holds the progress.
        for (const auto &folder : folders) {
            const QString bank = folder->filePath(QStringLiteral("Data/Data.dll"));
            // A size of 0, which QFileInfo also reports for a missing file, means the journal was
            // folded back into the bank.
            QCOMPARE(QFileInfo(bank + QStringLiteral("-wal")).size(), 0);
            const QString copy = folder->filePath(QStringLiteral("copy.db"));
            // Querying a copy without its -wal shows what the bank file alone holds.
            QVERIFY(QFile::copy(bank, copy));
            QCOMPARE(Database::Query(copy, QStringLiteral("select IsDid from tb_km1_chapter1 where id = 2"))
                         .FieldAsString(QStringLiteral("IsDid")), QStringLiteral("1"));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
