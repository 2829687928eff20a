#include "app/Forms.h"
#include "app/FrameFactory.h"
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
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

template <typename T>
T *control(QWidget *window, const char *name)
{
    return FindControl<T>(window, QLatin1String(name));
}
QPushButton *button(QWidget *window, const char *name)
{
    return control<QPushButton>(window, name);
}
QString text(QWidget *window, const char *name)
{
    return control<QLabel>(window, name)->text();
}

// Opens the notice of a group and presses "确 定".
void startExam(int car)
{
    SelectCar(car);
    ShowExamNotice();
    button(frmNotice, "btnStart")->click();
}

int scoreRows(TestEnv &env)
{
    return env.value(QStringLiteral("select count(*) from tb_score")).toInt();
}

// What the bank holds for the question of a card cell.
QString column(TestEnv &env, int n, const char *name)
{
    const CardCell c = ParseCardCell(frmTesting->cellText(n));
    return env.value(QStringLiteral("select %1 from %2 where id = %3").arg(QLatin1String(name), c.table, c.id));
}

void selectQuestion(int n)
{
    control<QTableWidget>(frmTesting, "sgShow")->setCurrentCell((n - 1) / 10, (n - 1) % 10);
}

// Answers question n by its buttons, rightly or wrongly.
void answer(TestEnv &env, int n, bool right)
{
    selectQuestion(n);
    const QString correct = column(env, n, "Answer");
    switch (QuestionKind(column(env, n, "SpecialID"))) {
    case 3:
        button(frmTesting, (correct == QStringLiteral("对")) == right ? "btnRight" : "btnWrong")->click();
        break;
    case 1: {
        const QString letter = right ? correct : (correct == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"));
        button(frmTesting, qPrintable(QStringLiteral("btn") + letter))->click();
        break;
    }
    default: {
        const QString letters = right ? correct : (correct == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"));
        for (const QChar letter : letters)
            button(frmTesting, qPrintable(QStringLiteral("btn") + letter))->click();
        button(frmTesting, "btnSelectedOK")->click();
    }
    }
}

// The first question of a kind (1 single, 2 multiple, 3 true/false) on the paper.
int firstOfKind(TestEnv &env, int kind)
{
    for (int n = 1; n <= frmTesting->testCount(); ++n)
        if (QuestionKind(column(env, n, "SpecialID")) == kind)
            return n;
    return 0;
}

QString state(int n)
{
    return ParseCardCell(frmTesting->cellText(n)).state;
}

// The colour painted in the answer card at question n.
QColor cardColour(int n)
{
    auto *grid = control<QTableWidget>(frmTesting, "sgShow");
    const QRect cell = grid->visualRect(grid->model()->index((n - 1) / 10, (n - 1) % 10));
    return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(2, 2));
}

void tick(int times)
{
    for (int i = 0; i < times; ++i)
        frmTesting->tmTimeoutTimer();
}

void login(const QString &name, const QString &password)
{
    ShowLoginWindow();
    control<QComboBox>(frmLogin, "cbbRealName")->setEditText(name);
    control<QLineEdit>(frmLogin, "edtPWD")->setText(password);
    button(frmLogin, "btnLogin")->click();
}

}  // namespace

