// The windows of the examinees and their scores with [School] pointed at a
// server of the test's own: logging in through the login dialog, adding an
// examinee through the examinee list, the rights the server gives, the
// papers and practice answers kept in the outbox, and the faults of the
// login.
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SchoolSettings.h"
#include "bank/WindowFit.h"
#include "users/EmbeddedExamineeStore.h"
#include "users/Outbox.h"
#include "users/SchoolSession.h"
#include "users/ufrmLogin.h"
#include "users/ufrmScoreManage.h"
#include "users/ufrmUserEdit.h"
#include "users/ufrmUserManage.h"
#include "tests/support/Controls.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestScreens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-pass-4b2d");
const QString kZhangPassword = QStringLiteral("Zh@ng-pass-0c7e");
const QString kWrongLogin = QStringLiteral("提示：考生姓名或密码不正确！");
const QString kInvalidAccount = QStringLiteral("提示：该考生帐号已失效，不能登录！请与【管理员】联系。");
const QString kServerAway = QStringLiteral("提示：无法连接学校服务器，请检查网络或与【管理员】联系。可以继续以【未登录】练习。");

template <typename T>
T *control(QWidget *window, const char *name)
{
    return FindControl<T>(window, QLatin1String(name));
}

QString label(QWidget *window, const char *name)
{
    return control<QLabel>(window, name)->text();
}

void login(const QString &name, const QString &password)
{
    ShowLoginWindow();
    control<QComboBox>(frmLogin, "cbbRealName")->setEditText(name);
    control<QLineEdit>(frmLogin, "edtPWD")->setText(password);
    control<QPushButton>(frmLogin, "btnLogin")->click();
}

QStringList column(const QAbstractItemView *grid, int c)
{
    const QAbstractItemModel *model = grid->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, c).data().toString();
    return texts;
}

HandedInPaper paper(qint64 examinee, int score, const QDateTime &when)
{
    HandedInPaper p;
    p.paperKey = QUuid::createUuid();
    p.examineeId = examinee;
    p.car = 1;
    p.score = {score, score, 100 - score, QStringLiteral("%1.00%").arg(score)};
    p.handedInAt = when;
    return p;
}

qint64 idOf(ExamineeStore &store, const QString &name)
{
    for (const Examinee &e : store.Examinees())
        if (e.realName == name)
            return e.id;
    return 0;
}

}  // namespace

class TestUiSchoolLogin : public QObject
{
    Q_OBJECT

    PgTestServer m_server;

    // The administrator's own session, as another computer of the room.
    std::unique_ptr<SchoolSession> administrator()
    {
        return SchoolSession::Login(m_server.Settings(), QStringLiteral("管理员"), kAdminPassword);
    }

private slots:
    void initTestCase()
    {
        if (PgTestServer::BinDir().isEmpty())
            QSKIP(kNoPostgresMessage);
        QString error;
        QVERIFY2(m_server.Start(&error), qPrintable(error));
    }

    // A clean school whose administrator is not examinee 1 of the server,
    // and whose first examinee is: ids on the server are not this
    // computer's, where the administrator is 1.
    void init()
    {
        m_server.Reset();
        QCOMPARE(m_server.Psql({QStringLiteral("-c"), QStringLiteral("ALTER TABLE trainer.tb_user ALTER COLUMN id RESTART WITH 41")}), 0);
        m_server.CreateAdministrator(QStringLiteral("管理员"), kAdminPassword);
        QCOMPARE(m_server.Psql({QStringLiteral("-c"), QStringLiteral("ALTER TABLE trainer.tb_user ALTER COLUMN id RESTART WITH 1")}), 0);
    }

    void cleanup()
    {
        DestroyForms();
        SetCurrentSchoolSession(nullptr);
        if (!m_server.Running())
            m_server.Resume();
    }

