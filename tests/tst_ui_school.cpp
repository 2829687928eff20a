// The windows with a school server: the settings page that points the
// computer at it, the hand-in through the outbox while the server comes and
// goes, practice with the server away, and the administrator's copy of the
// computer's data. One throwaway server serves every case.
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SchoolSettings.h"
#include "exam/ufrmNotice.h"
#include "exam/ufrmScore.h"
#include "exam/ufrmSubmit.h"
#include "exam/ufrmTesting.h"
#include "practice/CardText.h"
#include "practice/uframStudy.h"
#include "practice/ufrmReport.h"
#include "settings/uframSchoolServer.h"
#include "settings/ufrmSetting.h"
#include "users/SchoolCourier.h"
#include "users/SchoolSession.h"
#include "users/UserStore.h"
#include "tests/support/Controls.h"
#include "tests/support/ExamDriver.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks up a child control by object name on the settings window's school page. frmSetting must
// exist, so this works only between CreateForms and DestroyForms.
template <typename T>
T *page(const char *name)
{
    return FindControl<T>(frmSetting->schoolPage(), QLatin1String(name));
}
// The page's status label is the only verdict these cases read on the entered settings and on
// connection tests.
QString pageState()
{
    return page<QLabel>("lblSchoolState")->text();
}
QString storedSchool(const TestEnv &env, const char *key)
{
    return ReadIniString(kSchoolSection, QLatin1String(key), QStringLiteral("<none>"), env.configFile());
}
// Picks the combo entry by its item data, not its text. If no entry carries that data, findData
// gives -1 and the combo is left with no selection.
void selectSslMode(const QString &mode)
{
    auto *combo = page<QComboBox>("cbbSchoolSslMode");
    combo->setCurrentIndex(combo->findData(mode));
}

// A port nothing listens on.
int freePort()
{
    // Listens on an OS-assigned loopback port only to learn its number. The probe closes when it
    // leaves scope, so the returned port is free again by the time a case uses it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// ---- The exam window ---------------------------------------------------------

using namespace ExamDriver;

// A paper of group 1 with two right answers and one wrong one: 2 points.
void answerAndHandIn(TestEnv &env)
{
    // Fails the case early through the visibility check if startExam did not open the exam window.
    // The two submit clicks are both needed: the exam window's button opens the submit window, and
    // that window's own button hands the paper in.
    startExam(1);
    QVERIFY(frmTesting->isVisible());
    answer(env, 1, true);
    answer(env, 2, false);
    answer(env, 4, true);
    button(frmTesting, "btnSubmit")->click();
    button(frmSubmit, "btnSubmit")->click();
}

// The score window's message carries the points and, when the paper could not reach the server,
// the kept-paper notice as well.
QString resultMessage()
{
    return FindControl<QLabel>(frmScore, QStringLiteral("lblMsg"))->text();
}

// Counts rows in this computer's own score table. The server cases expect 0 here, because a score
// goes to the server or to the outbox instead.
int localScores(TestEnv &env)
{
    return env.value(QStringLiteral("select count(*) from tb_score")).toInt();
}

}  // namespace

// One PostgreSQL test server serves the whole run. init resumes and resets it before each case,
// then recreates the administrator and one examinee. An administrator session is kept to inspect,
// from outside the program, what reached the server. cleanup drops the program's session and
// destroys the forms, so each case begins with fresh windows.
class TestSchoolWindows : public QObject
{
    Q_OBJECT

    PgTestServer m_server;
    // Used only to check server state. init drops it before the server is reset and logs in again
    // afterwards.
    std::unique_ptr<SchoolSession> m_admin;
    // Server id of the examinee created in init. Scores and answers on the server are looked up by
    // it.
    qint64 m_zhang = 0;

    // Builds a session from the test server's own settings, whatever the settings page or the
    // config file hold.
    std::unique_ptr<SchoolSession> login(const QString &name, const QString &password)
    {
        return SchoolSession::Login(m_server.Settings(), name, password);
    }

