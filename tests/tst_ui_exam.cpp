/*
 * Drives the exam screens through Qt Test, acting as a user would with button clicks, key presses
 * and direct timer ticks. Each slot builds a TestEnv database, creates the forms, and starts an
 * exam through the notice window or the ExamDriver helpers. It then checks the answer-card cell
 * text, the question rows' flag columns and the tb_score and tb_answer tables. The helpers in the
 * anonymous namespace find controls by object name, turn an answer into key presses, and sample
 * pixels to check card colours, pictures and the medal. cleanup() destroys the forms after every
 * test and data row, so each test starts again from CreateForms.
 */
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "app/PictureBox.h"
#include "app/ufrmMain.h"
#include "exam/ufrmNotice.h"
#include "exam/ufrmScore.h"
#include "exam/ufrmSubmit.h"
#include "exam/ufrmTesting.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"
#include "settings/ufrmSetting.h"
#include "users/ufrmLogin.h"
#include "tests/support/Controls.h"
#include "tests/support/ExamDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestScreens.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

using namespace ExamDriver;

// Looks up a child control by object name and type; the QLatin1String conversion lets callers pass
// plain string literals such as "btnStart".
template <typename T>
T *control(QWidget *window, const char *name)
{
    return FindControl<T>(window, QLatin1String(name));
}
// The named control must be a QLabel, because the result of control<QLabel> is dereferenced
// without a check.
QString text(QWidget *window, const char *name)
{
    return control<QLabel>(window, name)->text();
}

// What a screen reader reads as the name of a control.
QString spoken(QWidget *widget)
{
    // queryAccessibleInterface can return null, so an empty string is returned in that case
    // instead of dereferencing it.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

// Makes the exam view of a group yield exactly the rows of a query over
// its main view, in that order.
void setPaper(TestEnv &env, int car, const QString &where)
{
    // Drops the group's exam view and recreates it over the main view with the where text pasted
    // in verbatim. The text may therefore end in ORDER BY, and "0" gives an empty paper. The tests
    // call this before CreateForms, so the exam reads the replaced view.
    const CarEntry *entry = FindCar(car);
    env.exec(QStringLiteral("DROP VIEW %1").arg(entry->examView));
    env.exec(QStringLiteral("CREATE VIEW %1 AS SELECT id, TableName FROM %2 WHERE %3")
                 .arg(entry->examView, entry->mainView, where));
}

int scoreRows(TestEnv &env)
{
    // Counts every tb_score row, which lets the tests prove that a hand-in stored exactly once or
    // not at all.
    return env.value(QStringLiteral("select count(*) from tb_score")).toInt();
}

QString storedScore(TestEnv &env)
{
    // Joins the columns with '|' so one QCOMPARE checks them all. The order,
    // Score|RightCount|WrongCount|RightPercent|UserID|Car, matches the "stored" column of
    // handInScoresAndStoresOnce_data.
    return env.value(QStringLiteral(
        "select Score||'|'||RightCount||'|'||WrongCount||'|'||RightPercent||'|'||UserID||'|'||Car from tb_score"));
}

// The keys that answer question n with the given answer.
QList<Qt::Key> keysFor(TestEnv &env, int n, const QString &given)
{
    // A true/false question takes one key: A when the answer is "对", B for anything else.
    if (QuestionKind(column(env, n, "SpecialID")) == 3)
        return {given == QStringLiteral("对") ? Qt::Key_A : Qt::Key_B};
    QList<Qt::Key> keys;
    // Each letter maps by its offset from Key_A, so "AC" becomes Key_A, Key_C.
    for (const QChar letter : given)
        keys << Qt::Key(Qt::Key_A + (letter.unicode() - 'A'));
    // A multiple-choice selection commits only on O ("选好了"), so "AC" on kind 2 becomes A, C, O.
    if (QuestionKind(column(env, n, "SpecialID")) == 2)
        keys << Qt::Key_O;
    return keys;
}

// The first question of a kind (1 single, 2 multiple, 3 true/false) on the paper.
int firstOfKind(TestEnv &env, int kind, int from = 1)
{
    // Scans the current paper from question `from` up to testCount and returns 0 when no question
    // of that kind is found. frmTesting must already hold a paper.
    for (int n = from; n <= frmTesting->testCount(); ++n)
        if (QuestionKind(column(env, n, "SpecialID")) == kind)
            return n;
    return 0;
}

QString state(int n)
{
    // The state field of the card cell: "-1" for an open question, "0" for a wrong answer, and "1"
    // or "2" for a right one depending on the group, as the tests below expect.
    return ParseCardCell(frmTesting->cellText(n)).state;
}

// The colour painted in the answer card at question n.
QColor cardColour(int n)
{
    auto *grid = control<QTableWidget>(frmTesting, "sgShow");
    // The card is ten columns wide, so question n sits at row (n-1)/10, column (n-1)%10; for
    // example, n=23 is row 2, column 2.
    const QRect cell = grid->visualRect(grid->model()->index((n - 1) / 10, (n - 1) % 10));
    // Samples two pixels inside the cell's top-left corner so the colour comes from the cell's
    // fill.
    return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(2, 2));
}

void tick(int times)
{
    // Calls the timer slot directly instead of waiting. Each call counts one second: one tick
    // takes 45:00 to 44:59.
    for (int i = 0; i < times; ++i)
        frmTesting->tmTimeoutTimer();
}

void login(const QString &name, const QString &password)
{
    // Shows the login window first so its fields exist and are visible, then fills them and clicks
    // the login button.
    ShowLoginWindow();
    control<QComboBox>(frmLogin, "cbbRealName")->setEditText(name);
    control<QLineEdit>(frmLogin, "edtPWD")->setText(password);
    button(frmLogin, "btnLogin")->click();
}

void handIn()
{
    // "交卷" on the exam window only opens frmSubmit; its own btnSubmit confirms the hand-in.
    button(frmTesting, "btnSubmit")->click();
    button(frmSubmit, "btnSubmit")->click();
}

// Pixels of the medal's gold in the result window's picture.
int goldPixels()
{
    const QImage image = control<QLabel>(frmScore, "imgBG")->pixmap().toImage();
    int gold = 0;
    // Steps two pixels in each direction, so the count covers about a quarter of the gold area;
    // the tests compare it with 200.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Gold here means strong red, medium green and little blue. The bool adds 0 or 1 to
            // the count.
            gold += c.red() > 220 && c.green() > 170 && c.green() < 235 && c.blue() < 110;
        }
    return gold;
}

