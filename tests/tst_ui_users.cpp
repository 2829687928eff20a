/*
 * Drives the examinee and score windows through their widgets and slots, and checks the results in
 * the SQLite data file of a TestEnv and in the dialog messages the env records. Each test builds a
 * fresh TestEnv, seeds rows with addUser and addScore or ScoreFixture, calls CreateForms, logs in
 * through the real login dialog and then acts. cleanup destroys the forms after every test, so no
 * window state leaks into the next one. The helpers find controls by object name, read grid
 * columns through the model, and join the score labels into one total|pass|fail|rate string.
 * CurrentUserID, CurrentRealName and the form globals are the state shared between the helpers and
 * the forms.
 */
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "users/CheckHeader.h"
#include "users/PasswordHash.h"
#include "users/UserStore.h"
#include "users/uframScore.h"
#include "users/uframUser.h"
#include "users/ufrmLogin.h"
#include "users/ufrmScoreManage.h"
#include "users/ufrmUserEdit.h"
#include "users/ufrmUserManage.h"
#include "bank/WindowFit.h"
#include "tests/support/ExportReaders.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Looks a control up by object name under window through FindControl, passing the name as a
// Latin-1 string.
template <typename T>
T *control(QWidget *window, const char *name)
{
    return FindControl<T>(window, QLatin1String(name));
}
// Text of the named label, used to read prompts such as lblMsg and the score counts.
QString label(QWidget *window, const char *name)
{
    return control<QLabel>(window, name)->text();
}

// Info message shown when a non-administrator runs an administrator-only action; tests compare
// env.dialogs.infos against it.
const QString kAdminOnly = QStringLiteral("只有【管理员】帐号才能使用此功能！");

// Inserts an examinee with an empty ID number and the hashed password, then returns the new id as
// text by reading max(id) back. Status is a QVariant so a test can store something other than 1 or
// 0; examineeListAndEditing stores 2 and QString().
QString addUser(TestEnv &env, const QString &name, const QString &password, const QVariant &status = 1,
                const QString &loginTime = QString())
{
    Database::Exec(env.dataFile(),
                   QStringLiteral("insert into tb_user(RealName, IDNumber, PWD, Status, LoginTime) values(?, '', ?, ?, ?)"),
                   {name, HashPassword(password), status, loginTime});
    return env.value(QStringLiteral("select max(id) from tb_user"));
}

// Stores one exam whose right and wrong counts split 100 by the score. A score of 95 gives
// RightCount 95, WrongCount 5 and RightPercent 95.00%, the values the export test expects for 乙's
// car-2 exam.
void addScore(TestEnv &env, const QString &userId, int car, int score, const QString &createTime)
{
    Database::Exec(env.dataFile(),
                   QStringLiteral("insert into tb_score(UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                  "values(?, ?, ?, ?, ?, ?, ?)"),
                   {userId.toLongLong(), car, score, score, 100 - score, QStringLiteral("%1.00%").arg(score), createTime});
}

// Logs in as a user would: shows the dialog, types the name into the editable box and the
// password, then clicks login. The outcome is read afterwards from CurrentUserID and lblMsg.
void login(const QString &name, const QString &password)
{
    ShowLoginWindow();
    control<QComboBox>(frmLogin, "cbbRealName")->setEditText(name);
    control<QLineEdit>(frmLogin, "edtPWD")->setText(password);
    control<QPushButton>(frmLogin, "btnLogin")->click();
}

// The administrator must come out as user 1; every test that needs rights logs in this way after
// CreateForms.
void loginAsAdministrator()
{
    login(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
    QCOMPARE(CurrentUserID, QStringLiteral("1"));
}

// Clicks a node of the navigation frame of a bar item.
void clickNode(int tag, const QString &node)
{
    // Opening the bar item first makes openFrame return that item's frame, whose tree holds the
    // node to click.
    frmMain->navBar()->openItem(tag);
    QWidget *frame = frmMain->navBar()->openFrame();
    auto *tree = frame->findChild<QTreeWidget *>(QStringLiteral("tvFunction"));
    const QList<QTreeWidgetItem *> items = tree->findItems(node, Qt::MatchExactly);
    // Exactly one node must carry the text, so the click is never ambiguous.
    QCOMPARE(items.size(), 1);
    // setCurrentItem emits no click, so the frame's handler is called directly below, after the
    // node has been made current.
    tree->setCurrentItem(items.first());
    // The bar items clicked in these tests open either a TframUser or a TframScore frame.
    if (auto *user = qobject_cast<TframUser *>(frame))
        user->tvFunctionClick();
    else
        qobject_cast<TframScore *>(frame)->tvFunctionClick();
}

// The row of the examinee list that shows the name.
int userRow(const QString &name)
{
    // Names are in column 1. The first matching row wins, so with namesakes only the earlier row
    // is found; -1 means the name is not listed.
    QTableWidget *grid = frmUserManage->grid();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == name)
            return r;
    return -1;
}

// Reads through the model, so it serves both the QTableWidget of the examinee list and the score
// grid. Each cell is taken as a string.
QStringList column(const QAbstractItemView *grid, int c)
{
    const QAbstractItemModel *model = grid->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, c).data().toString();
    return texts;
}

// Joins the four score labels in the same form as the summary column in statisticsFilters; for
// ScoreFixture with no filter it reads 7|4|3|57.14%.
QString summary()
{
    return QStringList{label(frmScoreManage, "lblTotal"), label(frmScoreManage, "lblPass"), label(frmScoreManage, "lblFail"),
                       label(frmScoreManage, "lblPassPercent")}
        .join(QLatin1Char('|'));
}