    // 张三 logged in to the server, as the login window leaves the program.
    void logInZhang()
    {
        // Sets the global user id and real name from the server's record before handing the
        // session over. The session is moved, so afterwards only the program holds it.
        std::unique_ptr<SchoolSession> session = login(QStringLiteral("张三"), QStringLiteral("zhang-pw"));
        CurrentUserID = QString::number(session->Me().id);
        CurrentRealName = session->Me().realName;
        SetCurrentSchoolSession(std::move(session));
    }

    // Asks for every score of the examinee through the administrator session, so the result shows
    // what the server stored, apart from the program's own session.
    QVector<StoredScore> serverScores()
    {
        ScoreQuery all;
        all.examineeId = m_zhang;
        return m_admin->Examinees().Scores(all);
    }

    // Copies the test server's host, port, database and SSL mode into the page's fields. The page
    // writes each edit to the config file as it happens, as the first settings case shows.
    void pointAtServer()
    {
        const SchoolSettings s = m_server.Settings();
        page<QLineEdit>("edtSchoolHost")->setText(s.host);
        page<QSpinBox>("edtSchoolPort")->setValue(s.port);
        page<QLineEdit>("edtSchoolDatabase")->setText(s.database);
        selectSslMode(s.sslMode);
    }

private slots:
    // With no PostgreSQL binaries found, the whole class is skipped. Otherwise a failed start
    // fails setup and shows the server's error text.
    void initTestCase()
    {
        if (PgTestServer::BinDir().isEmpty())
            QSKIP(kNoPostgresMessage);
        QString error;
        QVERIFY2(m_server.Start(&error), qPrintable(error));
    }

    // Resume comes first because the previous case may have stopped the server. Both sessions are
    // dropped before Reset. The administrator and the examinee are then created anew, so ids and
    // counts start the same in every case.
    void init()
    {
        QString error;
        QVERIFY2(m_server.Resume(&error), qPrintable(error));
        SetCurrentSchoolSession(nullptr);
        m_admin.reset();
        m_server.Reset();
        // A case that took a right away and failed before giving it back leaves no trace.
        QCOMPARE(m_server.Psql({QStringLiteral("-c"), QStringLiteral("GRANT INSERT ON trainer.tb_score TO trainer_examinee")}), 0);
        m_server.CreateAdministrator(QStringLiteral("管理员"), QStringLiteral("admin-pw"));
        m_admin = login(QStringLiteral("管理员"), QStringLiteral("admin-pw"));
        m_zhang = m_admin->Examinees().AddExaminee({QStringLiteral("张三"), QString(), QStringLiteral("zhang-pw"), true});
    }

    // Only the administrator session is released here, while the server member is still alive.
    void cleanupTestCase() { m_admin.reset(); }

    // Clearing CurrentUserID matters for the practice cases: their wait for a non-empty id then
    // waits until the new main window has set one, instead of passing on a stale value.
    void cleanup()
    {
        SetCurrentSchoolSession(nullptr);
        DestroyForms();
        CurrentUserID.clear();
    }

    // ---- The settings page ---------------------------------------------------