// The colour in the middle of the exam picture now shown.
QColor pictureCentre()
{
    // Samples the middle pixel of the pixmap the picture box holds at this moment.
    const QImage image = control<PictureBox>(frmTesting, "imgTest")->CurrentPixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(const QColor &a, const QColor &b)
{
    // Allows each channel to differ by less than 40. For example, (10,5,190) still counts as near
    // (0,0,204).
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// The key goes where the keyboard focus is, as a user's key press does.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Unlike QTest::keyClick(frmTesting, ...) elsewhere, this sends the key to whatever has the
    // focus. A failing QVERIFY2 here returns only from press.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the keyboard focus");
    QTest::keyClick(focus, key, modifiers);
}

}  // namespace

// Qt Test runs the private slots in order; each foo_data slot supplies the rows that foo fetches
// with QFETCH.
class TestExam : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, including tests that return early, so the
    // next CreateForms starts from nothing.
    void cleanup() { DestroyForms(); }

    // ---- Notice and paper ----------------------------------------------------

    void noticeLoadsAFreshPaper_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        // Both counts are multiples of ten: 100 questions fill ten card rows, 50 fill five.
        QTest::newRow("group 1: 100 questions in ten rows") << 1 << 100 << "【小车类科目一 C1/C2/C3/C4】";
        QTest::newRow("group 6: 50 questions in five rows") << 6 << 50 << "【安全文明驾驶常识 科目四】";
    }
    void noticeLoadsAFreshPaper()
    {
        QFETCH(int, car);
        QFETCH(int, count);
        QFETCH(QString, title);
        TestEnv env({12, 100});
        CreateForms();
        frmMain->LoadDefaultUser();
        // The room and desk are set before the notice is shown, because the notice and the exam
        // window both show them.
        Config.ExamRoom = QStringLiteral("第二考场");
        Config.ExamNO = QStringLiteral("第 07 考台");
        SelectCar(car);
        ShowExamNotice();
        QVERIFY(frmNotice->isVisible());
        QCOMPARE(frmNotice->windowTitle(), QStringLiteral("驾驶理论考试系统") + title);
        QCOMPARE(text(frmNotice, "lblSubject"), QStringLiteral("考试科目：") + title);
        QCOMPARE(text(frmNotice, "lblTitle"), QStringLiteral("第二考场第 07 考台"));
        // With no login, the default user shows as "未登录" and the ID number stays empty.
        QCOMPARE(text(frmNotice, "lblRealName"), QStringLiteral("考生姓名：未登录"));
        QCOMPARE(text(frmNotice, "lblIDNumber"), QStringLiteral("身份证号："));

        button(frmNotice, "btnStart")->click();
        QVERIFY(frmTesting->isVisible());
        QCOMPARE(frmTesting->windowTitle(), QStringLiteral("驾驶理论考试系统") + title);
        QCOMPARE(frmTesting->testCount(), count);
        auto *shown = control<QTableWidget>(frmTesting, "sgShow");
        // rowCount is count/10 because both data rows use counts that divide by ten.
        QCOMPARE(shown->rowCount(), count / 10);
        QCOMPARE(shown->columnCount(), 10);
        // A fresh cell is: the number, an id in braces, an empty [] answer, state 【-1】 and the
        // table in 《》. Group 6 draws from tb_km4 tables and group 1 from tb_km1.
        const QRegularExpression fresh(QStringLiteral("^(\\d+)\\{\\d+\\}\\[\\]【-1】《tb_km%1_chapter\\d》$").arg(car == 6 ? 4 : 1));
        QSet<QString> questions;
        for (int n = 1; n <= count; ++n) {
            QCOMPARE(shown->item((n - 1) / 10, (n - 1) % 10)->text(), QString::number(n));
            const QRegularExpressionMatch m = fresh.match(frmTesting->cellText(n));
            QVERIFY2(m.hasMatch() && m.captured(1).toInt() == n, qPrintable(frmTesting->cellText(n)));
            const CardCell c = ParseCardCell(frmTesting->cellText(n));
            // Table plus id identifies a question; a set as large as count proves the paper holds
            // no duplicates.
            questions.insert(c.table + c.id);
        }
        QCOMPARE(questions.size(), count);
        QVERIFY(text(frmTesting, "lblQuestion").startsWith(QStringLiteral("1. ")));
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QVERIFY(frmTesting->timeoutTimer()->isActive());
        QCOMPARE(control<QGroupBox>(frmTesting, "grpExamRoom")->title(), QStringLiteral("第二考场"));
        QCOMPARE(text(frmTesting, "lblExamNO"), QStringLiteral("第 07 考台"));
        QCOMPARE(text(frmTesting, "lblRealName"), QStringLiteral("未登录"));
        // The static font setter reaches the open exam window, so the question label is checked
        // right after.
        TfrmSetting::ApplyQuestionFontSize(30);
        QCOMPARE(control<QLabel>(frmTesting, "lblQuestion")->font().pointSize(), 30);

        // "确 定" again while the exam runs does not throw the paper away:
        // the exam asks as "交卷" does, and going on keeps every answer.
        Config.AutoNext = false;
        // Five ticks take the clock to 44:55, so the check after "继续考试" shows that the timer kept
        // its time rather than restarting.
        tick(5);
        answer(env, 1, true);
        const QString answered = frmTesting->cellText(1);
        // Pressing the notice's start button while the exam runs must bring up frmSubmit, not a
        // new paper.
        button(frmNotice, "btnStart")->click();
        QVERIFY(frmSubmit->isVisible());
        button(frmSubmit, "btnGOON")->click();
        QCOMPARE(frmTesting->cellText(1), answered);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("44:55"));
        QCOMPARE(scoreRows(env), 0);
        // After the hand-in the next "确 定" starts a fresh paper.
        handIn();
        QCOMPARE(scoreRows(env), 1);
        button(frmNotice, "btnStart")->click();
        QCOMPARE(frmTesting->testCount(), count);
        QCOMPARE(state(1), QStringLiteral("-1"));
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QCOMPARE(button(frmTesting, "btnSubmit")->text(), QStringLiteral("交卷"));
        QVERIFY(!control<QLabel>(frmTesting, "lblScore")->isVisibleTo(frmTesting));
        QCOMPARE(scoreRows(env), 1);
    }

    void noticeAndExamKeepTheirGroup()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        // Group 6 is chosen when the notice opens; the SelectCar(1) and CurrentTableName change
        // below stand for a practice in another group.
        SelectCar(6);
        ShowExamNotice();
        // Another group's practice starts while the notice is open.
        SelectCar(1);
        CurrentTableName = QStringLiteral("tb_km1_chapter3");
        button(frmNotice, "btnStart")->click();
        QCOMPARE(frmTesting->windowTitle(), QStringLiteral("驾驶理论考试系统【安全文明驾驶常识 科目四】"));
        QCOMPARE(frmTesting->testCount(), 50);
        QVERIFY(ParseCardCell(frmTesting->cellText(1)).table.startsWith(QLatin1String("tb_km4_")));
        // The exam scores, shows and stores as its own group, and leaves the
        // main window's question alone.
        answer(env, 1, true);
        // State "2" is group 6's right mark, and CurrentTableName keeps the practice's table.
        QCOMPARE(state(1), QStringLiteral("2"));
        QCOMPARE(CurrentTableName, QStringLiteral("tb_km1_chapter3"));
        handIn();
        // One right answer in group 6 stores Score 2 under Car 6.
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||Car from tb_score")), QStringLiteral("2|6"));
    }

    void placeholderIsAskedToLogInFirst_data()
    {
        QTest::addColumn<bool>("logInFirst");
        QTest::newRow("logs in first") << true;
        QTest::newRow("goes on as 未登录") << false;
    }
    void placeholderIsAskedToLogInFirst()
    {
        QFETCH(bool, logInFirst);
        TestEnv env({12, 100});
        CreateForms();
        frmMain->LoadDefaultUser();
        SelectCar(1);
        ShowExamNotice();
        // Queues the answer to the next confirmation: true chooses to log in first, false goes on
        // as "未登录".
        env.dialogs.confirmAnswers.enqueue(logInFirst);
        button(frmNotice, "btnStart")->click();
        QCOMPARE(env.dialogs.confirms,
                 QStringList{QStringLiteral("您还没有登录，本次考试的成绩将记在“未登录”名下。\r\r是否先登录？")});
        QCOMPARE(frmTesting->isVisible(), !logInFirst);
        QCOMPARE(frmLogin->isVisible(), logInFirst);
        if (!logInFirst)
            return;
        // After logging in, the notice shows the new name, and the next start asks nothing more
        // (the confirmation count stays at 1).
        login(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
        QCOMPARE(text(frmNotice, "lblRealName"), QStringLiteral("考生姓名：管理员"));
        button(frmNotice, "btnStart")->click();
        QCOMPARE(env.dialogs.confirms.size(), 1);
        QVERIFY(frmTesting->isVisible());
        QCOMPARE(text(frmTesting, "lblRealName"), QStringLiteral("管理员"));
    }

    void secondStartDuringALoadIsIgnored()
    {
        TestEnv env({12, 100});
        CreateForms();
        // The load lets events through; a press arriving then, for another
        // group, must neither interleave nor replace the running load.
        QTimer::singleShot(0, frmNotice, [] {
            QVERIFY(frmTesting->isLoading());
            SelectCar(6);
            ShowExamNotice();
            button(frmNotice, "btnStart")->click();
        });
        startExam(1);
        QVERIFY(!frmTesting->isLoading());
        QCOMPARE(frmTesting->testCount(), 100);
        QCOMPARE(frmTesting->windowTitle(), QStringLiteral("驾驶理论考试系统【小车类科目一 C1/C2/C3/C4】"));
        for (int n = 1; n <= 100; ++n) {
            const CardCell c = ParseCardCell(frmTesting->cellText(n));
            QCOMPARE(c.number, n);
            QVERIFY2(c.table.startsWith(QLatin1String("tb_km1_")), qPrintable(c.table));
        }
    }

    void paperNotAMultipleOfTen()
    {
        TestEnv env({12, 100});
        // 23 questions give three card rows; row 2 holds questions 21-23 in columns 0-2, and
        // columns 3-9 stay empty in both grids.
        setPaper(env, 1, QStringLiteral("TableName = 'tb_km1_chapter1' AND id <= 23 ORDER BY id"));
        CreateForms();
        Config.AutoNext = false;
        startExam(1);
        QCOMPARE(frmTesting->testCount(), 23);
        auto *shown = control<QTableWidget>(frmTesting, "sgShow");
        auto *hidden = control<QTableWidget>(frmTesting, "sgHide");
        QCOMPARE(shown->rowCount(), 3);
        for (int c = 3; c < 10; ++c) {
            QVERIFY(!shown->item(2, c) || shown->item(2, c)->text().isEmpty());
            QVERIFY(!hidden->item(2, c) || hidden->item(2, c)->text().isEmpty());
        }
        // Right on the last question wraps round to question 1.
        selectQuestion(23);
        QTest::keyClick(frmTesting, Qt::Key_Right);
        QCOMPARE(frmTesting->currentIndex(), 1);
        // 20 right, 1 wrong and 2 unanswered give WrongCount 3 and RightPercent 20/23 = 86.96%,
        // with Score 20 at one point per question in group 1.
        for (int n = 1; n <= 20; ++n)
            answer(env, n, true);
        answer(env, 21, false);
        handIn();
        // Empty cells count for nothing; the two unanswered count as wrong.
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||RightCount||'|'||WrongCount||'|'||RightPercent from tb_score")),
                 QStringLiteral("20|20|3|86.96%"));
    }

    // ---- Answering -------------------------------------------------------------

    void answeringRecordsFlagsAndLocksButtons_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("expectedState");
        // The expected state shows the group's points: a right answer marks "1" in group 1 and "2"
        // in group 6, and a wrong one marks "0".
        QTest::newRow("single choice right, group 1") << 1 << 1 << true << "1";
        QTest::newRow("single choice wrong, group 1") << 1 << 1 << false << "0";
        QTest::newRow("true/false right, group 1") << 1 << 3 << true << "1";
        QTest::newRow("single choice right, group 6 scores 2") << 6 << 1 << true << "2";
        QTest::newRow("true/false wrong, group 6") << 6 << 3 << false << "0";
        QTest::newRow("multiple choice wrong, group 6") << 6 << 2 << false << "0";
    }
    void answeringRecordsFlagsAndLocksButtons()
    {
        QFETCH(int, car);
        QFETCH(int, kind);
        QFETCH(bool, right);
        QFETCH(QString, expectedState);
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        startExam(car);
        const int n = firstOfKind(env, kind);
        QVERIFY(n > 0);
        selectQuestion(n);
        QVERIFY(text(frmTesting, "lblQuestion").startsWith(QString::number(n) + QStringLiteral(". ")));
        // True/false questions show no option lines.
        QCOMPARE(text(frmTesting, "lblQuestion").contains(QStringLiteral("\nA. ")), kind != 3);
        QVERIFY(control<QLabel>(frmTesting, "lblMsg")->isVisibleTo(frmTesting));
        QVERIFY(!control<QLabel>(frmTesting, "lblAnswer")->isVisibleTo(frmTesting));

        answer(env, n, right);
        QCOMPARE(frmTesting->currentIndex(), n);
        QCOMPARE(state(n), expectedState);
        // The answer also updates the question's own row: isDid, isWrong and WrongTimes follow
        // right or wrong.
        QCOMPARE(column(env, n, "isDid"), right ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(column(env, n, "isWrong"), right ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(column(env, n, "WrongTimes"), right ? QStringLiteral("0") : QStringLiteral("1"));
        // The card paints a right answer green (0,128,0) and a wrong one red (255,0,0).
        QCOMPARE(cardColour(n), right ? QColor(0, 128, 0) : QColor(255, 0, 0));
        // Answered: the answer input is locked and the correct answer shows.
        for (const char *name : {"btnA", "btnB", "btnC", "btnD", "btnRight", "btnWrong", "btnSelectedOK"})
            QVERIFY2(!button(frmTesting, name)->isEnabled(), name);
        QVERIFY(!control<QLabel>(frmTesting, "lblMsg")->isVisibleTo(frmTesting));
        QVERIFY(control<QLabel>(frmTesting, "lblAnswer")->isVisibleTo(frmTesting));
        QCOMPARE(text(frmTesting, "lblAnswer"), column(env, n, "Answer"));
        // The lock belongs to the question: an open one takes answers, and
        // the answered one stays locked when shown again.
        const int other = n + 1;
        selectQuestion(other);
        QCOMPARE(state(other), QStringLiteral("-1"));
        // Picks btnRight or btnA according to the kind of the next question, since only that input
        // is shown for it.
        QVERIFY(button(frmTesting, QuestionKind(column(env, other, "SpecialID")) == 3 ? "btnRight" : "btnA")->isEnabled());
        selectQuestion(n);
        QVERIFY(!button(frmTesting, kind == 3 ? "btnRight" : "btnA")->isEnabled());
        QVERIFY(control<QLabel>(frmTesting, "lblAnswer")->isVisibleTo(frmTesting));
    }

    // A wrong answer shows the correct one; keying it in afterwards must not
    // turn the wrong answer into a right one (nor count it wrong again).
    void committedAnswerIsFinal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("single choice, keys") << 1 << true;
        QTest::newRow("true/false, keys") << 3 << true;
        QTest::newRow("multiple choice, keys and O") << 2 << true;
        QTest::newRow("multiple choice, buttons and 选好了") << 2 << false;
    }
    void committedAnswerIsFinal()
    {
        QFETCH(int, kind);
        QFETCH(bool, byKeys);
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        startExam(6);
        const int n = firstOfKind(env, kind);
        // A wrong answer is committed first; then the correct one is entered by keys or by
        // buttons, and nothing may change.
        answer(env, n, false);
        const QString committed = frmTesting->cellText(n);
        QCOMPARE(ParseCardCell(committed).state, QStringLiteral("0"));
        const QString correct = column(env, n, "Answer");
        QCOMPARE(text(frmTesting, "lblAnswer"), correct);

        if (byKeys) {
            for (Qt::Key key : keysFor(env, n, correct))
                QTest::keyClick(frmTesting, key);
        } else {
            // Answer buttons are named "btn" plus the letter; for example, "AC" clicks btnA and
            // btnC, then btnSelectedOK.
            for (const QChar letter : correct)
                button(frmTesting, qPrintable(QStringLiteral("btn") + letter))->click();
            button(frmTesting, "btnSelectedOK")->click();
        }
        QCOMPARE(frmTesting->cellText(n), committed);
        QCOMPARE(text(frmTesting, "lblUserAnswer"), ParseCardCell(committed).answer);
        // isDid stays 0 and WrongTimes stays 1: the later input neither turns the answer right nor
        // counts it wrong again.
        QCOMPARE(column(env, n, "isDid"), QStringLiteral("0"));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("1"));
        handIn();
        QCOMPARE(env.value(QStringLiteral("select Score from tb_score")), QStringLiteral("0"));
    }

    void multipleChoiceCommitsOnlyOnConfirm()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        startExam(6);
        const int n = firstOfKind(env, 2);
        QVERIFY(n > 0);
        selectQuestion(n);
        // The fixture's first multiple-choice question in group 6 has the answer AC, so the AB
        // chosen below is wrong.
        QCOMPARE(column(env, n, "Answer"), QStringLiteral("AC"));
        // "选好了" with nothing chosen leaves the question open.
        QTest::keyClick(frmTesting, Qt::Key_O);
        QCOMPARE(state(n), QStringLiteral("-1"));
        QVERIFY(button(frmTesting, "btnA")->isEnabled());
        // B, D, A are shown as "ABD", in letter order rather than press order.
        for (Qt::Key key : {Qt::Key_B, Qt::Key_D, Qt::Key_A})
            QTest::keyClick(frmTesting, key);
        QCOMPARE(text(frmTesting, "lblUserAnswer"), QStringLiteral("ABD"));
        // A second D deselects it, leaving "AB", which is still uncommitted.
        QTest::keyClick(frmTesting, Qt::Key_D);
        QCOMPARE(text(frmTesting, "lblUserAnswer"), QStringLiteral("AB"));
        QCOMPARE(state(n), QStringLiteral("-1"));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("0"));

        // O commits "AB" as wrong (【0】) and counts it once; the second O, with the confirm button
        // disabled, counts nothing.
        QTest::keyClick(frmTesting, Qt::Key_O);
        QVERIFY(frmTesting->cellText(n).contains(QStringLiteral("[AB]【0】")));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("1"));
        QVERIFY(!button(frmTesting, "btnSelectedOK")->isEnabled());
        QTest::keyClick(frmTesting, Qt::Key_O);
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("1"));
    }

    void keysAnswerAndStep()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = true;
        startExam(1);
        // Left on question 1 stays on 1, while Right on question 100 wraps to 1.
        QTest::keyClick(frmTesting, Qt::Key_Left);
        QCOMPARE(frmTesting->currentIndex(), 1);
        QTest::keyClick(frmTesting, Qt::Key_Right);
        QCOMPARE(frmTesting->currentIndex(), 2);
        selectQuestion(100);
        QTest::keyClick(frmTesting, Qt::Key_Right);
        QCOMPARE(frmTesting->currentIndex(), 1);

        // A true/false question: A answers 对, B answers 错; with auto-next a
        // wrong answer moves on too.
        const int n = firstOfKind(env, 3);
        selectQuestion(n);
        const bool trueQuestion = column(env, n, "Answer") == QStringLiteral("对");
        // Presses the key for the wrong answer: B when the answer is "对", otherwise A.
        QTest::keyClick(frmTesting, trueQuestion ? Qt::Key_B : Qt::Key_A);
        QCOMPARE(state(n), QStringLiteral("0"));
        QCOMPARE(ParseCardCell(frmTesting->cellText(n)).answer, trueQuestion ? QStringLiteral("错") : QStringLiteral("对"));
        // With AutoNext on, even a wrong answer moves on to the next question.
        QCOMPARE(frmTesting->currentIndex(), n + 1);
        // A single-choice question answered by its letter key.
        const int single = firstOfKind(env, 1);
        selectQuestion(single);
        // The test expects B to be right for the first single-choice question in this fixture,
        // marked "1" in group 1.
        QTest::keyClick(frmTesting, Qt::Key_B);
        QCOMPARE(state(single), QStringLiteral("1"));
        QCOMPARE(column(env, single, "isDid"), QStringLiteral("1"));

        // Answering the last question moves to question 1.
        answer(env, 100, false);
        QCOMPARE(frmTesting->currentIndex(), 1);
    }

    void examPicturesShow()
    {
        TestEnv env({12, 100});
        // Chapter 2 of the fixture: even questions have a JPEG, question 3 an animated GIF.
        setPaper(env, 1, QStringLiteral("TableName = 'tb_km1_chapter2' ORDER BY id"));
        CreateForms();
        startExam(1);
        auto *picture = control<PictureBox>(frmTesting, "imgTest");
        // Question 1 of chapter 2 has no picture; question 5 below shows that the picture clears
        // again.
        QVERIFY(!picture->HasPicture());
        selectQuestion(2);
        QVERIFY(picture->HasPicture());
        QCOMPARE(picture->PictureName(), QStringLiteral("fx_pic2.jpg"));
        // The expected colours are the middle of each JPEG, compared with near() tolerance.
        QVERIFY2(near(pictureCentre(), QColor(0, 0, 0xcc)), qPrintable(pictureCentre().name()));
        selectQuestion(4);
        QVERIFY2(near(pictureCentre(), QColor(0, 0xaa, 0)), qPrintable(pictureCentre().name()));
        selectQuestion(3);
        QCOMPARE(picture->PictureName(), QStringLiteral("fx_anim.gif"));
        // The animation runs: both of its frames come round.
        QTRY_VERIFY_WITH_TIMEOUT(near(pictureCentre(), QColor(0xff, 0xcc, 0)), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(near(pictureCentre(), QColor(0x33, 0x33, 0x33)), 5000);
        selectQuestion(5);
        QVERIFY(!picture->HasPicture());
    }

    // ---- Hand-in -----------------------------------------------------------------

    void handInScoresAndStoresOnce_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<bool>("asAdministrator");
        QTest::addColumn<QString>("stored");  // Score|RightCount|WrongCount|RightPercent|UserID|Car
        QTest::addColumn<QString>("message");
        // Group 1 passes at 90 and fails at 89. Unanswered questions add to WrongCount, so 90
        // right plus 10 unanswered stores 90|90|10. UserID is 1 after the 管理员 login and 2 for the
        // default user.
        QTest::newRow("group 1, 90 right, 10 unanswered: pass")
            << 1 << 90 << 0 << true << "90|90|10|90.00%|1|1" << "恭喜您，本次考试得90分，\n通过了！请再接再厉！";
        QTest::newRow("group 1, 89 right, 11 wrong: fail at the limit")
            << 1 << 89 << 11 << false << "89|89|11|89.00%|2|1" << "很遗憾，本次考试得89分，\n祝您下次考试成功！";
        // Group 6 scores two per right answer: 44 right gives 88. The 3 wrong plus 3 unanswered
        // give WrongCount 6, and 44/50 gives 88.00%.
        QTest::newRow("group 6, 44 right, 3 wrong, 3 unanswered: fail")
            << 6 << 44 << 3 << false << "88|44|6|88.00%|2|6" << "很遗憾，本次考试得88分，\n祝您下次考试成功！";
    }
    void handInScoresAndStoresOnce()
    {
        QFETCH(int, car);
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(bool, asAdministrator);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TestEnv env({12, 100});
        CreateForms();
        frmMain->LoadDefaultUser();
        Config.AutoNext = false;
        startExam(car);
        // The score belongs to whoever is current at hand-in.
        if (asAdministrator)
            login(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
        for (int n = 1; n <= right; ++n)
            answer(env, n, true);
        for (int n = right + 1; n <= right + wrong; ++n)
            answer(env, n, false);

        // "继续考试" goes back to the exam; "确认提交" hands in.
        button(frmTesting, "btnSubmit")->click();
        QVERIFY(frmSubmit->isVisible());
        QCOMPARE(frmSubmit->windowModality(), Qt::ApplicationModal);
        button(frmSubmit, "btnGOON")->click();
        QVERIFY(!frmSubmit->isVisible());
        QCOMPARE(scoreRows(env), 0);
        // Clears the speech log so the first entry after the hand-in is the one it produced.
        env.speech.spoken.clear();
        // Timestamps in this zero-padded, largest-first format compare correctly as strings, so
        // CreateTime must fall between before and after to the second.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        handIn();
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(storedScore(env), stored);
        const QString created = env.value(QStringLiteral("select CreateTime from tb_score"));
        QVERIFY2(created >= before && created <= after, qPrintable(created));
        QVERIFY(!frmSubmit->isVisible());
        QVERIFY(frmScore->isVisible());
        QCOMPARE(text(frmScore, "lblMsg"), message);
        QCOMPARE(text(frmScore, "lblRealName"), CurrentRealName + QStringLiteral("学员"));
        // A medal only for a pass.
        const bool passed = message.startsWith(QStringLiteral("恭喜"));
        QCOMPARE(frmScore->showsPass(), passed);
        // The medal's gold appears only on a pass: more than 200 sampled gold pixels when passed,
        // and none otherwise.
        QCOMPARE(goldPixels() > 200, passed);
        QVERIFY2(passed || goldPixels() == 0, qPrintable(QString::number(goldPixels())));
        QVERIFY(control<QLabel>(frmTesting, "lblScore")->isVisibleTo(frmTesting));
        // Section 0 of the stored string is Score, which the exam window shows as "得分：…分".
        QCOMPARE(text(frmTesting, "lblScore"), QStringLiteral("得分：") + stored.section(QLatin1Char('|'), 0, 0) + QStringLiteral("分"));
        QVERIFY(!frmTesting->timeoutTimer()->isActive());
        QVERIFY(!env.speech.spoken.isEmpty());
        QCOMPARE(env.speech.spoken.first(), QString());  // read-aloud stopped
        // The paper and its result stay with the exam window, not behind the main window.
        QVERIFY(frmTesting->isVisible());
        QVERIFY(!frmTesting->isMinimized());
        // The result window's transient parent and frmSubmit's parent are both the exam window.
        QCOMPARE(frmScore->windowHandle()->transientParent(), frmTesting->windowHandle());
        QCOMPARE(frmSubmit->parentWidget(), frmTesting);

        // The handed-in paper stays: stepping works, a second hand-in stores nothing.
        QTest::keyClick(frmTesting, Qt::Key_Right);
        // A second direct SubmitPaper on the handed-in paper adds no row.
        frmTesting->SubmitPaper();
        QCOMPARE(scoreRows(env), 1);
        // After hand-in the button reads "重新考试", and clicking it hides the exam window without
        // storing again.
        QCOMPARE(button(frmTesting, "btnSubmit")->text(), QStringLiteral("重新考试"));
        button(frmTesting, "btnSubmit")->click();
        QVERIFY(!frmTesting->isVisible());
        QCOMPARE(scoreRows(env), 1);
    }

    void answersAfterHandInChangeTheCardNotTheScore()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        startExam(1);
        answer(env, 1, true);
        handIn();
        // One right out of 100 gives Score 1, RightCount 1, WrongCount 99.
        QCOMPARE(storedScore(env).section(QLatin1Char('|'), 0, 2), QStringLiteral("1|1|99"));
        // Unanswered questions still take an answer; answered ones stay locked.
        answer(env, 2, true);
        QCOMPARE(state(2), QStringLiteral("1"));
        QCOMPARE(column(env, 2, "isDid"), QStringLiteral("1"));
        QCOMPARE(cardColour(2), QColor(0, 128, 0));
        answer(env, 3, false);
        QCOMPARE(state(3), QStringLiteral("0"));
        QCOMPARE(column(env, 3, "WrongTimes"), QStringLiteral("1"));
        selectQuestion(1);
        QVERIFY(!button(frmTesting, "btnA")->isEnabled() && !button(frmTesting, "btnRight")->isEnabled());
        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(storedScore(env).section(QLatin1Char('|'), 0, 2), QStringLiteral("1|1|99"));
        QCOMPARE(text(frmTesting, "lblScore"), QStringLiteral("得分：1分"));
    }

    void timeOutHandsInOnceWithTheConfirmationOpen()
    {
        TestEnv env({12, 100});
        CreateForms();
        startExam(1);
        // The clock starts at 45:00, which is 2700 ticks. After 1 tick and then 2698 more it reads
        // 00:01.
        tick(1);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("44:59"));
        tick(2698);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("00:01"));
        QCOMPARE(scoreRows(env), 0);
        button(frmTesting, "btnSubmit")->click();
        QVERIFY(frmSubmit->isVisible());

        // The last tick hands in by itself while frmSubmit is open. With no answers, WrongCount is
        // 100 and the percentage is 0.00%.
        tick(1);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("00:00"));
        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||WrongCount||'|'||RightPercent from tb_score")),
                 QStringLiteral("0|100|0.00%"));
        QCOMPARE(env.dialogs.infos, QStringList{QStringLiteral("考试时间结束，已自动交卷")});
        QVERIFY(frmTesting->isSubmitted());
        QVERIFY(!frmTesting->timeoutTimer()->isActive());
        QVERIFY(!frmSubmit->isVisible());
        // The confirmation that was open, and further ticks, store nothing more.
        button(frmSubmit, "btnSubmit")->click();
        tick(1);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("00:00"));
        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(env.dialogs.infos.size(), 1);
    }

    // Closing the exam window (its close button, Alt+F4, or the main window
    // closing) while the exam runs asks as "交卷" does.
    void closingMidExamAsks()
    {
        TestEnv env({12, 100});
        CreateForms();
        frmMain->show();
        startExam(1);
        answer(env, 1, true);
        // 900 ticks are fifteen minutes, so 45:00 becomes 30:00.
        tick(900);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("30:00"));

        // A close during the exam is refused and opens frmSubmit instead. After "继续考试" the timer
        // runs on, and closing the main window is refused the same way.
        QVERIFY(!frmTesting->close());
        QVERIFY(frmTesting->isVisible());
        QVERIFY(frmSubmit->isVisible());
        button(frmSubmit, "btnGOON")->click();
        QVERIFY(frmTesting->timeoutTimer()->isActive());
        QCOMPARE(scoreRows(env), 0);
        QVERIFY(!frmMain->close());
        QVERIFY(frmMain->isVisible() && frmTesting->isVisible());
        QVERIFY(frmSubmit->isVisible());
        QCOMPARE(scoreRows(env), 0);

        env.speech.spoken.clear();
        // Once handed in, the exam window closes, and the speech log ends with an empty entry.
        button(frmSubmit, "btnSubmit")->click();
        QCOMPARE(scoreRows(env), 1);
        QVERIFY(frmTesting->isVisible());
        QVERIFY(frmTesting->close());
        QVERIFY(!frmTesting->isVisible());
        QCOMPARE(env.speech.spoken.last(), QString());
        // The answer's flag stays; the next start begins a new exam.
        QCOMPARE(column(env, 1, "isDid"), QStringLiteral("1"));
        // The flag set by the answer stays in the question row, and the next start gives a full
        // 45:00 clock with the timer running.
        button(frmNotice, "btnStart")->click();
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QVERIFY(frmTesting->timeoutTimer()->isActive());
    }

    // A result that cannot be stored (a full disk) stays on screen and can be
    // saved again; it is dropped only when the examinee says so.
    void failedSaveKeepsTheResult_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("saved on a later try") << true;
        QTest::newRow("closed unsaved on request") << false;
    }
    void failedSaveKeepsTheResult()
    {
        QFETCH(bool, retry);
        TestEnv env({12, 100});
        // The trigger makes every insert into tb_score fail with that SQLite message, which the
        // error dialog is expected to contain.
        env.exec(QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON tb_score "
                                "BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END"));
        CreateForms();
        frmMain->LoadDefaultUser();
        Config.AutoNext = false;
        startExam(1);
        answer(env, 1, true);
        answer(env, 2, true);
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        handIn();
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(scoreRows(env), 0);
        QCOMPARE(env.dialogs.errors.size(), 1);
        QVERIFY(env.dialogs.errors.first().contains(QStringLiteral("database or disk is full")));
        QVERIFY(frmTesting->hasUnsavedScore());
        // Two right answers give 2 points, which are shown even though nothing was stored,
        // together with the save message and the save button.
        QCOMPARE(text(frmTesting, "lblScore"), QStringLiteral("得分：2分"));
        QVERIFY(control<QLabel>(frmTesting, "lblSaveMsg")->isVisibleTo(frmTesting));
        auto *save = button(frmTesting, "btnSaveScore");
        QVERIFY(save->isVisibleTo(frmTesting));
        QVERIFY(frmScore->isVisible());
        QVERIFY(text(frmScore, "lblMsg").contains(QStringLiteral("成绩未能保存")));

        // Still failing: the result stays.
        save->click();
        QCOMPARE(env.dialogs.errors.size(), 2);
        QVERIFY(frmTesting->hasUnsavedScore());
        // Closing asks; "No" keeps the window and its result.
        QVERIFY(!frmTesting->close());
        QCOMPARE(env.dialogs.confirms.last(), QStringLiteral("本次考试的成绩还没有保存，关闭后成绩将丢失。\r\r确定不保存成绩就关闭吗？"));
        QVERIFY(frmTesting->isVisible());

        if (!retry) {
            // Answering yes lets the window close and drops the result, leaving no row.
            env.dialogs.confirmAnswers.enqueue(true);
            QVERIFY(frmTesting->close());
            QCOMPARE(scoreRows(env), 0);
            return;
        }
        // The disk has room again; a login in between does not change whose result it is.
        env.exec(QStringLiteral("DROP TRIGGER disk_full"));
        login(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
        save->click();
        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(storedScore(env), QStringLiteral("2|2|98|2.00%|2|1"));
        const QString created = env.value(QStringLiteral("select CreateTime from tb_score"));
        // CreateTime falls between the hand-in's before and after, so the stored time is the
        // hand-in's, not the retry's.
        QVERIFY2(created >= before && created <= after, qPrintable(created));
        QVERIFY(!save->isVisibleTo(frmTesting));
        QVERIFY(!frmTesting->hasUnsavedScore());
        // After a successful save, closing asks nothing: the confirmation count stays the same.
        const int confirms = env.dialogs.confirms.size();
        QVERIFY(frmTesting->close());
        QCOMPARE(env.dialogs.confirms.size(), confirms);
    }

    // The paper's answered questions go to the examinee's record with the
    // score, or neither does.
    void handInRecordsThePapersAnswersWithItsScore()
    {
        TestEnv env({12, 100});
        // Refusing the tb_answer insert also leaves tb_score empty, so the score and the answer
        // records are stored together or not at all.
        env.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tb_answer BEGIN SELECT RAISE(FAIL, 'record refused'); END"));
        CreateForms();
        frmMain->LoadDefaultUser();
        Config.AutoNext = false;
        startExam(1);
        answer(env, 1, true);
        answer(env, 2, false);
        answer(env, 4, true);
        // The user ID is taken before hand-in to build the expected tb_answer rows.
        const QString examinee = CurrentUserID;
        handIn();
        QCOMPARE(scoreRows(env), 0);
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_answer")), QStringLiteral("0"));
        QVERIFY(frmTesting->hasUnsavedScore());
        QVERIFY(env.dialogs.errors.value(0).contains(QStringLiteral("record refused")));

        env.exec(QStringLiteral("DROP TRIGGER refuse"));
        button(frmTesting, "btnSaveScore")->click();
        QCOMPARE(scoreRows(env), 1);
        QStringList expected;
        // Only answered questions get a row, in id order: question 1 right, question 2 wrong,
        // question 4 right, each with the question's Uid and Source "exam". Question 3 is
        // unanswered and has none.
        for (const auto &[n, right] : {std::pair{1, 1}, {2, 0}, {4, 1}})
            expected << QStringLiteral("%1|%2|%3|exam").arg(examinee, column(env, n, "Uid")).arg(right);
        QCOMPARE(env.value(QStringLiteral("select group_concat(UserID||'|'||QuestionUid||'|'||IsRight||'|'||Source, ',') "
                                          "from (select * from tb_answer order by id)")),
                 expected.join(QLatin1Char(',')));
    }

    void paperWithoutQuestionsStoresZeroPercent()
    {
        TestEnv env({12, 100});
        // The where text "0" makes the exam view empty, so the paper has no questions.
        setPaper(env, 1, QStringLiteral("0"));
        CreateForms();
        frmMain->LoadDefaultUser();
        startExam(1);
        QCOMPARE(frmTesting->testCount(), 0);
        QCOMPARE(text(frmTesting, "lblQuestion"), QString());
        QTest::keyClick(frmTesting, Qt::Key_A);  // nothing to answer
        handIn();
        // An empty paper stores 0|0|0|0.00% without any error dialog.
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||RightCount||'|'||WrongCount||'|'||RightPercent from tb_score")),
                 QStringLiteral("0|0|0|0.00%"));
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    // ---- Screen reader, keyboard and screen size ---------------------------------

    void screenReaderReadsTheExam()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = false;
        login(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
        startExam(1);
        const int n = firstOfKind(env, 1);
        selectQuestion(n);
        // The question label's accessible name carries the question text and its option lines.
        const QString question = spoken(control<QLabel>(frmTesting, "lblQuestion"));
        QVERIFY2(question.contains(column(env, n, "Question")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("B. ") + column(env, n, "OptionB")), qPrintable(question));
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblMsg")), QStringLiteral("单选题，请在备选答案中选择您认为正确的答案！"));
        // One tick makes the clock read "剩余时间：44:59" for a screen reader.
        tick(1);
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblTimeout")), QStringLiteral("剩余时间：44:59"));
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblRealName")), QStringLiteral("考生姓名：管理员"));
        QCOMPARE(spoken(button(frmTesting, "btnRight")), QStringLiteral("对"));

        // The question's right answer is B, as the lblAnswer check shows, so A is wrong and the
        // score is 0.
        QTest::keyClick(frmTesting, Qt::Key_A);
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblUserAnswer")), QStringLiteral("您的答案：A"));
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblAnswer")), QStringLiteral("正确答案：B"));
        handIn();
        QCOMPARE(spoken(control<QLabel>(frmTesting, "lblScore")), QStringLiteral("得分：0分"));
        QVERIFY(spoken(control<QLabel>(frmScore, "lblMsg")).contains(QStringLiteral("很遗憾，本次考试得0分")));
    }

    void wholeExamByKeyboard()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = true;
        SelectCar(1);
        ShowExamNotice();
        // Window activation happens asynchronously, so QTRY waits for it. The start button holds
        // the focus, so Return starts the exam.
        QTRY_COMPARE(QApplication::activeWindow(), frmNotice);
        QCOMPARE(QApplication::focusWidget(), button(frmNotice, "btnStart"));
        press(Qt::Key_Return);
        QVERIFY(frmTesting->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), frmTesting);

        // Answer keys and arrows act wherever the focus is.
        const int n = firstOfKind(env, 3);
        // Starting from question 1, n-1 Right presses reach question n.
        for (int i = 1; i < n; ++i)
            press(Qt::Key_Right);
        QCOMPARE(frmTesting->currentIndex(), n);
        // The correct keys mark "1", and AutoNext moves on to n+1.
        for (Qt::Key key : keysFor(env, n, column(env, n, "Answer")))
            press(key);
        QCOMPARE(state(n), QStringLiteral("1"));
        QCOMPARE(frmTesting->currentIndex(), n + 1);

        // Tab reaches "交卷", which shows its focus; Space presses it.
        auto *submit = button(frmTesting, "btnSubmit");
        // The button is grabbed before it has focus, so a change in its image proves that the
        // focus is drawn.
        const QImage withoutFocus = submit->grab().toImage();
        // Presses Tab at most 20 times, stopping once "交卷" has the focus.
        for (int i = 0; i < 20 && QApplication::focusWidget() != submit; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), submit);
        QVERIFY(submit->hasFocus());
        QVERIFY2(submit->grab().toImage() != withoutFocus, "the focus on 交卷 is not drawn");
        press(Qt::Key_Space);
        QVERIFY(frmSubmit->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), frmSubmit);
        // Enter would go on; Tab and Space hand in.
        QCOMPARE(QApplication::focusWidget(), button(frmSubmit, "btnGOON"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(frmSubmit, "btnSubmit"));
        press(Qt::Key_Space);
        QCOMPARE(scoreRows(env), 1);
        QVERIFY(frmScore->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), frmScore);
        // Return closes the result window. The stored Score is 1: one right answer in group 1.
        press(Qt::Key_Return);
        QVERIFY(!frmScore->isVisible());
        QCOMPARE(env.value(QStringLiteral("select Score from tb_score")), QStringLiteral("1"));
    }

    void layoutStaysPutWhateverTheQuestion()
    {
        TestEnv env({12, 100});
        setPaper(env, 1, QStringLiteral("TableName = 'tb_km1_chapter1' AND id <= 20 ORDER BY id"));
        // Writes the long text into question 2's text and option A.
        const QString longText = QStringLiteral("在道路上驾驶机动车，遇到前方车辆排队等候或者缓慢行驶时，").repeated(12);
        env.exec(QStringLiteral("UPDATE tb_km1_chapter1 SET Question = '%1', OptionA = '%1' WHERE id = 2").arg(longText));
        CreateForms();
        startExam(1);
        // The window is shown normal at a fixed 1000x700 so the recorded geometries are
        // comparable.
        frmTesting->showNormal();
        frmTesting->resize(1000, 700);
        QCoreApplication::processEvents();
        const char *names[] = {"grpQuestion", "grp3", "grp1", "grp5", "sgShow", "btnSubmit", "sbQuestion", "pnlExaminee"};
        // Records each named control's position in window coordinates and its size as text, so a
        // failing QCOMPARE shows which control moved.
        auto geometries = [&] {
            QCoreApplication::processEvents();
            QStringList g;
            for (const char *name : names) {
                auto *w = control<QWidget>(frmTesting, name);
                const QRect r(w->mapTo(frmTesting, QPoint(0, 0)), w->size());
                g << QStringLiteral("%1 %2,%3 %4x%5").arg(QLatin1String(name)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
            return g;
        };
        const QStringList shortQuestion = geometries();
        selectQuestion(2);
        QVERIFY(text(frmTesting, "lblQuestion").startsWith(QStringLiteral("2. 在道路上")));
        QCOMPARE(geometries(), shortQuestion);
        // The long question scrolls in its own area, from its first line.
        auto *questionArea = control<QScrollArea>(frmTesting, "sbQuestion");
        // A scroll maximum above zero shows that the long question overflows its area, and a value
        // of 0 shows that it opens at its first line.
        QVERIFY(questionArea->verticalScrollBar()->maximum() > 0);
        QCOMPARE(questionArea->verticalScrollBar()->value(), 0);
        selectQuestion(3);
        QCOMPARE(geometries(), shortQuestion);
    }

    // The exam windows fit a small or scaled screen, and every control can
    // be reached (scrolled to where the screen is too small).
    void examWindowsFitTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        // One data row for each test screen the support code provides; on platforms without one
        // the test skips.
        for (const TestScreen &s : TestScreens())
            QTest::newRow(s.name) << QString::fromLatin1(s.name);
    }
    void examWindowsFitTheScreen()
    {
        QFETCH(QString, screen);
        QScreen *target = FindTestScreen(qPrintable(screen));
        if (!target)
            QSKIP("the platform has no test screens");
        TestEnv env({12, 100});
        CreateForms();
        // The notice opens on the screen of the test, as it opens on the main window's.
        frmNotice->setScreen(target);
        frmNotice->move(target->availableGeometry().center() - frmNotice->rect().center());
        Config.AutoNext = false;
        SelectCar(6);
        ShowExamNotice();
        QCOMPARE(frmNotice->screen(), target);
        // FitProblem returns an empty string when all the listed controls fit or can be scrolled
        // to, so the empty string is the pass.
        QCOMPARE(FitProblem(frmNotice, {button(frmNotice, "btnStart"), control<QWidget>(frmNotice, "lblTitle"),
                                        control<QWidget>(frmNotice, "lblRealName"), control<QWidget>(frmNotice, "lblSubject")}),
                 QString());
        button(frmNotice, "btnStart")->click();
        QCOMPARE(frmTesting->screen(), target);
        QList<QWidget *> controls;
        for (const char *name : {"sbQuestion", "lblUserAnswer", "sgShow", "btnPre", "btnNext", "btnSubmit", "lblTimeout",
                                 "lblRealName", "grp3", "imgTest"})
            controls << control<QWidget>(frmTesting, name);
        // Each kind shows different answer buttons, so each is checked with only the buttons
        // visible for it.
        for (int kind : {1, 2, 3}) {
            selectQuestion(firstOfKind(env, kind));
            QList<QWidget *> input = controls;
            for (const char *name : {"btnA", "btnB", "btnC", "btnD", "btnRight", "btnWrong", "btnSelectedOK"})
                if (button(frmTesting, name)->isVisibleTo(frmTesting))
                    input << button(frmTesting, name);
            QCOMPARE(FitProblem(frmTesting, input), QString());
        }
        button(frmTesting, "btnSubmit")->click();
        QCOMPARE(FitProblem(frmSubmit, {button(frmSubmit, "btnSubmit"), button(frmSubmit, "btnGOON")}), QString());
        button(frmSubmit, "btnSubmit")->click();
        QCOMPARE(FitProblem(frmScore, {button(frmScore, "btnClose"), control<QWidget>(frmScore, "lblMsg")}), QString());
        QCOMPARE(FitProblem(frmTesting, {control<QWidget>(frmTesting, "lblScore"), button(frmTesting, "btnSubmit")}), QString());
    }
};

// TestExam is declared in this .cpp with Q_OBJECT, so the moc output included after the main macro
// is needed to build it.
TEST_SCREENS_MAIN(TestExam)
#include "tst_ui_exam.moc"