    void theAdministratorAddsAnExamineeWhoSeesOnlyTheirOwnScores()
    {
        TestEnv env;
        QVERIFY(WriteSchoolSettings(m_server.Settings()));
        CreateForms();
        frmMain->LoadDefaultUser();

        login(QStringLiteral("管理员"), kAdminPassword);
        QVERIFY2(!frmLogin->isVisible(), qPrintable(label(frmLogin, "lblMsg")));
        QVERIFY(CurrentSchoolSession());
        QCOMPARE(CurrentUserID, QStringLiteral("41"));
        QCOMPARE(CurrentRealName, QStringLiteral("管理员"));
        QVERIFY(IsAdministrator());
        QCOMPARE(frmMain->findChild<QToolButton *>(QStringLiteral("btnUser"))->text(), QStringLiteral("管理员"));

        // The examinee list is the server's; 增加考生 makes a server account.
        ShowWindow(frmUserManage);
        QCOMPARE(column(frmUserManage->grid(), 1), QStringList{QStringLiteral("管理员")});
        control<QPushButton>(frmUserManage, "btnAddUser")->click();
        QCOMPARE(frmUserEdit->windowTitle(), QStringLiteral("增加考生"));
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral("张三"));
        control<QLineEdit>(frmUserEdit, "edtPWD")->setText(kZhangPassword);
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生【张三】增加成功！"));
        QCOMPARE(column(frmUserManage->grid(), 1), (QStringList{QStringLiteral("张三"), QStringLiteral("管理员")}));
        // The server's names are the server's to check: one taken there is
        // refused in the dialog with its reason.
        control<QPushButton>(frmUserManage, "btnAddUser")->click();
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral(" 张三"));
        control<QLineEdit>(frmUserEdit, "edtPWD")->setText(QStringLiteral("other"));
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生“张三”已经存在。"));
        QCOMPARE(frmUserManage->grid()->rowCount(), 2);
        frmUserEdit->close();
        QVERIFY(env.dialogs.errors.isEmpty());
        QVERIFY(env.dialogs.infos.isEmpty());

        // Scores of two examinees on the server, and one paper of each kept
        // on this computer while the server was away.
        auto admin = administrator();
        ExamineeStore &server = admin->Examinees();
        const qint64 zhang = idOf(server, QStringLiteral("张三"));
        QCOMPARE(zhang, qint64(1));
        const qint64 li = server.AddExaminee({QStringLiteral("李四"), QString(), QStringLiteral("Li-pass-1"), true});
        const QDateTime t0(QDate(2024, 5, 1), QTime(9, 0));
        QVERIFY(server.StorePaper(paper(zhang, 95, t0)));
        QVERIFY(server.StorePaper(paper(li, 70, t0.addSecs(60))));
        QVERIFY(server.StorePaper(paper(li, 88, t0.addSecs(120))));
        Outbox outbox;
        outbox.Keep(paper(zhang, 91, t0.addDays(1)), m_server.Settings().ServerId());
        outbox.Keep(paper(li, 60, t0.addDays(1)), m_server.Settings().ServerId());
        outbox.KeepAnswer({zhang, QStringLiteral("k1c1-0001"), t0.addDays(1), QStringLiteral("B"), false, AnswerSource::Practice},
                          m_server.Settings().ServerId());

        // 张三 logs in: id 1 on the server, and still no administrator. The
        // login sends his kept paper, not 李四's.
        ShowScoreWindow();
        QCOMPARE(label(frmScoreManage, "lblTotal"), QStringLiteral("3"));
        login(QStringLiteral("张三"), kZhangPassword);
        QVERIFY2(!frmLogin->isVisible(), qPrintable(label(frmLogin, "lblMsg")));
        QCOMPARE(CurrentSchoolSession()->Me().realName, QStringLiteral("张三"));
        QCOMPARE(CurrentUserID, QStringLiteral("1"));
        QVERIFY(!IsAdministrator());
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("保存在本机的 1 份考试成绩已发送到学校服务器。")});
        QCOMPARE(outbox.Count(), 1);
        // His practice answer kept meanwhile went with it.
        QCOMPARE(outbox.AnswerCount(), 0);
        QCOMPARE(admin->Record().AnswersOf(zhang).size(), 1);

        // The open score window follows: his own two exams only, whatever
        // the name box says.
        QVERIFY(!control<QComboBox>(frmScoreManage, "cbbRealName")->isEnabled());
        QCOMPARE(label(frmScoreManage, "lblTotal"), QStringLiteral("2"));
        QCOMPARE(column(frmScoreManage->grid(), 2), QStringList(2, QStringLiteral("张三")));
        QCOMPARE(column(frmScoreManage->grid(), 4), (QStringList{QStringLiteral("91"), QStringLiteral("95")}));

        // His own password changes on the server.
        frmUserEdit->OpenOwnInformation();
        control<QLineEdit>(frmUserEdit, "edtPWD")->setText(QStringLiteral("new-pass-3"));
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生【张三】修改成功！"));
        frmUserEdit->close();
        QVERIFY(SchoolSession::Login(m_server.Settings(), QStringLiteral("张三"), QStringLiteral("new-pass-3")));

        // The administrator's login sends everybody's papers.
        env.dialogs.infos.clear();
        login(QStringLiteral("管理员"), kAdminPassword);
        QVERIFY(IsAdministrator());
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("保存在本机的 1 份考试成绩已发送到学校服务器。")});
        QCOMPARE(outbox.Count(), 0);
        QCOMPARE(label(frmScoreManage, "lblTotal"), QStringLiteral("5"));
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    void loginFaultsLeaveTheProgramToItsOwnExaminees_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverStopped");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "张三" << "wrong" << false << kWrongLogin;
        QTest::newRow("unknown name") << "王五" << kZhangPassword << false << kWrongLogin;
        QTest::newRow("invalid account") << "李四" << "Li-pass-1" << false << kInvalidAccount;
        QTest::newRow("server stopped") << "张三" << kZhangPassword << true << kServerAway;
    }
    void loginFaultsLeaveTheProgramToItsOwnExaminees()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, serverStopped);
        QFETCH(QString, message);
        TestEnv env;
        {
            auto admin = administrator();
            admin->Examinees().AddExaminee({QStringLiteral("张三"), QString(), kZhangPassword, true});
            admin->Examinees().AddExaminee({QStringLiteral("李四"), QString(), QStringLiteral("Li-pass-1"), false});
        }
        QVERIFY(WriteSchoolSettings(m_server.Settings()));
        CreateForms();
        frmMain->LoadDefaultUser();
        if (serverStopped) {
            QString error;
            QVERIFY2(m_server.Stop(&error), qPrintable(error));
        }

        login(name, password);
        QCOMPARE(label(frmLogin, "lblMsg"), message);
        QVERIFY(frmLogin->isVisible());
        // The message is shown whole, without scrolling.
        QCoreApplication::processEvents();
        const QScrollArea *area = ContentScrollArea(frmLogin);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(!CurrentSchoolSession());
        QCOMPARE(CurrentRealName, QStringLiteral("未登录"));
        QVERIFY(!IsAdministrator());
        QVERIFY(env.dialogs.errors.isEmpty());

        // Practice goes on: the examinee data is this computer's again.
        frmLogin->close();
        QCOMPARE(idOf(Examinees(), QStringLiteral("管理员")), 1);
        ShowScoreWindow();
        QVERIFY(env.dialogs.errors.isEmpty());
    }
};

TEST_SCREENS_MAIN(TestUiSchoolLogin)
#include "tst_ui_school_login.moc"