    void pageWritesTheSchoolSectionAndReadsItBack()
    {
        // The certs folder is created so that the certificate chosen later lies inside the
        // program's folder.
        TestEnv env;
        QDir(env.dir()).mkpath(QStringLiteral("certs"));
        CreateForms();
        frmSetting->show();
        // No server yet: the page says the data stay here, and nothing was written.
        QVERIFY(pageState().contains(QStringLiteral("本机")));
        QVERIFY(!page<QPushButton>("btnSchoolTest")->isEnabled());
        QCOMPARE(storedSchool(env, "host"), QStringLiteral("<none>"));

        // Spaces around the host are trimmed before storing, as the value read back below shows.
        // The title's notice appears after this first edit alone, so the page saves on each
        // change, with no save button.
        page<QLineEdit>("edtSchoolHost")->setText(QStringLiteral(" 192.168.1.10 "));
        QVERIFY(frmSetting->windowTitle().startsWith(QStringLiteral("系统设置    修改成功 ")));
        page<QSpinBox>("edtSchoolPort")->setValue(6543);
        page<QLineEdit>("edtSchoolDatabase")->setText(QStringLiteral("school"));
        selectSslMode(QStringLiteral("verify-full"));
        // verify-full without a certificate: the page says so and does not test.
        QCOMPARE(pageState(), QStringLiteral("加密方式 verify-full 需要服务器证书文件。"));
        QVERIFY(!page<QPushButton>("btnSchoolTest")->isEnabled());
        // A certificate in the program's folder is kept relative to it.
        env.dialogs.fileAnswers.enqueue(QDir(env.dir()).filePath(QStringLiteral("certs/school-ca.crt")));
        page<QPushButton>("btnSchoolCert")->click();
        QCOMPARE(page<QLineEdit>("edtSchoolCert")->text(), QStringLiteral("certs/school-ca.crt"));
        QCOMPARE(pageState(), QString());
        QVERIFY(page<QPushButton>("btnSchoolTest")->isEnabled());

        QCOMPARE(storedSchool(env, "host"), QStringLiteral("192.168.1.10"));
        QCOMPARE(storedSchool(env, "port"), QStringLiteral("6543"));
        QCOMPARE(storedSchool(env, "database"), QStringLiteral("school"));
        QCOMPARE(storedSchool(env, "sslmode"), QStringLiteral("verify-full"));
        QCOMPARE(storedSchool(env, "sslrootcert"), QStringLiteral("certs/school-ca.crt"));
        // ConnectParams is called with a placeholder user and an empty password. Only the resolved
        // root certificate path is checked.
        const SchoolSettings read = ReadSchoolSettings();
        QCOMPARE(read.ConnectParams(QStringLiteral("x"), {}).sslRootCert, QDir(env.dir()).filePath(QStringLiteral("certs/school-ca.crt")));
        // The whole config file is searched without regard to case, so neither a password key nor
        // a password value may appear anywhere in it.
        QFile config(env.configFile());
        QVERIFY(config.open(QIODevice::ReadOnly));
        QVERIFY(!config.readAll().toLower().contains("password"));

        // A new start shows what was stored.
        DestroyForms();
        // Rebuilding the forms reloads the page from the stored file, so each field's round trip
        // through the config is checked.
        CreateForms();
        QCOMPARE(page<QLineEdit>("edtSchoolHost")->text(), QStringLiteral("192.168.1.10"));
        QCOMPARE(page<QSpinBox>("edtSchoolPort")->value(), 6543);
        QCOMPARE(page<QLineEdit>("edtSchoolDatabase")->text(), QStringLiteral("school"));
        QCOMPARE(page<QComboBox>("cbbSchoolSslMode")->currentData().toString(), QStringLiteral("verify-full"));
        QCOMPARE(page<QLineEdit>("edtSchoolCert")->text(), QStringLiteral("certs/school-ca.crt"));

        // Emptying the host switches the server off again.
        page<QLineEdit>("edtSchoolHost")->clear();
        // An empty host alone is enough for the stored settings to count as not configured.
        QVERIFY(!ReadSchoolSettings().Configured());
        QVERIFY(pageState().contains(QStringLiteral("本机")));
    }

    // A mode written by hand that is not among the combo's entries is still shown as text. The
    // status starts with the expected-mode message and testing stays disabled. The absent port
    // proves that loading did not save anything.
    void aModeWrittenByHandIsShownWithItsProblem()
    {
        TestEnv env;
        WriteIniString(kSchoolSection, QStringLiteral("host"), QStringLiteral("server"), env.configFile());
        WriteIniString(kSchoolSection, QStringLiteral("sslmode"), QStringLiteral("secure"), env.configFile());
        CreateForms();
        QCOMPARE(page<QComboBox>("cbbSchoolSslMode")->currentText(), QStringLiteral("secure"));
        QVERIFY(pageState().startsWith(QStringLiteral("加密方式应为")));
        QVERIFY(!page<QPushButton>("btnSchoolTest")->isEnabled());
        // Loading wrote nothing back.
        QCOMPARE(storedSchool(env, "port"), QStringLiteral("<none>"));
    }

