/*
 * Qt Test suite that drives the main practice window and the study frame to check one learner's
 * own record: the favourite switch, the favourites run, the smart review entry and the memorise
 * mode. Each slot builds a TestEnv and starts the program through the PracticeDriver helpers. It
 * then acts through named child controls of frmMain or the keyboard, and checks both the widgets
 * and what Records() holds for the numeric examinee id. The cleanup slot runs after every slot and
 * every data row, so each one starts with no forms and no logged-in examinee unless it sets
 * CurrentUserID itself. Questions are identified either by the Uid column of the shown table or by
 * the "table:id" strings that cardQuestions returns.
 */
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"
#include "practice/uframStudy.h"
#include "practice/ufrmFavourite.h"
#include "users/LearnerRecord.h"
#include "tests/support/Controls.h"
#include "tests/support/PracticeDriver.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The learner's own record in the practice view: the favourite switch, the
// favourites run and the smart review entry.
namespace {

using namespace PracticeDriver;

// Looks up a child control of frmMain by object name; the name goes through QLatin1String, so only
// Latin-1 object names can be passed.
template <typename T>
T *mainControl(const char *name)
{
    return FindControl<T>(frmMain, QLatin1String(name));
}

QToolButton *favourite() { return mainControl<QToolButton>("btnFavourite"); }

QString questionText() { return mainControl<QLabel>("lblQuestion")->text(); }

// CurrentUserID is kept as a string; toLongLong turns a non-numeric or empty id into 0, which is
// then the id used for record lookups.
qint64 examinee() { return CurrentUserID.toLongLong(); }

// The uid of the question the main window shows.
QString shownUid(TestEnv &env)
{
    // The query is built at call time from CurrentTableName and frmMain->testId(), so the result
    // always follows whichever table and question the main window is showing at that moment.
    return env.value(QStringLiteral("select Uid from %1 where id = %2").arg(CurrentTableName, frmMain->testId()));
}

// The smart review item is matched by prefix because its text carries a due count after the label;
// the function returns null when the tree has no such item, so callers must check before
// dereferencing.
QTreeWidgetItem *reviewEntry(TframStudy *frame)
{
    const auto found = frame->tree()->findItems(QStringLiteral("智能复习"), Qt::MatchStartsWith);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

class TestRecordWindows : public QObject
{
    Q_OBJECT
private slots:
    // Tearing down the forms and the examinee id here keeps state set by one slot, such as a
    // switched CurrentUserID, from leaking into the next.
    void cleanup()
    {
        DestroyForms();
        CurrentUserID.clear();
    }

    void favouriteSwitchFollowsTheQuestionAndTheExaminee()
    {
        TestEnv env;
        startProgram();
        // The walk moves next, back, then next again, so the loaded set needs several questions
        // for btnNext and btnPre to have somewhere to go.
        QVERIFY(frmMain->testCount() > 2);
        QToolButton *star = favourite();
        QVERIFY(star->isEnabled() && !star->isChecked());
        QCOMPARE(star->accessibleName(), QStringLiteral("收藏本题"));
        // The switch must be reachable with Tab, which the keyboard step below relies on.
        QVERIFY(star->focusPolicy() & Qt::TabFocus);

        const QString first = shownUid(env);
        QVERIFY(!first.isEmpty());
        star->click();
        QVERIFY(star->isChecked());
        QVERIFY(star->text().contains(QStringLiteral("已收藏")));
        QCOMPARE(Records().FavouritesOf(examinee()), QStringList{first});

        // The next question has its own state; coming back shows the first one's.
        mainControl<QPushButton>("btnNext")->click();
        QVERIFY(shownUid(env) != first);
        QVERIFY(!star->isChecked());
        QVERIFY(star->text().contains(QStringLiteral("收藏本题")));
        // The keyboard alone: Space on the focused switch.
        frmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        star->setFocus(Qt::TabFocusReason);
        // QTRY_COMPARE polls because the focus change reaches QApplication through the event loop
        // after the window becomes active.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(star));
        QTest::keyClick(star, Qt::Key_Space);
        QVERIFY(star->isChecked());
        const QString second = shownUid(env);
        QCOMPARE(Records().FavouritesOf(examinee()), (QStringList{first, second}));

        mainControl<QPushButton>("btnPre")->click();
        QCOMPARE(shownUid(env), first);
        QVERIFY(star->isChecked());
        // Clicking a checked switch removes only that question's uid, leaving the second favourite
        // in place.
        star->click();  // taken out again
        QVERIFY(!star->isChecked());
        QCOMPARE(Records().FavouritesOf(examinee()), QStringList{second});

        // Another examinee sees their own favourites, not this one's.
        const QString before = CurrentUserID;
        // Only the id changes, with no restart; adding 100 gives an examinee with no favourites,
        // so the next question must show unchecked for them.
        CurrentUserID = QString::number(examinee() + 100);
        mainControl<QPushButton>("btnNext")->click();
        // The question order does not depend on the examinee, so btnNext from the first question
        // lands on the second again.
        QCOMPARE(shownUid(env), second);
        QVERIFY(!star->isChecked());
        CurrentUserID = before;
        // ShowTest redraws the current question, which re-reads the switch state for the restored
        // examinee.
        frmMain->ShowTest();
        QVERIFY(star->isChecked());
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    // Starts from an empty favourites list, then adds three favourites directly and runs the entry
    // in order and at random.
    void favouritesRunOverTheGroup()
    {
        TestEnv env;
        startProgram();
        TframStudy *frame = openGroup(1);
        QVERIFY(frame);

        // No favourites yet: the run says there is nothing to practise.
        frame->RunEntry(QStringLiteral("收藏练习"));
        QVERIFY(frmFavourite->isVisible());
        // The boolean picks the order: true gives the ordered run and false the random one, as the
        // titles checked at 144 and 154 show.
        frmFavourite->StartPractice(true);
        QVERIFY(!frmFavourite->isVisible());
        QCOMPARE(frmMain->testCount(), 0);
        QVERIFY(questionText().startsWith(QStringLiteral("没有可练习的试题")));
        // With no question to show, the switch is disabled.
        QVERIFY(!favourite()->isEnabled());

        const QDateTime now = QDateTime::currentDateTime();
        // The timestamps 30, 20 and 10 seconds ago fix the order of addition; the ordered run
        // follows that order, so chapter3:2 comes before chapter1:4 and chapter2:1, not table
        // order.
        QVERIFY(ToggleFavouriteQuestion(CurrentUserID, QStringLiteral("tb_km1_chapter3"), QStringLiteral("2"), now.addSecs(-30)));
        QVERIFY(ToggleFavouriteQuestion(CurrentUserID, QStringLiteral("tb_km1_chapter1"), QStringLiteral("4"), now.addSecs(-20)));
        QVERIFY(ToggleFavouriteQuestion(CurrentUserID, QStringLiteral("tb_km1_chapter2"), QStringLiteral("1"), now.addSecs(-10)));
        const QStringList added{"tb_km1_chapter3:2", "tb_km1_chapter1:4", "tb_km1_chapter2:1"};

        frame->RunEntry(QStringLiteral("收藏练习"));
        frmFavourite->StartPractice(true);
        QCOMPARE(cardQuestions(), added);
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［收藏练习 - 顺序练习］")));
        QVERIFY(favourite()->isChecked());  // every question of this run is a favourite

        frame->RunEntry(QStringLiteral("收藏练习"));
        frmFavourite->StartPractice(false);
        // A random run can come in any order, so both lists are sorted and only the set of
        // questions is compared.
        QStringList shuffled = cardQuestions();
        shuffled.sort();
        QStringList expected = added;
        expected.sort();
        QCOMPARE(shuffled, expected);
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［收藏练习 - 随机练习］")));
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    void smartReviewShowsAndRunsTheDueQuestions()
    {
        TestEnv env;
        startProgram();
        const QDateTime now = QDateTime::currentDateTime();
        // Every recorded practice answer uses the choice "A"; only the table, id, correctness and
        // time vary.
        const auto answer = [&](const char *table, const char *id, bool right, const QDateTime &at) {
            RecordPracticeAnswer(CurrentUserID, QLatin1String(table), QLatin1String(id), QStringLiteral("A"), right, at);
        };
        answer("tb_km1_chapter2", "3", false, now.addSecs(-3600));  // a miss an hour ago: due
        answer("tb_km1_chapter1", "2", true, now.addDays(-3));      // right three days ago: due after one
        answer("tb_km1_chapter3", "1", true, now.addSecs(-60));     // right a minute ago: due tomorrow

        TframStudy *frame = openGroup(1);
        QVERIFY(frame);
        QTreeWidgetItem *entry = reviewEntry(frame);
        QVERIFY(entry);
        // Two are due: the miss from an hour ago and the right answer from three days ago; the
        // right answer from a minute ago is not.
        QCOMPARE(entry->text(0), QStringLiteral("智能复习（2题到期）"));
        frame->RunEntry(QStringLiteral("智能复习"));
        // The run lists chapter1:2 before chapter2:3, the reverse of the order in which the
        // answers were recorded.
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter1:2", "tb_km1_chapter2:3"}));
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［智能复习］")));
        // Running the entry also leaves group 1 as the current group.
        QCOMPARE(CurrentCar, 1);

        // Answering the first one right in the run puts it off: the tree, shown again, counts one fewer.
        QCOMPARE(frmMain->testId(), QStringLiteral("2"));
        // Gives the stored correct answer for chapter1 question 2, the first question of the run.
        frmMain->AnswerTest(env.value(QStringLiteral("select Answer from tb_km1_chapter1 where id = 2")));
        QVERIFY(Records().AnswersOf(examinee()).last().right);
        // Opening group 2 and then group 1 rebuilds the frame, so the review entry text is counted
        // again from the record.
        openGroup(2);
        frame = openGroup(1);
        QCOMPARE(reviewEntry(frame)->text(0), QStringLiteral("智能复习（1题到期）"));

        // Another examinee has nothing due: an empty run says so.
        CurrentUserID = QString::number(examinee() + 100);
        frame = openGroup(1);
        QCOMPARE(reviewEntry(frame)->text(0), QStringLiteral("智能复习（0题到期）"));
        // With nothing due, the run loads no questions and shows the empty-run message.
        frame->RunEntry(QStringLiteral("智能复习"));
        QCOMPARE(frmMain->testCount(), 0);
        QVERIFY(questionText().startsWith(QStringLiteral("没有可练习的试题")));
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    // Four ways of moving on from a question, all expected to advance exactly one question in
    // memorise mode.
    void memoriseModeShowsTheAnswerAndJudgesNothing_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("answer key") << QStringLiteral("key A");
        QTest::newRow("arrow key") << QStringLiteral("key Right");
        QTest::newRow("answer button") << QStringLiteral("button");
        QTest::newRow("next button") << QStringLiteral("btnNext");
    }

    void memoriseModeShowsTheAnswerAndJudgesNothing()
    {
        QFETCH(QString, move);
        TestEnv env;
        startProgram();
        QComboBox *mode = mainControl<QComboBox>("cbAutoNext");
        QLabel *answer = mainControl<QLabel>("lblAnswer");
        QTextEdit *analysis = mainControl<QTextEdit>("memAnalysis");
        // The lambdas query again on each call, so after the move they return the answer and
        // analysis of the newly shown question.
        const auto shownAnswer = [&] {
            return env.value(QStringLiteral("select Answer from %1 where id = %2").arg(CurrentTableName, frmMain->testId()));
        };
        const auto shownAnalysis = [&] {
            return env.value(QStringLiteral("select Analysis from %1 where id = %2").arg(CurrentTableName, frmMain->testId()));
        };
        QVERIFY(!answer->isVisibleTo(frmMain) && !analysis->isVisibleTo(frmMain));

        // Memorise mode is the last item of cbAutoNext.
        QCOMPARE(mode->itemText(mode->count() - 1), QStringLiteral("背题模式"));
        // Index 1 starts the auto-next timer first, so the next step checks that entering memorise
        // mode stops a running countdown.
        mode->setCurrentIndex(1);  // from a countdown
        QVERIFY(frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        mode->setCurrentIndex(mode->count() - 1);
        // No countdown: each question stays until the learner moves on.
        QVERIFY(!frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        QVERIFY(!mainControl<QLabel>("lblAutoNext")->isVisibleTo(frmMain));
        QVERIFY(answer->isVisibleTo(frmMain) && analysis->isVisibleTo(frmMain));
        QCOMPARE(answer->text(), shownAnswer());
        QVERIFY(analysis->toPlainText().contains(shownAnalysis()));

        frmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        const int before = frmMain->currentIndex();
        // "key A" presses A and "key Right" presses the right arrow; both are sent to frmMain.
        if (move.startsWith(QLatin1String("key ")))
            QTest::keyClick(frmMain, move.endsWith(QLatin1Char('A')) ? Qt::Key_A : Qt::Key_Right);
        else if (move == QLatin1String("button"))
            mainControl<QPushButton>(frmMain->testType() == 3 ? "btnRight" : "btnA")->click();
        else
            mainControl<QPushButton>(qPrintable(move))->click();
        QCOMPARE(frmMain->currentIndex(), before + 1);
        // The next question comes with its own answer and analysis.
        QVERIFY(answer->isVisibleTo(frmMain) && analysis->isVisibleTo(frmMain));
        QCOMPARE(answer->text(), shownAnswer());
        QVERIFY(analysis->toPlainText().contains(shownAnalysis()));
        // Nothing judged or recorded: no mark, no flag, no record, an empty card cell answer.
        QVERIFY(!mainControl<QLabel>("imgRight")->isVisibleTo(frmMain));
        QVERIFY(!mainControl<QLabel>("imgWrong")->isVisibleTo(frmMain));
        // No row of the chapter view may be marked wrong or done, or have a wrong count above
        // zero.
        QCOMPARE(env.value(QStringLiteral("select count(*) from vb_km1_1xiaoche where isWrong = 1 or isDid = 1 or WrongTimes > 0")),
                 QStringLiteral("0"));
        QVERIFY(Records().AnswersOf(examinee()).isEmpty());
        QCOMPARE(cardQuestions().size(), frmMain->testCount());
        for (int n = 1; n <= frmMain->testCount(); ++n) {
            // The hidden card table holds 20 questions per row, so question n sits at row (n-1)/20
            // and column (n-1)%20; for example, n = 45 gives row 2, column 4.
            const QTableWidgetItem *item = mainControl<QTableWidget>("sgHide")->item((n - 1) / 20, (n - 1) % 20);
            QVERIFY(item);
            QCOMPARE(ParseCardCell(item->text()).answer, QString());
        }

        // Back to the learning mode: the answer is hidden and answering judges again.
        mode->setCurrentIndex(0);
        QVERIFY(!answer->isVisibleTo(frmMain) && !analysis->isVisibleTo(frmMain));
        frmMain->AnswerTest(shownAnswer());
        // Exactly one answer is recorded, the one given after memorise mode was left.
        QCOMPARE(Records().AnswersOf(examinee()).size(), 1);
        QVERIFY(env.dialogs.errors.isEmpty());
    }
};

// QTEST_MAIN supplies main() and runs the slots; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestRecordWindows)
#include "tst_ui_record.moc"