class TestExam : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { DestroyForms(); }

    void noticeLoadsAFreshPaper_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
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
        Config.ExamRoom = QStringLiteral("第二考场");
        Config.ExamNO = QStringLiteral("第 07 考台");
        SelectCar(car);
        ShowExamNotice();
        QVERIFY(frmNotice->isVisible());
        QCOMPARE(text(frmNotice, "lblTitle"), QStringLiteral("第二考场第 07 考台"));
        QCOMPARE(text(frmNotice, "lblRealName"), QStringLiteral("考生姓名：未登录"));
        QCOMPARE(text(frmNotice, "lblIDNumber"), QStringLiteral("身份证号："));

        button(frmNotice, "btnStart")->click();
        QVERIFY(frmTesting->isVisible());
        QCOMPARE(frmTesting->windowTitle(), QStringLiteral("驾驶理论考试系统") + title);
        QCOMPARE(frmTesting->testCount(), count);
        auto *shown = control<QTableWidget>(frmTesting, "sgShow");
        QCOMPARE(shown->rowCount(), count / 10);
        QCOMPARE(shown->columnCount(), 10);
        const QRegularExpression fresh(QStringLiteral("^(\\d+)\\{\\d+\\}\\[\\]【-1】《tb_km%1_chapter\\d》$").arg(car == 6 ? 4 : 1));
        QSet<QString> questions;
        for (int n = 1; n <= count; ++n) {
            QCOMPARE(shown->item((n - 1) / 10, (n - 1) % 10)->text(), QString::number(n));
            const QRegularExpressionMatch m = fresh.match(frmTesting->cellText(n));
            QVERIFY2(m.hasMatch() && m.captured(1).toInt() == n, qPrintable(frmTesting->cellText(n)));
            const CardCell c = ParseCardCell(frmTesting->cellText(n));
            questions.insert(c.table + c.id);
        }
        QCOMPARE(questions.size(), count);
        QVERIFY(text(frmTesting, "lblQuestion").startsWith(QStringLiteral("1. ")));
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QVERIFY(frmTesting->timeoutTimer()->isActive());
        QCOMPARE(control<QGroupBox>(frmTesting, "grpExamRoom")->title(), QStringLiteral("第二考场"));
        QCOMPARE(text(frmTesting, "lblExamNO"), QStringLiteral("第 07 考台"));
        QCOMPARE(text(frmTesting, "lblRealName"), QStringLiteral("未登录"));
        TfrmSetting::ApplyQuestionFontSize(30);
        QCOMPARE(control<QLabel>(frmTesting, "lblQuestion")->font().pointSize(), 30);

        // Pressing "确 定" again while the exam runs starts a fresh paper.
        Config.AutoNext = false;
        tick(5);
        answer(env, 1, true);
        QVERIFY(state(1) != QLatin1String("-1"));
        button(frmNotice, "btnStart")->click();
        QCOMPARE(frmTesting->testCount(), count);
        QCOMPARE(state(1), QStringLiteral("-1"));
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QCOMPARE(button(frmTesting, "btnSubmit")->text(), QStringLiteral("交卷"));
        QCOMPARE(scoreRows(env), 0);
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

    void answeringRecordsFlagsAndLocksButtons_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("expectedState");
        QTest::newRow("single choice right, group 1") << 1 << 1 << true << "1";
        QTest::newRow("single choice wrong, group 1") << 1 << 1 << false << "0";
        QTest::newRow("true/false right, group 1") << 1 << 3 << true << "1";
        QTest::newRow("single choice right, group 6 scores 2") << 6 << 1 << true << "2";
        QTest::newRow("true/false wrong, group 6") << 6 << 3 << false << "0";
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
        QCOMPARE(column(env, n, "isDid"), right ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(column(env, n, "isWrong"), right ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(column(env, n, "WrongTimes"), right ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(cardColour(n), right ? QColor(0, 128, 0) : QColor(255, 0, 0));
        // Answered: the buttons are locked and the correct answer shows.
        for (const char *name : {"btnA", "btnB", "btnC", "btnD", "btnRight", "btnWrong"})
            QVERIFY2(!button(frmTesting, name)->isEnabled(), name);
        QVERIFY(!control<QLabel>(frmTesting, "lblMsg")->isVisibleTo(frmTesting));
        QVERIFY(control<QLabel>(frmTesting, "lblAnswer")->isVisibleTo(frmTesting));
        QCOMPARE(text(frmTesting, "lblAnswer"), column(env, n, "Answer"));
        // The lock belongs to the question: an open one takes answers, and
        // the answered one stays locked when shown again.
        const int other = n + 1;
        selectQuestion(other);
        QCOMPARE(state(other), QStringLiteral("-1"));
        QVERIFY(button(frmTesting, QuestionKind(column(env, other, "SpecialID")) == 3 ? "btnRight" : "btnA")->isEnabled());
        selectQuestion(n);
        QVERIFY(!button(frmTesting, kind == 3 ? "btnRight" : "btnA")->isEnabled());
        QVERIFY(control<QLabel>(frmTesting, "lblAnswer")->isVisibleTo(frmTesting));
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
        QCOMPARE(column(env, n, "Answer"), QStringLiteral("AC"));
        for (Qt::Key key : {Qt::Key_B, Qt::Key_D, Qt::Key_A})
            QTest::keyClick(frmTesting, key);
        QCOMPARE(text(frmTesting, "lblUserAnswer"), QStringLiteral("ABD"));
        QTest::keyClick(frmTesting, Qt::Key_D);
        QCOMPARE(text(frmTesting, "lblUserAnswer"), QStringLiteral("AB"));
        QCOMPARE(state(n), QStringLiteral("-1"));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("0"));

        QTest::keyClick(frmTesting, Qt::Key_O);
        QVERIFY(frmTesting->cellText(n).contains(QStringLiteral("[AB]【0】")));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("1"));
        // "选好了" stays enabled and commits the shown answer once more.
        QVERIFY(button(frmTesting, "btnSelectedOK")->isEnabled());
        QVERIFY(!button(frmTesting, "btnA")->isEnabled());
        button(frmTesting, "btnSelectedOK")->click();
        QCOMPARE(state(n), QStringLiteral("0"));
        QCOMPARE(column(env, n, "WrongTimes"), QStringLiteral("2"));
    }

    void keysAnswerAndStep()
    {
        TestEnv env({12, 100});
        CreateForms();
        Config.AutoNext = true;
        startExam(1);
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
        QTest::keyClick(frmTesting, trueQuestion ? Qt::Key_B : Qt::Key_A);
        QCOMPARE(state(n), QStringLiteral("0"));
        QCOMPARE(ParseCardCell(frmTesting->cellText(n)).answer, trueQuestion ? QStringLiteral("错") : QStringLiteral("对"));
        QCOMPARE(frmTesting->currentIndex(), n + 1);
        // Keys still reach a locked question and replace its answer.
        selectQuestion(n);
        QVERIFY(!button(frmTesting, "btnRight")->isEnabled());
        QTest::keyClick(frmTesting, trueQuestion ? Qt::Key_A : Qt::Key_B);
        QCOMPARE(state(n), QStringLiteral("1"));
        QCOMPARE(column(env, n, "isDid"), QStringLiteral("1"));

        // Answering the last question moves to question 1.
        selectQuestion(100);
        answer(env, 100, false);
        QCOMPARE(frmTesting->currentIndex(), 1);
    }

    void handInScoresAndStoresOnce_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<bool>("asAdministrator");
        QTest::addColumn<QString>("stored");  // Score|RightCount|WrongCount|RightPercent|UserID|Car
        QTest::addColumn<QString>("message");
        QTest::newRow("group 1, 90 right, 10 unanswered: pass")
            << 1 << 90 << 0 << true << "90|90|10|90.00%|1|1" << "恭喜您，本次考试得90分，\n通过了！请再接再厉！";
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
        env.speech.spoken.clear();
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        button(frmTesting, "btnSubmit")->click();
        button(frmSubmit, "btnSubmit")->click();
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||RightCount||'|'||WrongCount||'|'||RightPercent||'|'||UserID||'|'||Car "
                                          "from tb_score")),
                 stored);
        const QString created = env.value(QStringLiteral("select CreateTime from tb_score"));
        QVERIFY2(created >= before && created <= after, qPrintable(created));
        QVERIFY(!frmSubmit->isVisible());
        QVERIFY(frmScore->isVisible());
        QCOMPARE(text(frmScore, "lblMsg"), message);
        QCOMPARE(text(frmScore, "lblRealName"), CurrentRealName + QStringLiteral("学员"));
        QVERIFY(control<QLabel>(frmTesting, "lblScore")->isVisibleTo(frmTesting));
        QCOMPARE(text(frmTesting, "lblScore"), QStringLiteral("得分：") + stored.section(QLatin1Char('|'), 0, 0) + QStringLiteral("分"));
        QVERIFY(!frmTesting->timeoutTimer()->isActive());
        QVERIFY(!env.speech.spoken.isEmpty());
        QCOMPARE(env.speech.spoken.first(), QString());  // read-aloud stopped

        // The handed-in paper stays: stepping works, a second hand-in stores nothing.
        QTest::keyClick(frmTesting, Qt::Key_Right);
        frmTesting->SubmitPaper();
        QCOMPARE(scoreRows(env), 1);
        QCOMPARE(button(frmTesting, "btnSubmit")->text(), QStringLiteral("重新考试"));
        button(frmTesting, "btnSubmit")->click();
        QVERIFY(!frmTesting->isVisible());
        QCOMPARE(scoreRows(env), 1);
    }

    void timeOutHandsInOnceWithTheConfirmationOpen()
    {
        TestEnv env({12, 100});
        CreateForms();
        startExam(1);
        tick(1);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("44:59"));
        tick(2698);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("00:01"));
        QCOMPARE(scoreRows(env), 0);
        button(frmTesting, "btnSubmit")->click();
        QVERIFY(frmSubmit->isVisible());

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

    void closingDuringTheExamStoresNothing()
    {
        TestEnv env({12, 100});
        CreateForms();
        startExam(1);
        answer(env, 1, true);
        tick(900);
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("30:00"));
        env.speech.spoken.clear();
        frmTesting->close();
        QVERIFY(!frmTesting->timeoutTimer()->isActive());
        QCOMPARE(env.speech.spoken, QStringList{QString()});
        QCOMPARE(scoreRows(env), 0);
        // The answer's flag stays; the next start begins a new exam.
        QCOMPARE(column(env, 1, "isDid"), QStringLiteral("1"));
        button(frmNotice, "btnStart")->click();
        QCOMPARE(text(frmTesting, "lblTimeout"), QStringLiteral("45:00"));
        QVERIFY(frmTesting->timeoutTimer()->isActive());
    }

    void paperWithoutQuestionsStoresZeroPercent()
    {
        TestEnv env({12, 100});
        env.exec(QStringLiteral("DROP VIEW vb_km1_1xiaoche_exam"));
        env.exec(QStringLiteral("CREATE VIEW vb_km1_1xiaoche_exam AS SELECT id, TableName FROM tb_km1_chapter1 WHERE 0"));
        CreateForms();
        frmMain->LoadDefaultUser();
        startExam(1);
        QCOMPARE(frmTesting->testCount(), 0);
        QCOMPARE(text(frmTesting, "lblQuestion"), QString());
        QTest::keyClick(frmTesting, Qt::Key_A);  // nothing to answer
        button(frmTesting, "btnSubmit")->click();
        button(frmSubmit, "btnSubmit")->click();
        QCOMPARE(env.value(QStringLiteral("select Score||'|'||RightCount||'|'||WrongCount||'|'||RightPercent from tb_score")),
                 QStringLiteral("0|0|0|0.00%"));
        QVERIFY(env.dialogs.errors.isEmpty());
    }
};

QTEST_MAIN(TestExam)
#include "tst_ui_exam.moc"