    void testButtonTellsWhetherTheServerAnswers_data()
    {
        // Three targets: the running server, the same server stopped, and a port with no listener.
        // Only the first should answer.
        QTest::addColumn<QString>("server");  // running, stopped, freePort
        QTest::addColumn<bool>("answers");
        QTest::newRow("running") << "running" << true;
        QTest::newRow("stopped") << "stopped" << false;
        QTest::newRow("nothing on the port") << "freePort" << false;
    }
    void testButtonTellsWhetherTheServerAnswers()
    {
        QFETCH(QString, server);
        QFETCH(bool, answers);
        TestEnv env;
        CreateForms();
        frmSetting->show();
        pointAtServer();
        if (server == QLatin1String("stopped"))
            QVERIFY(m_server.Stop());
        if (server == QLatin1String("freePort"))
            page<QSpinBox>("edtSchoolPort")->setValue(freePort());
        // The id is taken from the page's fields before the click, so the expected messages name
        // the server as entered, including the substituted free port.
        const QString id = frmSetting->schoolPage()->Settings().ServerId();

        // The test runs asynchronously. Right after the click the page reports that it is testing
        // and shows the progress text, and the wait allows up to 10 seconds for it to finish.
        page<QPushButton>("btnSchoolTest")->click();
        // The check runs apart from the window, which stays responsive.
        QVERIFY(frmSetting->schoolPage()->testing());
        QCOMPARE(pageState(), QStringLiteral("正在测试连接……"));
        QTRY_VERIFY_WITH_TIMEOUT(!frmSetting->schoolPage()->testing(), 10000);
        if (answers)
            QCOMPARE(pageState(), QStringLiteral("连接成功：学校服务器 %1 有应答。").arg(id));
        else
            QVERIFY2(pageState().startsWith(QStringLiteral("无法连接学校服务器 %1").arg(id)), qPrintable(pageState()));
        // Whatever the outcome, the button comes back enabled and a failure shows only on the
        // page, never as an error dialog.
        QVERIFY(page<QPushButton>("btnSchoolTest")->isEnabled());
        QVERIFY(env.dialogs.errors.isEmpty());
    }
    // ---- Hand-in through the outbox --------------------------------------------