// Examinees 甲 (three exams, one passed), 乙 (two), a second 甲, and one
// exam of the placeholder.
struct ScoreFixture
{
    // jia and yi are the first 甲 and 乙, and namesake is the second 甲; each holds the id text
    // returned by addUser.
    QString jia, yi, namesake;
    explicit ScoreFixture(TestEnv &env)
    {
        // 甲 logged in later than 乙, so 甲 comes first among them in the recent-name lists; the
        // namesake has no login time.
        jia = addUser(env, QStringLiteral("甲"), QStringLiteral("pw-jia"), 1, QStringLiteral("2024-03-20 10:00:00"));
        yi = addUser(env, QStringLiteral("乙"), QStringLiteral("pw-yi"), 1, QStringLiteral("2024-03-19 10:00:00"));
        namesake = addUser(env, QStringLiteral("甲"), QStringLiteral("pw-other"));
        // Scores of 90 and up pass: 90, 95, 100 and 95 pass, while 89, 70 and 60 fail, giving 4
        // passes in 7. The 23:59:59 and 00:00:00 times sit on day edges for the date filter, and
        // 90 against 89 sits on the pass edge.
        addScore(env, jia, 1, 90, QStringLiteral("2024-03-10 23:59:59"));
        addScore(env, jia, 6, 89, QStringLiteral("2024-03-11 00:00:00"));
        addScore(env, jia, 1, 70, QStringLiteral("2024-03-05 09:00:00"));
        addScore(env, yi, 1, 60, QStringLiteral("2024-03-09 00:00:00"));
        addScore(env, yi, 2, 95, QStringLiteral("2024-03-12 08:00:00"));
        addScore(env, namesake, 1, 100, QStringLiteral("2024-03-08 10:00:00"));
        // User 2 is the placeholder account: CurrentUserID reads 2 before any login in
        // loginChecksNameAndPassword.
        addScore(env, QStringLiteral("2"), 7, 95, QStringLiteral("2024-03-01 12:00:00"));
    }
};

}  // namespace

// Each private slot is a test, and each row of a _data slot runs the test of the same name once.
class TestUsers : public QObject
{
    Q_OBJECT
private slots:
    // Destroying the forms after every row keeps one test's dialog text, ticked rows or login from
    // reaching the next; each test calls CreateForms itself.
    void cleanup() { DestroyForms(); }

    // ---- Login ----------------------------------------------------------

    void tabLeavesTheListsForTheNextControl_data()
    {
        // scores chooses whether the score grid or the examinee grid is checked.
        QTest::addColumn<bool>("scores");
        QTest::newRow("examinee list") << false;
        QTest::newRow("score list") << true;
    }
    // Tab could move between cells of a grid. Here it must leave the grid for the next control,
    // and Backtab must bring focus straight back.
    void tabLeavesTheListsForTheNextControl()
    {
        QFETCH(bool, scores);
        TestEnv env;
        addUser(env, QStringLiteral("甲"), QStringLiteral("pw"), 1);
        CreateForms();
        loginAsAdministrator();
        QAbstractItemView *grid = nullptr;
        if (scores) {
            ShowScoreWindow();
            grid = frmScoreManage->grid();
        } else {
            ShowWindow(frmUserManage);
            grid = frmUserManage->grid();
        }
        // The grid's window must be active before focus and key events reach it; QTRY_COMPARE then
        // waits for focus to settle on the grid.
        QWidget *window = grid->window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        grid->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        // Backtab goes to whichever control took focus and must land on the grid again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        window->close();
    }