    void handInGoesToTheServerAndWaitsWhileItIsAway_data()
    {
        // With the server up, the paper is stored directly. The two away rows differ only in what
        // sends the kept paper once the server returns.
        QTest::addColumn<bool>("stopServer");
        QTest::addColumn<bool>("byNextHandIn");  // else by the retry timer
        QTest::newRow("server up") << false << false;
        QTest::newRow("away, sent by the retry") << true << false;
        QTest::newRow("away, sent with the next hand-in") << true << true;
    }
    void handInGoesToTheServerAndWaitsWhileItIsAway()
    {
        QFETCH(bool, stopServer);
        QFETCH(bool, byNextHandIn);
        TestEnv env({12, 100});
        CreateForms();
        frmMain->LoadDefaultUser();
        Config.AutoNext = false;
        logInZhang();
        // Opened on the environment's data file to watch the queue the program fills while the
        // server is away.
        Outbox outbox(env.dataFile());
        if (stopServer)
            QVERIFY(m_server.Stop());

        answerAndHandIn(env);
        // The result shows as always; nothing is stored on this computer's score list.
        QVERIFY(frmScore->isVisible());
        QVERIFY2(resultMessage().startsWith(QStringLiteral("很遗憾，本次考试得2分")), qPrintable(resultMessage()));
        QCOMPARE(FindControl<QLabel>(frmTesting, QStringLiteral("lblScore"))->text(), QStringLiteral("得分：2分"));
        // Even when the paper is only kept in the outbox, the exam window does not report an
        // unsaved score.
        QVERIFY(!frmTesting->hasUnsavedScore());
        QCOMPARE(localScores(env), 0);
        QCOMPARE(env.dialogs.errors, QStringList());
        QCOMPARE(frmTesting->isKeptForServer(), stopServer);
        QCOMPARE(resultMessage().contains(kPaperKeptMessage), stopServer);
        QCOMPARE(outbox.Count(), stopServer ? 1 : 0);
        // Server up: one score with 2 points and 2 right answers, plus one recorded answer for
        // each of the 3 questions. Nothing further applies to this row.
        if (!stopServer) {
            const QVector<StoredScore> scores = serverScores();
            QCOMPARE(scores.size(), 1);
            QCOMPARE(scores[0].score, 2);
            QCOMPARE(scores[0].rightCount, 2);
            QCOMPARE(m_admin->Record().AnswersOf(m_zhang).size(), 3);
            return;
        }
        // A retry while the server is still away changes nothing and says nothing.
        schoolCourier->SendKept();
        // The outbox still holds exactly the one paper, and no information dialog was raised by
        // the failed retry.
        QCOMPARE(outbox.Count(), 1);
        QVERIFY(env.dialogs.infos.isEmpty());

        // In the next-hand-in row, the retry timer is stopped so that only the new hand-in can
        // carry the kept paper. The other row restarts the timer at 20 ms so the retry comes
        // quickly.
        QVERIFY(m_server.Resume());
        if (byNextHandIn) {
            schoolCourier->retryTimer()->stop();
            button(frmTesting, "btnSubmit")->click();  // 重新考试
            answerAndHandIn(env);
            QVERIFY(!frmTesting->isKeptForServer());
            QVERIFY(!resultMessage().contains(kPaperKeptMessage));
        } else {
            schoolCourier->retryTimer()->start(20);
        }
        // Either way the outbox empties, and a single information dialog reports that 1 kept score
        // was uploaded.
        QTRY_COMPARE(outbox.Count(), 0);
        QTRY_VERIFY(env.dialogs.infos.contains(QStringLiteral("学校服务器已恢复连接，本机保存的 1 份考试成绩已上传。")));
        // Sending again stores nothing twice.
        schoolCourier->SendKept();
        // The wait gives the extra SendKept time to do whatever it would. With the next hand-in
        // there are 2 scores and 6 answers (kept plus new); with the retry there are 1 and 3;
        // every score is 2.
        QTest::qWait(100);
        const QVector<StoredScore> scores = serverScores();
        QCOMPARE(scores.size(), byNextHandIn ? 2 : 1);
        for (const StoredScore &s : scores)
            QCOMPARE(s.score, 2);
        QCOMPARE(m_admin->Record().AnswersOf(m_zhang).size(), byNextHandIn ? 6 : 3);
        QCOMPARE(env.dialogs.infos.count(QStringLiteral("学校服务器已恢复连接，本机保存的 1 份考试成绩已上传。")), 1);
        QCOMPARE(localScores(env), 0);
        QCOMPARE(env.dialogs.errors, QStringList());
    }

    // Revoking INSERT on the server's score table from the examinee role makes the server refuse
    // the paper. The error dialog must carry SQLSTATE 42501, PostgreSQL's insufficient-privilege
    // code. The refused paper is both kept in the outbox and marked unsaved.
    void aPaperTheServerRefusesShowsItsReasonAndStaysKept()
    {
        TestEnv env({12, 100});
        CreateForms();
        frmMain->LoadDefaultUser();
        Config.AutoNext = false;
        logInZhang();
        QCOMPARE(m_server.Psql({QStringLiteral("-c"), QStringLiteral("REVOKE INSERT ON trainer.tb_score FROM trainer_examinee")}), 0);
        answerAndHandIn(env);
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY2(env.dialogs.errors[0].contains(QStringLiteral("42501")), qPrintable(env.dialogs.errors[0]));
        QVERIFY(frmTesting->hasUnsavedScore());
        QVERIFY(resultMessage().startsWith(QStringLiteral("很遗憾，本次考试得2分")));
        QCOMPARE(Outbox(env.dataFile()).Count(), 1);
        QCOMPARE(localScores(env), 0);

        // Allowed again, "保存成绩" stores it once and empties the outbox.
        QCOMPARE(m_server.Psql({QStringLiteral("-c"), QStringLiteral("GRANT INSERT ON trainer.tb_score TO trainer_examinee")}), 0);
        // Once the grant is restored, the save button stores the paper exactly once, reports
        // success, and empties the outbox. The local table stays empty.
        button(frmTesting, "btnSaveScore")->click();
        QVERIFY(!frmTesting->hasUnsavedScore());
        QCOMPARE(env.dialogs.infos.value(0), QStringLiteral("成绩已保存。"));
        QCOMPARE(Outbox(env.dataFile()).Count(), 0);
        QCOMPARE(serverScores().size(), 1);
        QCOMPARE(localScores(env), 0);
    }

    // ---- Practice while the server is away ------------------------------------------