    void loginChecksNameAndPassword_data()
    {
        // An empty message means the row expects a successful login.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: logged in
        // Blanks around the name and the password are trimmed before checking. A blank-only name
        // asks for a name instead of reporting a mismatch. The placeholder account cannot log in,
        // even with an empty password.
        QTest::newRow("name with blanks around it") << "  管理员  " << "admin-secret" << "";
        QTest::newRow("password with blanks around it") << "管理员" << " admin-secret " << "";
        QTest::newRow("wrong password") << "管理员" << "admin" << "提示：考生姓名或密码不正确！";
        QTest::newRow("unknown name") << "nobody" << "admin-secret" << "提示：考生姓名或密码不正确！";
        QTest::newRow("empty name") << "   " << "admin-secret" << "提示：请输入考生姓名！";
        QTest::newRow("nobody logs in as the placeholder") << "未登录" << "" << "提示：考生姓名或密码不正确！";
    }
    void loginChecksNameAndPassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestEnv env;
        CreateForms();
        // LoadDefaultUser sets the placeholder session. On failure CurrentUserID therefore stays 2
        // and the user button keeps the placeholder name.
        frmMain->LoadDefaultUser();
        login(name, password);
        auto *userButton = frmMain->findChild<QToolButton *>(QStringLiteral("btnUser"));
        // The administrator's LoginTime is written only on success; the failure branch expects it
        // still empty.
        const QString loginTime = env.value(QStringLiteral("select LoginTime from tb_user where id = 1"));
        if (message.isEmpty()) {
            QCOMPARE(CurrentUserID, QStringLiteral("1"));
            QCOMPARE(CurrentRealName, QStringLiteral("管理员"));
            QCOMPARE(userButton->text(), QStringLiteral("管理员"));
            // The login time is stored as yyyy-MM-dd HH:mm:ss and must be under a minute old.
            QVERIFY2(QDateTime::fromString(loginTime, QStringLiteral("yyyy-MM-dd HH:mm:ss")).secsTo(QDateTime::currentDateTime()) < 60,
                     qPrintable(loginTime));
            QVERIFY(!frmLogin->isVisible());
            // Closing emptied the dialog.
            QCOMPARE(label(frmLogin, "lblMsg"), QStringLiteral("提示："));
            QCOMPARE(control<QLineEdit>(frmLogin, "edtPWD")->text(), QString());
        } else {
            QCOMPARE(label(frmLogin, "lblMsg"), message);
            QCOMPARE(CurrentUserID, QStringLiteral("2"));
            QCOMPARE(userButton->text(), QStringLiteral("未登录"));
            QCOMPARE(loginTime, QString());
            QVERIFY(frmLogin->isVisible());
            // A failed login leaves the typed name in the box as it was typed, untrimmed.
            QCOMPARE(control<QComboBox>(frmLogin, "cbbRealName")->currentText(), name);
        }
    }

    void loginTakesTheFirstVerifiedValidRowAndOffersRecentNames()
    {
        TestEnv env;
        // Three examinees share the name 丙: the first two have password same and the third has
        // other.
        addUser(env, QStringLiteral("甲"), QStringLiteral("p1"), 1, QStringLiteral("2024-01-01 10:00:00"));
        const QString inactive = addUser(env, QStringLiteral("乙"), QStringLiteral("p2"), 0, QStringLiteral("2024-05-01 10:00:00"));
        const QString quoted = addUser(env, QStringLiteral("O'Brien"), QStringLiteral("it's"), 1, QStringLiteral("2024-03-01 10:00:00"));
        const QString first = addUser(env, QStringLiteral("丙"), QStringLiteral("same"));
        addUser(env, QStringLiteral("丙"), QStringLiteral("same"));
        const QString third = addUser(env, QStringLiteral("丙"), QStringLiteral("other"));
        CreateForms();

        ShowLoginWindow();
        auto *names = control<QComboBox>(frmLogin, "cbbRealName");
        QStringList items;
        for (int i = 0; i < names->count(); ++i)
            items << names->itemText(i);
        // Offered names are valid accounts ordered by last login, newest first. The name with an
        // apostrophe (March) precedes 甲 (January). 乙 logged in latest but is invalid, so it is not
        // offered, and neither is the placeholder.
        QCOMPARE(items.mid(0, 2), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("甲")}));
        QVERIFY(!items.contains(QStringLiteral("乙")));
        QVERIFY(!items.contains(QStringLiteral("未登录")));
        // The newest offered name is preselected.
        QCOMPARE(names->currentText(), QStringLiteral("O'Brien"));

        // A login takes the first row with that name whose password verifies. The password other
        // matches only the third 丙. The password same matches the first two, and the first one
        // wins.
        const QList<QPair<QString, QString>> cases = {
            {QStringLiteral("other"), third}, {QStringLiteral("same"), first}};
        for (const auto &c : cases) {
            login(QStringLiteral("丙"), c.first);
            QCOMPARE(CurrentUserID, c.second);
        }
        // An apostrophe in both the name and the password must not break the lookup.
        login(QStringLiteral("O'Brien"), QStringLiteral("it's"));
        QCOMPARE(CurrentUserID, quoted);
        // An invalid examinee is not offered and cannot log in; only who
        // knows the password learns that the account is invalid.
        login(QStringLiteral("乙"), QStringLiteral("wrong"));
        QCOMPARE(label(frmLogin, "lblMsg"), QStringLiteral("提示：考生姓名或密码不正确！"));
        // With the right password the invalid account gets its own message. The dialog stays open,
        // the session stays with the previous user, and the account's LoginTime is left as it was.
        login(QStringLiteral("乙"), QStringLiteral("p2"));
        QCOMPARE(label(frmLogin, "lblMsg"), QStringLiteral("提示：该考生帐号已失效，不能登录！请与【管理员】联系。"));
        QVERIFY(frmLogin->isVisible());
        QCOMPARE(CurrentUserID, quoted);
        QCOMPARE(env.value(QStringLiteral("select LoginTime from tb_user where id = ") + inactive), QStringLiteral("2024-05-01 10:00:00"));
        // Once the account is valid again, the same password logs in, and CurrentPWD holds the
        // stored hash rather than the typed text.
        env.exec(QStringLiteral("update tb_user set Status = 1 where id = ") + inactive);
        login(QStringLiteral("乙"), QStringLiteral("p2"));
        QCOMPARE(CurrentUserID, inactive);
        QCOMPARE(CurrentPWD, env.value(QStringLiteral("select PWD from tb_user where id = ") + inactive));
    }

    // ---- Frames and rights ------------------------------------------------

    void framesOpenWindowsByRights()
    {
        TestEnv env;
        CreateForms();
        frmMain->LoadDefaultUser();
        // Under the placeholder session, own information opens the login dialog. The two
        // administrator nodes show kAdminOnly and open nothing.
        clickNode(8, QStringLiteral("我的信息"));
        QVERIFY(frmLogin->isVisible());
        frmLogin->close();
        clickNode(8, QStringLiteral("增加考生"));
        clickNode(8, QStringLiteral("考生列表"));
        QCOMPARE(env.dialogs.infos, (QStringList{kAdminOnly, kAdminOnly}));
        QVERIFY(!frmUserEdit->isVisible() && !frmUserManage->isVisible());

        loginAsAdministrator();
        // Own information opens in modify mode with the name filled in and the password box empty.
        clickNode(8, QStringLiteral("我的信息"));
        QCOMPARE(frmUserEdit->windowTitle(), QStringLiteral("我的信息"));
        QCOMPARE(control<QPushButton>(frmUserEdit, "btnOK")->text(), QStringLiteral("修改"));
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtRealName")->text(), QStringLiteral("管理员"));
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtPWD")->text(), QString());  // never the stored password
        clickNode(8, QStringLiteral("增加考生"));
        QCOMPARE(frmUserEdit->windowTitle(), QStringLiteral("增加考生"));
        QCOMPARE(control<QPushButton>(frmUserEdit, "btnOK")->text(), QStringLiteral("增加"));
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtRealName")->text(), QString());
        clickNode(8, QStringLiteral("考生列表"));
        QVERIFY(frmUserManage->isVisible());
        QCOMPARE(frmUserManage->windowTitle(), QStringLiteral("考生列表"));

        // The login and statistics nodes need no administrator, so the info count stays at the two
        // messages from before.
        clickNode(9, QStringLiteral("考生登录"));
        QVERIFY(frmLogin->isVisible());
        clickNode(9, QStringLiteral("成绩统计"));
        QVERIFY(frmScoreManage->isVisible());
        QCOMPARE(env.dialogs.infos.size(), 2);
    }

    void rightsAreCheckedWhenTheActionRuns()
    {
        TestEnv env;
        const QString jia = addUser(env, QStringLiteral("甲"), QStringLiteral("pw-jia"));
        const QString yi = addUser(env, QStringLiteral("乙"), QStringLiteral("pw-yi"));
        CreateForms();
        loginAsAdministrator();
        const QString users = QStringLiteral("select count(*) from tb_user");
        const int before = env.value(users).toInt();

        // Opened by the administrator, saved after an ordinary login.
        frmUserEdit->OpenAdd();
        // The add dialog was opened while the administrator was logged in; the save below runs
        // after switching to 甲.
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral("戊"));
        ShowWindow(frmUserManage);
        frmUserManage->grid()->selectRow(userRow(QStringLiteral("乙")));
        login(QStringLiteral("甲"), QStringLiteral("pw-jia"));
        QCOMPARE(CurrentUserID, jia);
        // Rights are checked at save time, so this OK shows kAdminOnly and adds no row.
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(env.value(users).toInt(), before);

        // Opening 乙's record as 甲 shows it without a message; only the save is refused, and the
        // stored name stays 乙.
        frmUserManage->sg1DblClick();
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtRealName")->text(), QStringLiteral("乙"));
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral("乙乙"));
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(env.value(QStringLiteral("select RealName from tb_user where id = ") + yi), QStringLiteral("乙"));

        // A yes answer is queued, yet no confirmation is asked: the rights check comes first, and
        // the answer stays unused.
        env.dialogs.confirmAnswers.enqueue(true);
        frmUserManage->mniDeleteClick();
        QCOMPARE(env.value(users).toInt(), before);
        QVERIFY(env.dialogs.confirms.isEmpty());

        // When 甲 double-clicks the administrator's row, the message says only the administrator
        // edits that record. The four infos appear in the order the actions ran.
        frmUserManage->grid()->selectRow(userRow(QStringLiteral("管理员")));
        frmUserManage->sg1DblClick();
        QCOMPARE(env.dialogs.infos,
                 (QStringList{kAdminOnly, kAdminOnly, kAdminOnly, QStringLiteral("只允许【管理员】 自己修改自己信息")}));
    }

    // ---- Examinee list and edit dialog ---------------------------------------

    void examineeListAndEditing()
    {
        // The statuses are 1, 0, 2 and QString(); only 1 is listed as valid, and the other three
        // show as invalid.
        TestEnv env;
        addUser(env, QStringLiteral("甲"), QStringLiteral("pw"), 1, QStringLiteral("2024-03-20 10:00:00"));
        const QString yi = addUser(env, QStringLiteral("乙"), QStringLiteral("pw-yi"), 0);
        addUser(env, QStringLiteral("丙"), QStringLiteral("pw"), 2);
        addUser(env, QStringLiteral("丁"), QStringLiteral("pw"), QString());
        CreateForms();
        loginAsAdministrator();
        ShowWindow(frmUserManage);
        QTableWidget *grid = frmUserManage->grid();
        QStringList headers;
        for (int c = 0; c < grid->columnCount(); ++c)
            headers << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"ID", "考生姓名", "身份证号", "考生状态", "最后登录", "密码"}));
        // The password column exists but is hidden, and every cell in it is empty.
        QVERIFY(grid->isColumnHidden(5));
        QCOMPARE(column(grid, 1), (QStringList{"管理员", "甲", "乙", "丙", "丁"}));
        QCOMPARE(column(grid, 3), (QStringList{"有效", "有效", "失效", "失效", "失效"}));
        QCOMPARE(column(grid, 4).at(1), QStringLiteral("2024-03-20 10:00:00"));
        QCOMPARE(column(grid, 5), QStringList(5, QString()));  // no stored password leaves the database

        // Modify: an empty password keeps the stored one.
        const QString pwd = QStringLiteral("select PWD from tb_user where id = ") + yi;
        // The hash stored for 乙 before editing, compared after a save with an empty password box.
        const QString oldHash = env.value(pwd);
        grid->selectRow(userRow(QStringLiteral("乙")));
        frmUserManage->sg1DblClick();
        QCOMPARE(frmUserEdit->windowTitle(), QStringLiteral("修改信息"));
        QVERIFY(control<QRadioButton>(frmUserEdit, "rb0")->isChecked());
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtPWD")->text(), QString());
        control<QLineEdit>(frmUserEdit, "edtIDNumber")->setText(QStringLiteral("110101199001011234"));
        // rb1 is the valid choice; saving stores Status 1 in place of the 0 that rb0 showed.
        control<QRadioButton>(frmUserEdit, "rb1")->click();
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QCOMPARE(env.value(QStringLiteral("select IDNumber||'|'||Status from tb_user where id = ") + yi),
                 QStringLiteral("110101199001011234|1"));
        QCOMPARE(env.value(pwd), oldHash);
        QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生【乙】修改成功！"));
        // The list row is updated in place after the save.
        QCOMPARE(grid->item(userRow(QStringLiteral("乙")), 2)->text(), QStringLiteral("110101199001011234"));
        // A new password is stored hashed.
        control<QLineEdit>(frmUserEdit, "edtPWD")->setText(QStringLiteral("  new-pass "));
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        QVERIFY(env.value(pwd) != oldHash);
        QVERIFY(VerifyPassword(env.value(pwd), QStringLiteral("new-pass")));
        // A name is required, and the placeholder's name is reserved.
        for (const QString &name : {QStringLiteral("  "), QStringLiteral("未登录")}) {
            // A blank name and the placeholder name are both refused with a prompt that lacks the
            // success word, and the stored name stays 乙.
            control<QLineEdit>(frmUserEdit, "edtRealName")->setText(name);
            control<QPushButton>(frmUserEdit, "btnOK")->click();
            QVERIFY(label(frmUserEdit, "lblMsg").startsWith(QStringLiteral("提示：")));
            QVERIFY(!label(frmUserEdit, "lblMsg").contains(QStringLiteral("成功")));
            QCOMPARE(env.value(QStringLiteral("select RealName from tb_user where id = ") + yi), QStringLiteral("乙"));
        }

        // The administrator's account cannot be saved as invalid.
        frmUserEdit->close();
        // For the administrator's record, rb0 disables OK and rb1 enables it again. rb0 is left
        // checked, which the add step below relies on.
        grid->selectRow(userRow(QStringLiteral("管理员")));
        frmUserManage->sg1DblClick();
        auto *ok = control<QPushButton>(frmUserEdit, "btnOK");
        control<QRadioButton>(frmUserEdit, "rb0")->click();
        QVERIFY(!ok->isEnabled());
        control<QRadioButton>(frmUserEdit, "rb1")->click();
        QVERIFY(ok->isEnabled());
        control<QRadioButton>(frmUserEdit, "rb0")->click();

        // Add: empty fields, the radio buttons as left; a second OK changes
        // the new examinee instead of adding another.
        frmUserEdit->close();
        // Add clears the fields but keeps the radio state, so the new examinee is saved with
        // Status 0. OK is enabled because the record is not the administrator's.
        control<QPushButton>(frmUserManage, "btnAddUser")->click();
        QCOMPARE(frmUserEdit->windowTitle(), QStringLiteral("增加考生"));
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtRealName")->text(), QString());
        QVERIFY(control<QRadioButton>(frmUserEdit, "rb0")->isChecked());
        QVERIFY(ok->isEnabled());
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral("戊"));
        control<QLineEdit>(frmUserEdit, "edtPWD")->setText(QStringLiteral("pw-wu"));
        ok->click();
        QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生【戊】增加成功！"));
        // The message is shown whole, without scrolling.
        QCoreApplication::processEvents();
        QCOMPARE(ContentScrollArea(frmUserEdit)->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(ContentScrollArea(frmUserEdit)->verticalScrollBar()->maximum(), 0);
        const QString wu = env.value(QStringLiteral("select id from tb_user where RealName = '戊'"));
        QCOMPARE(env.value(QStringLiteral("select Status from tb_user where id = ") + wu), QStringLiteral("0"));
        QVERIFY(VerifyPassword(env.value(QStringLiteral("select PWD from tb_user where id = ") + wu), QStringLiteral("pw-wu")));
        QVERIFY(userRow(QStringLiteral("戊")) >= 0);
        // After a successful add the dialog holds the new record. The second OK updates 戊, and the
        // count stays at 1.
        ok->click();
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_user where RealName = '戊'")), QStringLiteral("1"));
    }

    void ownInformationFollowsTheCurrentExaminee()
    {
        TestEnv env;
        const QString jia = addUser(env, QStringLiteral("甲"), QStringLiteral("pw-jia"));
        CreateForms();
        login(QStringLiteral("甲"), QStringLiteral("pw-jia"));
        // Another examinee's status left in the dialog does not carry over.
        control<QRadioButton>(frmUserEdit, "rb0")->setChecked(true);
        // Opening own information reloads the status from 甲's row, so rb1 is checked again.
        clickNode(8, QStringLiteral("我的信息"));
        QCOMPARE(control<QLineEdit>(frmUserEdit, "edtRealName")->text(), QStringLiteral("甲"));
        QVERIFY(control<QRadioButton>(frmUserEdit, "rb1")->isChecked());
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(QStringLiteral("甲一"));
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        // A rename of one's own record keeps the status and updates the session name and the user
        // button at once, without any info message.
        QCOMPARE(env.value(QStringLiteral("select RealName||'|'||Status from tb_user where id = ") + jia), QStringLiteral("甲一|1"));
        QCOMPARE(CurrentRealName, QStringLiteral("甲一"));
        QCOMPARE(frmMain->findChild<QToolButton *>(QStringLiteral("btnUser"))->text(), QStringLiteral("甲一"));
        QVERIFY(env.dialogs.infos.isEmpty());
        // The new name logs in with the old password.
        login(QStringLiteral("甲一"), QStringLiteral("pw-jia"));
        QCOMPARE(CurrentUserID, jia);
    }

    void deletingAnExamineeRemovesTheirScores()
    {
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        loginAsAdministrator();
        ShowWindow(frmUserManage);
        QTableWidget *grid = frmUserManage->grid();

        // Deleting the administrator's row is refused before any confirmation. The queued yes is
        // cleared afterwards so it cannot answer the next prompt.
        grid->selectRow(userRow(QStringLiteral("管理员")));
        env.dialogs.confirmAnswers.enqueue(true);
        frmUserManage->mniDeleteClick();
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("【管理员】不允许删除！")});
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_user where id = 1")), QStringLiteral("1"));

        env.dialogs.confirmAnswers.clear();
        grid->selectRow(userRow(QStringLiteral("乙")));
        // Answering no keeps 乙 and both of 乙's exams.
        env.dialogs.confirmAnswers.enqueue(false);
        frmUserManage->mniDeleteClick();
        QCOMPARE(env.dialogs.confirms, QStringList{QStringLiteral("即将删除考生：乙\r\r删除后无法恢复，确定删除吗？")});
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score where UserID = ") + f.yi), QStringLiteral("2"));

        // Answering yes deletes the examinee and each exam with that id. The other five exams
        // stay, and the score window no longer lists 乙.
        env.dialogs.confirmAnswers.enqueue(true);
        frmUserManage->mniDeleteClick();
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_user where id = ") + f.yi), QStringLiteral("0"));
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score where UserID = ") + f.yi), QStringLiteral("0"));
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("5"));
        QCOMPARE(userRow(QStringLiteral("乙")), -1);
        ShowScoreWindow();
        QVERIFY(!column(frmScoreManage->grid(), 2).contains(QStringLiteral("乙")));
        QCOMPARE(label(frmScoreManage, "lblTotal"), QStringLiteral("5"));
    }

    // Names are checked by the store on every way that sets one; the edit
    // dialog shows why a name is refused.
    void examineeNamesFollowTheRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");  // empty: stored
        // The taken message quotes the stored name, so case and full-width variants report alice.
        const QString taken = QStringLiteral("提示：考生姓名“%1”已被使用，请换一个考生姓名！");
        const QString hidden = QStringLiteral("提示：考生姓名不能含有控制字符、文字方向控制字符或零宽字符！");
        QTest::newRow("the administrator's name") << "管理员" << taken.arg(QStringLiteral("管理员"));
        QTest::newRow("with blanks around it") << "  管理员 " << taken.arg(QStringLiteral("管理员"));
        // Matching folds letter case and full-width forms, so Alice and ａｌｉｃｅ both collide with
        // the stored alice.
        QTest::newRow("another letter case") << "Alice" << taken.arg(QStringLiteral("alice"));
        QTest::newRow("full-width forms") << "ａｌｉｃｅ" << taken.arg(QStringLiteral("alice"));
        QTest::newRow("the placeholder") << "未登录" << "提示：“未登录”是系统保留的名称，请换一个考生姓名！";
        // The limit is 32 characters; 33 is refused and 32 is stored.
        QTest::newRow("33 characters") << QString(33, QLatin1Char('x')) << "提示：考生姓名最多 32 个字符！";
        // Control, text-direction and zero-width characters are refused anywhere in the name, not
        // only at its ends.
        QTest::newRow("zero-width space") << QStringLiteral("甲\u200B") << hidden;
        QTest::newRow("zero-width joiner") << QStringLiteral("a\u200Dlice") << hidden;
        QTest::newRow("right-to-left override") << QStringLiteral("\u202E甲乙") << hidden;
        QTest::newRow("tab") << QStringLiteral("甲\t乙") << hidden;
        QTest::newRow("empty") << "   " << "提示：请输入考生姓名！";
        // Keeping one's own name is not a collision.
        QTest::newRow("the own name") << "甲" << "";
        QTest::newRow("a new name") << "甲乙" << "";
        QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << "";
        // Characters, not UTF-16 units: 32 characters outside the basic plane.
        QTest::newRow("32 characters beyond the basic plane") << QString::fromUcs4(std::u32string(32, U'\U00020000').c_str()) << "";
    }
    void examineeNamesFollowTheRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        TestEnv env;
        const QString jia = addUser(env, QStringLiteral("甲"), QStringLiteral("pw-jia"));
        addUser(env, QStringLiteral("alice"), QStringLiteral("pw"));
        CreateForms();
        login(QStringLiteral("甲"), QStringLiteral("pw-jia"));
        clickNode(8, QStringLiteral("我的信息"));
        control<QLineEdit>(frmUserEdit, "edtRealName")->setText(name);
        control<QPushButton>(frmUserEdit, "btnOK")->click();
        const QString stored = env.value(QStringLiteral("select RealName from tb_user where id = ") + jia);
        if (problem.isEmpty()) {
            // The success message and the stored name both use the trimmed name.
            QCOMPARE(label(frmUserEdit, "lblMsg"), QStringLiteral("提示：考生【%1】修改成功！").arg(name.trimmed()));
            QCOMPARE(stored, name.trimmed());
            return;
        }
        QCOMPARE(label(frmUserEdit, "lblMsg"), problem);
        QCOMPARE(stored, QStringLiteral("甲"));
        // A refused name leaves the session name unchanged too.
        QCOMPARE(CurrentRealName, QStringLiteral("甲"));
        // A way round the dialog meets the same rule.
        QVERIFY_THROWS_EXCEPTION(UserNameRefused, UpdateUser(jia, name, QString(), QString(), 1));
        // Both store calls throw UserNameRefused, and the row count stays at the four rows this
        // test started with.
        QVERIFY_THROWS_EXCEPTION(UserNameRefused, AddUser(name, QString(), QStringLiteral("pw"), 1));
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_user")), QStringLiteral("4"));
    }

    // The examinee and score windows fit a small or scaled screen, with
    // every control in reach (scrolled to where the screen is too small).
    void windowsFitTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        // One row per test screen, named after the screen.
        for (const TestScreen &s : TestScreens())
            QTest::newRow(s.name) << QString::fromLatin1(s.name);
    }
    void windowsFitTheScreen()
    {
        QFETCH(QString, screen);
        QScreen *target = FindTestScreen(qPrintable(screen));
        // When the platform offers no test screens, each row is skipped.
        if (!target)
            QSKIP("the platform has no test screens");
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        // Each window opens on the test screen, as it opens on the main window's.
        for (QWidget *w : QList<QWidget *>{frmLogin, frmUserEdit, frmUserManage, frmScoreManage}) {
            w->setScreen(target);
            // Each window is centred in the available area of the target screen before it is first
            // shown.
            w->move(target->availableGeometry().center() - w->rect().center());
        }
        ShowLoginWindow();
        // An empty string from FitProblem means every listed control can be reached in the window.
        QCOMPARE(FitProblem(frmLogin, {control<QWidget>(frmLogin, "cbbRealName"), control<QWidget>(frmLogin, "edtPWD"),
                                       control<QWidget>(frmLogin, "btnLogin"), control<QWidget>(frmLogin, "btnCancel")}),
                 QString());
        loginAsAdministrator();
        ShowWindow(frmUserManage);
        QCOMPARE(FitProblem(frmUserManage, {control<QWidget>(frmUserManage, "btnAddUser"), frmUserManage->grid()}), QString());
        // The add dialog is opened through the list's button slot, the same way a click on it
        // opens it.
        frmUserManage->btnAddUserClick();
        QCOMPARE(FitProblem(frmUserEdit, {control<QWidget>(frmUserEdit, "edtRealName"), control<QWidget>(frmUserEdit, "edtIDNumber"),
                                          control<QWidget>(frmUserEdit, "edtPWD"), control<QWidget>(frmUserEdit, "rb1"),
                                          control<QWidget>(frmUserEdit, "rb0"), control<QWidget>(frmUserEdit, "btnOK")}),
                 QString());
        ShowScoreWindow();
        QList<QWidget *> controls;
        for (const char *name : {"lblTotal", "lblPass", "lblFail", "lblPassPercent", "cbbKm", "cbbRealName", "chkCreateTime",
                                 "edtBeginDate", "edtEndDate", "btnExportHTML", "btnExportWORD", "btnExportCSV"})
            controls << control<QWidget>(frmScoreManage, name);
        controls << frmScoreManage->grid();
        QCOMPARE(FitProblem(frmScoreManage, controls), QString());
    }

    // ---- Score statistics ----------------------------------------------------

    void statisticsFilters_data()
    {
        // An invalid begin date leaves the date filter off.
        QTest::addColumn<QDate>("begin");  // invalid: no date filter
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("subject");  // index in the subject box
        QTest::addColumn<QString>("name");
        // Expected values in the same total|pass|fail|rate form that summary builds.
        QTest::addColumn<QString>("summary");  // total|pass|fail|rate
        QTest::addColumn<QStringList>("times");
        QTest::newRow("everything, newest first")
            << QDate() << QDate() << 0 << "全部考生" << "7|4|3|57.14%"
            << QStringList{"2024-03-12 08:00:00", "2024-03-11 00:00:00", "2024-03-10 23:59:59", "2024-03-09 00:00:00",
                           "2024-03-08 10:00:00", "2024-03-05 09:00:00", "2024-03-01 12:00:00"};
        // The end date includes its whole day up to 23:59:59, while the next day's 00:00:00 falls
        // outside. From 3-09 to 3-10 only 3-10 23:59:59 and 3-09 00:00:00 remain, one pass in two.
        QTest::newRow("a day ends at 23:59:59") << QDate(2024, 3, 9) << QDate(2024, 3, 10) << 0 << "全部考生" << "2|1|1|50.00%"
                                                << QStringList{"2024-03-10 23:59:59", "2024-03-09 00:00:00"};
        // A begin date after the end date matches nothing, and the rate shows 0.00%.
        QTest::newRow("begin after end") << QDate(2024, 3, 12) << QDate(2024, 3, 9) << 0 << "全部考生" << "0|0|0|0.00%"
                                         << QStringList{};
        // Subject index 1 keeps the car-1 exams: 90, 70, 60 and 100, two passes in four.
        QTest::newRow("subject") << QDate() << QDate() << 1 << "全部考生" << "4|2|2|50.00%"
                                 << QStringList{"2024-03-10 23:59:59", "2024-03-09 00:00:00", "2024-03-08 10:00:00",
                                                "2024-03-05 09:00:00"};
        // For the administrator a name matches every examinee with that name. The namesake's 100
        // joins 甲's 90 and 70, giving 3|2|1|66.67%.
        QTest::newRow("name and subject") << QDate() << QDate() << 1 << "甲" << "3|2|1|66.67%"
                                          << QStringList{"2024-03-10 23:59:59", "2024-03-08 10:00:00", "2024-03-05 09:00:00"};
        QTest::newRow("one pass in three") << QDate(2024, 3, 9) << QDate(2024, 3, 12) << 0 << "乙" << "2|1|1|50.00%"
                                           << QStringList{"2024-03-12 08:00:00", "2024-03-09 00:00:00"};
        // The placeholder's exam is listed under the placeholder's name.
        QTest::newRow("placeholder's exams") << QDate() << QDate() << 0 << "未登录" << "1|1|0|100.00%"
                                             << QStringList{"2024-03-01 12:00:00"};
        // Between 3-10 and 3-11, 甲's 90 passes and 89 fails.
        QTest::newRow("90 passes, 89 fails") << QDate(2024, 3, 10) << QDate(2024, 3, 11) << 0 << "甲" << "2|1|1|50.00%"
                                             << QStringList{"2024-03-11 00:00:00", "2024-03-10 23:59:59"};
    }
    void statisticsFilters()
    {
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(int, subject);
        QFETCH(QString, name);
        QFETCH(QString, summary);
        QFETCH(QStringList, times);
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        loginAsAdministrator();
        ShowScoreWindow();
        auto *names = control<QComboBox>(frmScoreManage, "cbbRealName");
        QVERIFY(names->isEnabled());
        QCOMPARE(names->itemText(0), QStringLiteral("全部考生"));
        // Latest login first: the administrator just now, then 甲.
        QCOMPARE(names->itemText(1), QStringLiteral("管理员"));
        QCOMPARE(names->itemText(2), QStringLiteral("甲"));
        auto *subjects = control<QComboBox>(frmScoreManage, "cbbKm");
        // Eight entries; index 1 is the subject that keeps the car-1 exams in the rows above.
        QCOMPARE(subjects->count(), 8);
        QCOMPARE(subjects->itemText(1), QStringLiteral("【小车类科目一 C1/C2/C3/C4】"));

        if (begin.isValid()) {
            // Ticking the box enables the date edits; the dates are set only for rows with a valid
            // begin date.
            control<QCheckBox>(frmScoreManage, "chkCreateTime")->click();
            QVERIFY(control<QDateEdit>(frmScoreManage, "edtBeginDate")->isEnabled());
            control<QDateEdit>(frmScoreManage, "edtBeginDate")->setDate(begin);
            control<QDateEdit>(frmScoreManage, "edtEndDate")->setDate(end);
        }
        subjects->setCurrentIndex(subject);
        // Setting the edit text alone refilters the list; no button is pressed before the labels
        // are read.
        names->setEditText(name);
        // ::summary selects the helper, because the local QString summary hides it.
        QCOMPARE(::summary(), summary);
        // Column 8 of the score grid holds the exam time, listed newest first.
        QCOMPARE(column(frmScoreManage->grid(), 8), times);
    }

    void ordinaryExamineeSeesOnlyTheOwnExams()
    {
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        ShowScoreWindow();  // the window stays open across the logins
        login(QStringLiteral("甲"), QStringLiteral("pw-jia"));
        auto *names = control<QComboBox>(frmScoreManage, "cbbRealName");
        // An ordinary examinee cannot pick a name; the box shows their own name and is disabled.
        QVERIFY(!names->isEnabled());
        QCOMPARE(names->currentText(), QStringLiteral("甲"));
        // The namesake's exam is not this examinee's.
        QCOMPARE(summary(), QStringLiteral("3|1|2|33.33%"));
        // Typing another name changes nothing. The list keeps to the logged-in examinee, and
        // column 2 shows 甲 three times.
        names->setEditText(QStringLiteral("乙"));
        QCOMPARE(summary(), QStringLiteral("3|1|2|33.33%"));
        QCOMPARE(column(frmScoreManage->grid(), 2), QStringList(3, QStringLiteral("甲")));

        loginAsAdministrator();
        // An administrator login re-enables the box, resets it to all examinees and lists all 7
        // exams.
        QVERIFY(names->isEnabled());
        QCOMPARE(names->currentText(), QStringLiteral("全部考生"));
        QCOMPARE(label(frmScoreManage, "lblTotal"), QStringLiteral("7"));
    }

    void tickBoxesAndDeletionByTheAdministratorOnly()
    {
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        loginAsAdministrator();
        ShowScoreWindow();
        // Returns the rows whose box is ticked, scanning up to listedCount.
        auto ticked = [] {
            QList<int> rows;
            for (int r = 0; r < frmScoreManage->listedCount(); ++r)
                if (frmScoreManage->isRowTicked(r))
                    rows << r;
            return rows;
        };
        const QList<int> all = {0, 1, 2, 3, 4, 5, 6};
        CheckHeader *header = frmScoreManage->header();
        // Section 0 of the header holds the tick-all box. Clicking its centre ticks every row and
        // checks the header.
        const QRect box = QRect(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(header->isChecked());
        QCOMPARE(ticked(), all);
        // Invert flips each row, and the header is checked only while every row is ticked.
        frmScoreManage->mniSelectInvertClick();
        QCOMPARE(ticked(), QList<int>{});
        QVERIFY(!header->isChecked());
        frmScoreManage->setRowTicked(0, true);
        frmScoreManage->setRowTicked(2, true);
        frmScoreManage->mniSelectInvertClick();
        QCOMPARE(ticked(), (QList<int>{1, 3, 4, 5, 6}));
        QVERIFY(!header->isChecked());
        frmScoreManage->mniSelectAllClick();
        QCOMPARE(ticked(), all);
        QVERIFY(header->isChecked());

        // Deletion needs the administrator when it runs.
        login(QStringLiteral("甲"), QStringLiteral("pw-jia"));
        frmScoreManage->sg1CheckBoxChange(true);
        env.dialogs.confirmAnswers.enqueue(true);
        // The delete is refused before asking, so no confirmation appears and nothing is deleted.
        frmScoreManage->mniDeleteClick();
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("只有【管理员】才能删除成绩！")});
        QVERIFY(env.dialogs.confirms.isEmpty());
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("7"));

        // The unused yes is cleared so it cannot answer the next prompt.
        env.dialogs.confirmAnswers.clear();
        loginAsAdministrator();
        frmScoreManage->setRowTicked(0, true);  // 2024-03-12 08:00:00
        frmScoreManage->setRowTicked(3, true);  // 2024-03-09 00:00:00
        env.dialogs.confirmAnswers.enqueue(false);
        frmScoreManage->mniDeleteClick();
        // Answering no keeps all 7 exams.
        QCOMPARE(env.dialogs.confirms, QStringList{QStringLiteral("删除后无法恢复，是否继续删除？")});
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("7"));
        // The ticked rows go in one transaction: one that cannot be deleted
        // (after the other was) keeps both.
        env.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tb_score WHEN old.CreateTime = '2024-03-12 08:00:00' "
                                "BEGIN SELECT RAISE(FAIL, 'disk I/O error'); END"));
        // The trigger fails only the deletion of the 3-12 exam, so the batch fails partway
        // through.
        env.dialogs.confirmAnswers.enqueue(true);
        frmScoreManage->mniDeleteClick();
        // One error is shown, the count stays at 7, the summary is unchanged, and both rows stay
        // ticked for another try.
        QCOMPARE(env.dialogs.errors.size(), 1);
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("7"));
        QCOMPARE(summary(), QStringLiteral("7|4|3|57.14%"));
        QCOMPARE(ticked(), (QList<int>{0, 3}));
        env.exec(QStringLiteral("DROP TRIGGER keep"));
        // Deleted rows leave the list, which is not read again: an exam
        // stored meanwhile shows at the next load.
        addScore(env, f.yi, 1, 99, QStringLiteral("2024-03-20 08:00:00"));
        // With the trigger gone, the same two rows are deleted: 乙's 95 pass and 60 fail. That
        // leaves 5 listed exams with 3 passes and 2 fails, 60.00%, while the database also holds
        // the new 3-20 exam.
        env.dialogs.confirmAnswers.enqueue(true);
        frmScoreManage->mniDeleteClick();
        QCOMPARE(env.value(QStringLiteral("select group_concat(CreateTime, ',') from (select CreateTime from tb_score order by 1)")),
                 QStringLiteral("2024-03-01 12:00:00,2024-03-05 09:00:00,2024-03-08 10:00:00,2024-03-10 23:59:59,"
                                "2024-03-11 00:00:00,2024-03-20 08:00:00"));
        QCOMPARE(summary(), QStringLiteral("5|3|2|60.00%"));
        QCOMPARE(column(frmScoreManage->grid(), 8),
                 (QStringList{"2024-03-11 00:00:00", "2024-03-10 23:59:59", "2024-03-08 10:00:00", "2024-03-05 09:00:00",
                              "2024-03-01 12:00:00"}));
        // Deleted rows take their ticks with them, and the header is unchecked.
        QCOMPARE(ticked(), QList<int>{});
        QVERIFY(!frmScoreManage->header()->isChecked());
        // A reload picks up the 99 pass: 6 exams, 4 passes, 66.67%.
        frmScoreManage->LoadScores();
        QCOMPARE(summary(), QStringLiteral("6|4|2|66.67%"));
    }

    void exportsWriteTheListedRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("format");
        // The name as typed in the save dialog; written is the file that must result.
        QTest::addColumn<QString>("chosen");   // file name given in the save dialog
        QTest::addColumn<QString>("written");
        QTest::newRow("html") << "btnExportHTML" << "html" << "s.html" << "s.html";
        QTest::newRow("word") << "btnExportWORD" << "docx" << "s.docx" << "s.docx";
        // The CSV export adds .csv when the chosen name has no extension.
        QTest::newRow("csv, extension added") << "btnExportCSV" << "csv" << "s" << "s.csv";
    }
    void exportsWriteTheListedRows()
    {
        QFETCH(QString, button);
        QFETCH(QString, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        TestEnv env;
        ScoreFixture f(env);
        CreateForms();
        loginAsAdministrator();
        ShowScoreWindow();
        control<QComboBox>(frmScoreManage, "cbbRealName")->setEditText(QStringLiteral("乙"));
        QTemporaryDir dir;
        auto *exportButton = control<QPushButton>(frmScoreManage, qPrintable(button));
        exportButton->click();  // cancelled: nothing written
        QVERIFY(env.dialogs.infos.isEmpty());
        // The queued path is what the next save dialog returns.
        env.dialogs.fileAnswers.enqueue(dir.filePath(chosen));
        exportButton->click();
        const QString path = dir.filePath(written);
        // The info message names the path actually written, including any added extension.
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("成绩已导出到：\r\r") + path});

        QString error;
        // Parses the file for its format into rows of cells; an empty result carries the reason in
        // error.
        const QVector<QStringList> rows = ReadExportedTable(format, path, &error);
        QVERIFY2(!rows.isEmpty(), qPrintable(error));
        // A header row plus 乙's two exams, newest first, as filtered by name.
        const QVector<QStringList> expected = {
            {"考生姓名", "考试科目", "考试分数", "回答正确数", "回答错误数", "正确率", "考试时间"},
            {"乙", "【客车类科目一 A1/A3/B1】", "95", "95", "5", "95.00%", "2024-03-12 08:00:00"},
            {"乙", "【小车类科目一 C1/C2/C3/C4】", "60", "60", "40", "60.00%", "2024-03-09 00:00:00"},
        };
        QCOMPARE(rows, expected);
    }
};

// The moc include below supplies the Q_OBJECT code for TestUsers, which is declared in this source
// file.
TEST_SCREENS_MAIN(TestUsers)
#include "tst_ui_users.moc"