    void practiceGoesOnWhileTheServerIsAway()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), 1));
        QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), false));
        CreateForms();
        frmMain->show();
        // Waits until the freshly shown main window has loaded a user, since cleanup emptied
        // CurrentUserID.
        QTRY_VERIFY(!CurrentUserID.isEmpty());
        Config.AutoNext = false;
        logInZhang();
        // Reads the correct answer of the question on screen from the current table, so every
        // AnswerTest call below answers right. didFlag reads that question's IsDid flag the same
        // way.
        auto shownAnswer = [&] {
            return env.value(QStringLiteral("select Answer from %1 where id = %2").arg(CurrentTableName, frmMain->testId()));
        };
        auto didFlag = [&] {
            return env.value(QStringLiteral("select IsDid from %1 where id = %2").arg(CurrentTableName, frmMain->testId()));
        };
        auto next = [] { FindControl<QPushButton>(frmMain, QStringLiteral("btnNext"))->click(); };
        frmMain->ShowTest();
        frmMain->AnswerTest(shownAnswer());
        // With the server up, the first answer goes straight to the server.
        QCOMPARE(m_admin->Record().AnswersOf(m_zhang).size(), 1);

        // With the server stopped, two more answers keep their local flags and land in the outbox,
        // with no error dialog. The away notice comes once and possibly later, hence the retrying
        // comparison.
        QVERIFY(m_server.Stop());
        next();
        frmMain->AnswerTest(shownAnswer());
        QCOMPARE(didFlag(), QStringLiteral("1"));  // the flags of the answer stay
        next();
        frmMain->AnswerTest(shownAnswer());
        QCOMPARE(didFlag(), QStringLiteral("1"));
        Outbox outbox(env.dataFile());
        QCOMPARE(outbox.AnswerCount(), 2);
        QCOMPARE(env.dialogs.errors, QStringList());
        // Told once, after the answer's own work.
        QTRY_COMPARE(env.dialogs.infos, QStringList{kPracticeAwayMessage});

        // 收藏本题 cannot change anything now: said so, the switch stays off.
        QToolButton *star = FindControl<QToolButton>(frmMain, QStringLiteral("btnFavourite"));
        // Favouriting cannot reach the server, so the click leaves the button unchecked and shows
        // the favourite-away notice once.
        QVERIFY(!star->isChecked());
        star->click();
        QVERIFY(!star->isChecked());
        QTRY_COMPARE(env.dialogs.infos.count(kFavouriteAwayMessage), 1);
        QCOMPARE(env.dialogs.errors, QStringList());

        // Back: the retry finds the server and the kept answers land once;
        // answers go straight to the server again.
        QVERIFY(schoolCourier->serverAway());
        QVERIFY(m_server.Resume());
        schoolCourier->retryTimer()->start(20);
        QTRY_COMPARE(outbox.AnswerCount(), 0);
        QTRY_VERIFY(!schoolCourier->serverAway());
        schoolCourier->SendKept();
        QVector<AnswerEntry> answers = m_admin->Record().AnswersOf(m_zhang);
        QCOMPARE(answers.size(), 3);
        for (const AnswerEntry &a : answers)
            QVERIFY(a.right && a.source == AnswerSource::Practice);
        // The timer is stopped so the next answer is checked as stored directly: the server count
        // goes to 4 and the outbox stays empty.
        schoolCourier->retryTimer()->stop();
        next();
        frmMain->AnswerTest(shownAnswer());
        QCOMPARE(m_admin->Record().AnswersOf(m_zhang).size(), 4);
        QCOMPARE(outbox.AnswerCount(), 0);
        // A new outage is told again.
        QVERIFY(m_server.Stop());
        // A second outage brings the practice notice again, for 2 in total, so the notice is given
        // once per outage and not once per run.
        next();
        frmMain->AnswerTest(shownAnswer());
        QTRY_COMPARE(env.dialogs.infos.count(kPracticeAwayMessage), 2);
        QCOMPARE(env.dialogs.errors, QStringList());
    }

    void smartReviewSaysTheServerIsAwayWithoutAnError()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), 1));
        QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), false));
        CreateForms();
        frmMain->show();
        QTRY_VERIFY(!CurrentUserID.isEmpty());
        logInZhang();
        // Opens navigation group 1 and finds the tree item whose text starts with the review
        // label. The result is null if the open frame is not a study frame.
        auto reviewEntry = [] {
            frmMain->navBar()->openItem(1);
            auto *frame = qobject_cast<TframStudy *>(frmMain->navBar()->openFrame());
            return frame ? frame->tree()->findItems(QStringLiteral("智能复习"), Qt::MatchStartsWith).value(0) : nullptr;
        };
        QTreeWidgetItem *entry = reviewEntry();
        QVERIFY(entry);
        QCOMPARE(entry->text(0), QStringLiteral("智能复习（0题到期）"));

        QVERIFY(m_server.Stop());
        // Switching to group 2 first makes reviewEntry reopen group 1, so the tree is rebuilt with
        // the server now stopped.
        frmMain->navBar()->openItem(2);  // another group, then back: the tree shows again
        entry = reviewEntry();
        QCOMPARE(entry->text(0), QStringLiteral("智能复习（服务器未连接）"));
        QVERIFY(schoolCourier->serverAway());
        // Running the review entry while away gives one information message and no error.
        qobject_cast<TframStudy *>(frmMain->navBar()->openFrame())->RunEntry(QStringLiteral("智能复习"));
        QCOMPARE(env.dialogs.infos, QStringList{kReviewAwayMessage});
        QCOMPARE(env.dialogs.errors, QStringList());
        // The report says so in place of its figures.
        ShowReportWindow(1);
        // The report window is found as a child of the main window. Its pass label shows the
        // unreachable-server text in place of figures.
        auto *report = frmMain->findChild<TfrmReport *>();
        QVERIFY(report && report->isVisible());
        QVERIFY(FindControl<QLabel>(report, QStringLiteral("lblPass"))->text().startsWith(QStringLiteral("无法连接学校服务器")));
        QCOMPARE(env.dialogs.errors, QStringList());
        report->close();

        // Back: the retry finds the server, and the count is read again.
        QVERIFY(m_server.Resume());
        // A 20 ms retry finds the server again. The timer is then stopped, and reopening the group
        // reads the due count anew.
        schoolCourier->retryTimer()->start(20);
        QTRY_VERIFY(!schoolCourier->serverAway());
        schoolCourier->retryTimer()->stop();
        frmMain->navBar()->openItem(2);
        QCOMPARE(reviewEntry()->text(0), QStringLiteral("智能复习（0题到期）"));
        QCOMPARE(env.dialogs.errors, QStringList());
    }

    // ---- The administrator's copy of this computer's data ----------------------------

    void onlyTheAdministratorCopiesThisComputersData()
    {
        TestEnv env;
        // This computer's database gets one user with id 3 and two scores. None of these exist on
        // the server yet.
        env.exec(QStringLiteral("INSERT INTO tb_user (id, RealName, IDNumber, PWD, Status, LoginTime) VALUES (3, '王五', '330', 'x', 1, '')"));
        env.exec(QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) VALUES "
                                "(3, 1, 91, 91, 9, '91.00%', '2024-04-01 09:00:00'), (3, 6, 80, 40, 10, '80.00%', '2024-04-02 09:00:00')"));
        CreateForms();
        TframSchoolServer *schoolPage = frmSetting->schoolPage();
        auto *migrate = page<QPushButton>("btnSchoolMigrate");
        // Gives the number of that examinee's scores on the server, or -1 while no examinee of
        // that name exists there.
        auto onServer = [&] {
            for (const Examinee &e : m_admin->Examinees().Examinees())
                if (e.realName == QStringLiteral("王五")) {
                    ScoreQuery q;
                    q.examineeId = e.id;
                    return int(m_admin->Examinees().Scores(q).size());
                }
            return -1;
        };

        // Nobody, or an examinee, logged in to the server: not available.
        frmSetting->show();
        QVERIFY(!migrate->isEnabled());
        // With an examinee's session, the button is still disabled. Hiding and showing the window
        // makes the page re-check the session.
        logInZhang();
        frmSetting->hide();
        frmSetting->show();
        QVERIFY(!migrate->isEnabled());
        // Calling the slot directly gets past the disabled button. The handler itself refuses with
        // the administrator-only notice and asks for no confirmation.
        schoolPage->btnMigrateClick();
        QCOMPARE(env.dialogs.infos, QStringList{kAdministratorOnlyMessage});
        QVERIFY(env.dialogs.confirms.isEmpty());
        QCOMPARE(onServer(), -1);

        // The administrator: asked first; "no" copies nothing.
        SetCurrentSchoolSession(login(QStringLiteral("管理员"), QStringLiteral("admin-pw")));
        // With the administrator's session, hiding and showing again enables the button.
        frmSetting->hide();
        frmSetting->show();
        QVERIFY(migrate->isEnabled());
        QCOMPARE(migrate->accessibleName(), QStringLiteral("迁移本机数据到服务器"));
        // Dialog records are cleared, and the next confirmation is answered "no".
        env.dialogs.clear();
        env.dialogs.confirmAnswers.enqueue(false);
        migrate->click();
        // The one confirmation names the server's id. Refusing it copies nothing and reports
        // nothing.
        QCOMPARE(env.dialogs.confirms.size(), 1);
        QVERIFY(env.dialogs.confirms[0].contains(m_server.Settings().ServerId()));
        QVERIFY(env.dialogs.infos.isEmpty());
        QCOMPARE(onServer(), -1);

        // Answering yes creates 1 examinee and copies 2 scores, with no error.
        env.dialogs.confirmAnswers.enqueue(true);
        migrate->click();
        QCOMPARE(env.dialogs.errors, QStringList());
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY2(env.dialogs.infos[0].startsWith(QStringLiteral("迁移完成：新建考生 1 名")), qPrintable(env.dialogs.infos[0]));
        QVERIFY(env.dialogs.infos[0].contains(QStringLiteral("成绩：复制 2 条")));
        QCOMPARE(onServer(), 2);
        // Again: nothing twice, and the report says so.
        env.dialogs.confirmAnswers.enqueue(true);
        // A third run creates no duplicates: the report counts 2 scores already on the server, and
        // the server count stays at 2.
        migrate->click();
        QVERIFY2(env.dialogs.infos.value(1).contains(QStringLiteral("服务器上已有 2 条")), qPrintable(env.dialogs.infos.value(1)));
        QCOMPARE(onServer(), 2);
    }
};

// Creates the application object and runs every private slot in order. The moc include is needed
// because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestSchoolWindows)
#include "tst_ui_school.moc"
