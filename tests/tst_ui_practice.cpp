/*
 * Tests practice on the main window: the answer card, answering by key and by button, the saved
 * sequential place and its resume offer, the chapter, topic, wrong-question and not-done runs, the
 * picture box, auto-advance, skins and what assistive technology reads. The answer state is kept
 * in the hidden grid sgHide, 20 cells per row, each cell's text holding the number, id, given
 * answer, result and table, such as "2{2}[A]【0】《tb_km1_chapter1》", where -1 is unanswered, 0 wrong
 * and 1 right. Each test builds a TestEnv, startProgram writes the group and read-aloud settings
 * and shows the forms, and cleanup destroys them afterwards. Showing a question takes MoveFocus,
 * GetCellText and ShowTest in that order.
 */
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/PictureBox.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/IniHelper.h"
#include "practice/AnswerCard.h"
#include "practice/CardText.h"
#include "practice/SoundPlayer.h"
#include "practice/uframStudy.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmWrong.h"
#include "exam/ufrmTesting.h"
#include "settings/Skins.h"
#include "settings/ufrmSetting.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// Finds a control of the main window by object name through the test support's FindControl.
template <typename T>
T *mainControl(const char *name)
{
    return FindControl<T>(frmMain, QLatin1String(name));
}

QTableWidget *hiddenCard() { return mainControl<QTableWidget>("sgHide"); }

// Card numbers start at 1 and each row of the hidden grid holds 20: number 21 is row 1, column 0,
// and number 20 is row 0, column 19. A cell with no item gives an empty string.
QString cell(int number)
{
    const QTableWidgetItem *item = hiddenCard()->item((number - 1) / 20, (number - 1) % 20);
    return item ? item->text() : QString();
}

// Every cell's "table:id", in card order.
QStringList cardQuestions()
{
    // Goes through numbers 1 to testCount, parses each cell with ParseCardCell and keeps only the
    // table and id, so the list shows the order of questions whatever has been answered.
    QStringList list;
    for (int n = 1; n <= frmMain->testCount(); ++n) {
        const CardCell c = ParseCardCell(cell(n));
        list << c.table + QLatin1Char(':') + c.id;
    }
    return list;
}

void startProgram(TestEnv &env, int car = 1, bool readAloud = false)
{
    // The group and the read-aloud switch are written before CreateForms; readAloud defaults to
    // false, so speech stays off unless a test asks for it.
    QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), car));
    QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), readAloud));
    CreateForms();
    frmMain->show();
    QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
    // The examinee id is set during the first show; waiting for it as well lets tests use
    // CurrentUserID, for example in tb_answer rows, straight away.
    QTRY_VERIFY(!CurrentUserID.isEmpty());
    Q_UNUSED(env);
}

// Opens a vehicle-group item and runs one entry of its practice frame.
TframStudy *runEntry(int car, const QString &entry)
{
    // When the open frame is not a practice frame, the cast gives null, no entry runs and null is
    // returned for the caller to check.
    frmMain->navBar()->openItem(car);
    auto *frame = qobject_cast<TframStudy *>(frmMain->navBar()->openFrame());
    if (frame)
        frame->RunEntry(entry);
    return frame;
}

void clickButton(const char *name)
{
    mainControl<QPushButton>(name)->click();
}

// Shows question n of the card, as selecting its cell does.
void showQuestion(int n)
{
    // MoveFocus selects the card position, GetCellText reads the cell and ShowTest displays it.
    // GetCellText takes the column first and the row second, the reverse of cell(): n = 21 gives
    // column 0, row 1.
    frmMain->MoveFocus(n);
    frmMain->GetCellText((n - 1) % 20, (n - 1) / 20);
    frmMain->ShowTest();
}

QString questionText()
{
    return mainControl<QLabel>("lblQuestion")->text();
}

// The colour painted at a point of a visible card cell.
QColor cardPixel(QTableWidget *card, int n, QPoint offset)
{
    // The cell is located with the card's own column count, so this works for cards of any width;
    // the whole viewport is grabbed and the pixel read at the offset from the cell's top-left
    // corner.
    const QRect r = card->visualRect(card->model()->index((n - 1) / card->columnCount(), (n - 1) % card->columnCount()));
    return card->viewport()->grab().toImage().pixelColor(r.topLeft() + offset);
}

// Makes the main window active and gives w the keyboard focus.
void focusOn(QWidget *w)
{
    frmMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frmMain));
    w->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

// SavePlaceNow writes a pending place at once instead of after the delay, so the value read back
// for the group's key is current.
int savedPlace(int car)
{
    frmMain->SavePlaceNow();
    return AppSettings::ReadInt(AppSettings::LastTestIdKey(car));
}

// Records clip names instead of playing them; the main window takes it through setSoundPlayer, and
// tests compare the list of clips played for judged answers.
class RecordingSound : public SoundPlayer
{
public:
    QStringList clips;
    void Play(const QString &clip) override { clips << clip; }
};

}  // namespace

class TestPractice : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { DestroyForms(); }

    void sequentialCardAtStartUp()
    {
        TestEnv env;
        startProgram(env);
        QCOMPARE(frmMain->testCount(), 16);
        {
            // The card's columns share its width.
            frmMain->resize(1100, 760);
            QTableWidget *card = mainControl<QTableWidget>("sgShow");
            // Each of the 20 columns gets the card's width less 50, divided by 20 and rounded to
            // the nearest pixel: a card 1050 wide gives columns of 50. QTRY_COMPARE waits for the
            // resize to be laid out.
            QTRY_COMPARE(card->columnWidth(0), int(std::nearbyint((card->width() - 50) / 20.0)));
            // The rounding must not push the 20 columns past the viewport's width.
            QVERIFY(card->columnWidth(0) * 20 <= card->viewport()->width());
        }
        QCOMPARE(cell(1), QStringLiteral("1{1}[]【-1】《tb_km1_chapter1》"));
        QCOMPARE(cell(5), QStringLiteral("5{1}[]【-1】《tb_km1_chapter2》"));
        // Sixteen questions fit in one row of 20.
        QCOMPARE(hiddenCard()->rowCount(), 1);
        QCOMPARE(frmMain->currentIndex(), 1);
        QVERIFY(mainControl<QLabel>("lblQuestion")->text().startsWith(QStringLiteral("1. tb_km1_chapter1 第1题")));
        QVERIFY(env.dialogs.confirms.isEmpty());
        QCOMPARE(frmMain->questionBox()->title(), QStringLiteral("【小车类科目一 C1/C2/C3/C4】题库共 16 题"));
        // The start-up list is the group's sequential list: answering moves its place.
        frmMain->AnswerTest(QStringLiteral("对"));
        frmMain->SavePlaceNow();
        // The default of -5 tells a missing key apart from a saved place; answering question 1
        // saves 1.
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID1"), -5, env.configFile()), 1);
    }

    void resumeOffer_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("savedAfter");
        // An accepted offer keeps the saved place until the next answer moves it.
        QTest::newRow("10 is not offered") << 10 << true << false << 1 << 10;
        QTest::newRow("11 accepted") << 11 << true << true << 11 << 11;
        QTest::newRow("11 declined") << 11 << false << true << 1 << 11;
        QTest::newRow("beyond the list resumes at its end") << 99 << true << true << 16 << 99;
    }
    void resumeOffer()
    {
        QFETCH(int, saved);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(int, index);
        QFETCH(int, savedAfter);
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("LastTestID1"), saved));
        // TestEnv answers the confirm with the queued value instead of showing a dialog. The
        // answer is queued before startProgram because the offer comes during the first show.
        env.dialogs.confirmAnswers.enqueue(answer);
        startProgram(env);
        QCOMPARE(env.dialogs.confirms.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(env.dialogs.confirms.first(),
                     QStringLiteral("上次【顺序练习】到第 %1 题，\r\r是否继续上次的练习进度？").arg(saved));
        QCOMPARE(frmMain->currentIndex(), index);
        QCOMPARE(AppSettings::ReadInt(QStringLiteral("LastTestID1")), savedAfter);
    }

    void sequentialEntrySavesThePositionWhileAnswering()
    {
        TestEnv env;
        startProgram(env);
        runEntry(1, QStringLiteral("顺序练习"));
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("题库共 16 题［顺序练习］")));
        frmMain->MoveFocus(13);
        frmMain->GetCellText(12, 0);
        frmMain->ShowTest();
        frmMain->AnswerTest(QStringLiteral("对"));
        QCOMPARE(savedPlace(1), 13);
    }

    void wrongThenRightAnswerColoursCellAndUpdatesFlags()
    {
        TestEnv env;
        startProgram(env);
        // Installed before any answer, so every judged answer's clip is recorded.
        auto *sound = new RecordingSound;
        frmMain->setSoundPlayer(sound);
        // With AutoNext off the current question stays after an answer; AutoAnswer on shows the
        // right answer after a wrong one; AutoAnalysis off leaves the analysis hidden.
        Config.AutoNext = false;
        Config.AutoAnswer = true;
        Config.AutoAnalysis = false;
        // Question 2 is tb_km1_chapter1 id 2, single choice with answer B.
        QTest::keyClick(frmMain, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 2);
        QCOMPARE(frmMain->testType(), 1);
        // A letter key judges a single-choice question at once: the wrong A is recorded as
        // "[A]【0】", the right answer is shown, and btnSetWrong is disabled since the question is
        // now in the wrong set.
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(cell(2), QStringLiteral("2{2}[A]【0】《tb_km1_chapter1》"));
        QVERIFY(mainControl<QLabel>("lblAnswer")->isVisibleTo(frmMain));
        QCOMPARE(mainControl<QPushButton>("btnShowAnswer")->text(), QStringLiteral("显试题分析"));
        QVERIFY(!mainControl<QPushButton>("btnSetWrong")->isEnabled());
        // Two wrong answers leave isWrong 1, WrongTimes 2 and isDid 0; the right B then only sets
        // isDid to 1.
        QTest::keyClick(frmMain, Qt::Key_C);
        QCOMPARE(env.value(QStringLiteral("select isWrong || '/' || WrongTimes || '/' || isDid from tb_km1_chapter1 where id = 2")),
                 QStringLiteral("1/2/0"));
        QTest::keyClick(frmMain, Qt::Key_B);
        QCOMPARE(cell(2), QStringLiteral("2{2}[B]【1】《tb_km1_chapter1》"));
        // Right: done, but still in the wrong set (the wrong dialog's switch is off).
        QCOMPARE(env.value(QStringLiteral("select isWrong || '/' || WrongTimes || '/' || isDid from tb_km1_chapter1 where id = 2")),
                 QStringLiteral("1/2/1"));
        // One clip per judged answer, in the order answered.
        QCOMPARE(sound->clips, (QStringList{"Child_Wrong", "Child_Wrong", "Child_Right"}));
        // Each judged answer is in the current examinee's record, with the flags.
        QCOMPARE(env.value(QStringLiteral("select group_concat(UserID || ' ' || QuestionUid || ' ' || Answer || ' ' || IsRight || ' ' || Source, ',') "
                                          "from (select * from tb_answer order by id)")),
                 QStringLiteral("%1 k1c1-0002 A 0 practice,%1 k1c1-0002 C 0 practice,%1 k1c1-0002 B 1 practice").arg(CurrentUserID));
        // The wrong count is shown with the chapter.
        frmMain->ShowTest();
        QCOMPARE(mainControl<QGroupBox>("gbAnswerArea")->title(),
                 QStringLiteral("【章节: tb_km1_chapter1 章节】   【本题已做错 2 次】"));
    }

    void cellColours()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        frmMain->AnswerTest(QStringLiteral("错"));  // question 1 is 对
        QTableWidget *card = mainControl<QTableWidget>("sgShow");
        // The card is enlarged so the sampled cells are laid out; each sample is taken 3 pixels in
        // from a cell's top-left corner.
        card->resize(800, 200);
        card->setCurrentCell(0, 5);  // move the selection colour away
        auto colourAt = [&](int column) {
            const QImage image = card->grab().toImage();
            const QRect r = card->visualRect(card->model()->index(0, column));
            return QColor(image.pixel(r.left() + 3, r.top() + 3));
        };
        // A wrong answer paints the cell red; answering the same question right repaints it green,
        // while the unanswered cell beside it is neither.
        QCOMPARE(colourAt(0), QColor(255, 0, 0));
        frmMain->MoveFocus(1);
        frmMain->GetCellText(0, 0);
        frmMain->ShowTest();
        frmMain->AnswerTest(QStringLiteral("对"));
        card->setCurrentCell(0, 5);
        QCOMPARE(colourAt(0), QColor(0, 128, 0));
        QVERIFY(colourAt(1) != QColor(0, 128, 0) && colourAt(1) != QColor(255, 0, 0));
    }

    void multipleChoiceIsCommittedByOk()
    {
        TestEnv env;
        // Group 6, whose third card question is a multiple-choice one.
        startProgram(env, 6);
        Config.AutoNext = false;
        auto *sound = new RecordingSound;
        frmMain->setSoundPlayer(sound);
        frmMain->MoveFocus(3);  // tb_km4_chapter1 id 3: multiple choice, answer AC
        frmMain->GetCellText(2, 0);
        frmMain->ShowTest();
        QCOMPARE(frmMain->testType(), 2);
        QVERIFY(mainControl<QPushButton>("btnSelectedOK")->isEnabled());
        // Letter keys toggle a multiple-choice selection, shown in letter order: C, D, A shows
        // "ACD", and a second D removes D again. Nothing is judged or played until the selection
        // is committed.
        for (Qt::Key key : {Qt::Key_C, Qt::Key_D, Qt::Key_A})
            QTest::keyClick(frmMain, key);
        QCOMPARE(mainControl<QLabel>("lblUserAnswer")->text(), QStringLiteral("ACD"));
        QTest::keyClick(frmMain, Qt::Key_D);
        QCOMPARE(mainControl<QLabel>("lblUserAnswer")->text(), QStringLiteral("AC"));
        QCOMPARE(cell(3), QStringLiteral("3{3}[]【-1】《tb_km4_chapter1》"));  // nothing recorded yet
        QVERIFY(sound->clips.isEmpty());
        // OK commits AC: the cell records it as right, one clip plays and the question is marked
        // done.
        clickButton("btnSelectedOK");
        QCOMPARE(cell(3), QStringLiteral("3{3}[AC]【1】《tb_km4_chapter1》"));
        QCOMPARE(sound->clips, QStringList{"Child_Right"});
        QCOMPARE(env.value(QStringLiteral("select isDid from tb_km4_chapter1 where id = 3")), QStringLiteral("1"));
        // Confirming with no letter chosen is wrong.
        frmMain->ShowTest();
        // After ShowTest the recorded AC is the starting selection, so A and C turn both letters
        // off, and O commits the empty selection, recorded as wrong with no letters.
        QTest::keyClick(frmMain, Qt::Key_A);
        QTest::keyClick(frmMain, Qt::Key_C);
        QTest::keyClick(frmMain, Qt::Key_O);
        QCOMPARE(cell(3), QStringLiteral("3{3}[]【0】《tb_km4_chapter1》"));
    }

    void trueFalseAndNavigationKeys()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = true;
        // Question 1 is true/false (type 3): only the 对 and 错 buttons show, and the A key answers
        // 对. With AutoNext on, a right answer moves to question 2.
        QCOMPARE(frmMain->testType(), 3);
        QVERIFY(mainControl<QPushButton>("btnRight")->isVisibleTo(frmMain));
        QVERIFY(!mainControl<QPushButton>("btnA")->isVisibleTo(frmMain));
        QCOMPARE(mainControl<QLabel>("lblQuestion")->text(), QStringLiteral("1. tb_km1_chapter1 第1题\n\n"));
        QTest::keyClick(frmMain, Qt::Key_A);  // 对, right: the next question follows
        QCOMPARE(cell(1), QStringLiteral("1{1}[对]【1】《tb_km1_chapter1》"));
        QCOMPARE(frmMain->currentIndex(), 2);
        // Left twice from question 2 stops at 1; there is no wrap backwards.
        QTest::keyClick(frmMain, Qt::Key_Left);
        QTest::keyClick(frmMain, Qt::Key_Left);
        QCOMPARE(frmMain->currentIndex(), 1);  // the first stays the first
        // MoveFocus and GetCellText on question 16, the last, are enough for Right to move on from
        // it without ShowTest.
        frmMain->MoveFocus(16);
        frmMain->GetCellText(15, 0);
        QTest::keyClick(frmMain, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 1);  // wraps to the start
    }

    void analysisToggleAndErrorProneButton()
    {
        TestEnv env;
        startProgram(env);
        QPushButton *show = mainControl<QPushButton>("btnShowAnswer");
        // The toggle shows the analysis and flips its caption; moving to the next question hides
        // it and restores the caption.
        show->click();
        QCOMPARE(show->text(), QStringLiteral("隐试题分析"));
        QVERIFY(mainControl<QTextEdit>("memAnalysis")->isVisibleTo(frmMain));
        QVERIFY(mainControl<QTextEdit>("memAnalysis")->toPlainText().startsWith(QStringLiteral("【试题分析】\n《道路交通安全法》")));
        clickButton("btnNext");
        QCOMPARE(show->text(), QStringLiteral("显试题分析"));
        QVERIFY(!mainControl<QTextEdit>("memAnalysis")->isVisibleTo(frmMain));
        // btnSetWrong puts the now-current question 2 into the wrong set and then disables itself.
        clickButton("btnSetWrong");
        QCOMPARE(env.value(QStringLiteral("select isWrong from tb_km1_chapter1 where id = 2")), QStringLiteral("1"));
        QVERIFY(!mainControl<QPushButton>("btnSetWrong")->isEnabled());
    }

    void picturesShowAndOpenFullSize()
    {
        TestEnv env;
        startProgram(env);
        frmMain->MoveFocus(6);  // tb_km1_chapter2 id 2 has a JPEG
        frmMain->GetCellText(5, 0);
        frmMain->ShowTest();
        PictureBox *box = mainControl<PictureBox>("imgTest");
        QVERIFY(box->HasPicture());
        // A JPEG is stretched to the box, while the animation plays as a movie; a click on the box
        // opens the full-size window.
        QVERIFY(box->stretch());
        frmMain->MoveFocus(7);  // id 3: the animation
        frmMain->GetCellText(6, 0);
        frmMain->ShowTest();
        QVERIFY(box->HasPicture());
        QVERIFY(box->movie());
        emit box->clicked();
        QWidget *big = frmMain->findChild<QWidget *>(QStringLiteral("frmBigPic"));
        QVERIFY(big && big->isVisible());
        // Resizing from an edge keeps the top-left corner; the size has a floor of 10.
        box->setGeometry(5, 5, 320, 180);
        // The cursor shape tells the drag kind: on the right edge a horizontal resize, at a corner
        // a diagonal resize, and inside a move.
        QCOMPARE(box->ShapeAt(QPoint(319, 90)), Qt::SizeHorCursor);
        QCOMPARE(box->ShapeAt(QPoint(1, 1)), Qt::SizeFDiagCursor);
        QCOMPARE(box->ShapeAt(QPoint(100, 90)), Qt::SizeAllCursor);
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(319, 90));
        // The move is built by hand so that it carries the held left button.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 90), box->mapToGlobal(QPointF(5, 90)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 90));
        // Dragging the right edge from x 319 to x 5 would leave no width, so the width stops at
        // the floor of 10 while the left edge stays at 5.
        QCOMPARE(box->geometry(), QRect(5, 5, 10, 90));
    }

    void nothingShownMeansNoAnswers()
    {
        TestEnv env;
        startProgram(env);
        // A query that matches nothing leaves no questions and no cell text, and the A key then
        // changes no flag in the view.
        frmMain->setStringGridContent(QStringLiteral("select id, TableName from vb_km1_1xiaoche where id > 1000"));
        QCOMPARE(frmMain->testCount(), 0);
        QVERIFY(frmMain->cellText().isEmpty());
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(env.value(QStringLiteral("select count(*) from vb_km1_1xiaoche where isWrong = 1 or isDid = 1")), QStringLiteral("0"));
        // A question without a kind letter shows no answer buttons and ignores keys.
        env.exec(QStringLiteral("update tb_km1_chapter1 set SpecialID = 'A' where id = 1"));
        // An empty query reloads the card, so question 1 is read again with the changed row and
        // gets type 0.
        frmMain->setStringGridContent(QString());
        QCOMPARE(frmMain->testType(), 0);
        QVERIFY(!mainControl<QPushButton>("btnRight")->isVisibleTo(frmMain));
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(cell(1), QStringLiteral("1{1}[]【-1】《tb_km1_chapter1》"));
    }

    void chapterRunUsesTheChapterIds()
    {
        TestEnv env;
        startProgram(env);
        // The chapter entry of group 3 switches CurrentCar to 3, turns order practice off and
        // opens frmChapter, listing five chapters with their question counts.
        runEntry(3, QStringLiteral("章节练习"));
        QCOMPARE(CurrentCar, 3);
        QVERIFY(!IsOrderPractice);
        QListWidget *list = frmChapter->list();
        QVERIFY(frmChapter->isVisible());
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(4)->text(), QStringLiteral("tb_km1_chapter6_huoche 章节（4）"));
        list->item(4)->setCheckState(Qt::Checked);
        list->item(0)->setCheckState(Qt::Checked);
        // StartPractice(true) runs the ticked chapters in list order, hides the dialog and keeps
        // the group's count of 20 in the title, with the run named in its suffix.
        frmChapter->StartPractice(true);
        QVERIFY(!frmChapter->isVisible());
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter1:1", "tb_km1_chapter1:2", "tb_km1_chapter1:3", "tb_km1_chapter1:4",
                                               "tb_km1_chapter6_huoche:1", "tb_km1_chapter6_huoche:2", "tb_km1_chapter6_huoche:3",
                                               "tb_km1_chapter6_huoche:4"}));
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("题库共 20 题［章节练习 - 顺序练习］")));
        // No chapter ticked: an empty run.
        runEntry(3, QStringLiteral("章节练习"));
        // With no chapter ticked the run is empty, unlike the topic dialog below, which then falls
        // back to the whole group.
        frmChapter->StartPractice(false);
        QCOMPARE(frmMain->testCount(), 0);
    }

    void specialRunListsEachQuestionOnce()
    {
        TestEnv env;
        startProgram(env);
        runEntry(1, QStringLiteral("专项练习"));
        QListWidget *list = frmSpecial->list();
        // Eighteen topics, each with its question count; M has none and O has two.
        QCOMPARE(list->count(), 18);
        QCOMPARE(list->item(12)->text(), QStringLiteral("M.记分题（0）"));
        QCOMPARE(list->item(14)->text(), QStringLiteral("O.标志题（2）"));
        list->item(14)->setCheckState(Qt::Checked);  // O
        list->item(1)->setCheckState(Qt::Checked);   // B: the same two questions and the animation
        frmSpecial->StartPractice(true);
        // Questions in both ticked topics appear once: the union is three questions, in table and
        // id order.
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter2:2", "tb_km1_chapter2:3", "tb_km1_chapter2:4"}));
        // Nothing ticked: the whole group.
        runEntry(1, QStringLiteral("专项练习"));
        frmSpecial->StartPractice(false);
        QCOMPARE(frmMain->testCount(), 16);
    }

    void clickingTheTreeRunsTheSelectedEntry()
    {
        TestEnv env;
        startProgram(env);
        frmMain->navBar()->openItem(2);
        auto *frame = qobject_cast<TframStudy *>(frmMain->navBar()->openFrame());
        QVERIFY(frame);
        frmMain->resize(1000, 900);
        QTreeWidget *tree = frame->tree();
        // The click lands on the second entry, which runs random practice for group 2 and sets
        // CurrentCar to 2.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        QCOMPARE(CurrentCar, 2);
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［随机练习］")));
        QCOMPARE(frmMain->testCount(), 20);
        // A click below the entries runs the selected one again.
        frmMain->setStringGridContent(QStringLiteral("select id, TableName from vb_km1_2keche where id = 1"));
        QCOMPARE(frmMain->testCount(), 5);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(20, tree->viewport()->height() - 3));
        QCOMPARE(frmMain->testCount(), 20);
    }

    void wrongAndUndoneRuns()
    {
        TestEnv env;
        startProgram(env);
        // Chapter 3's ids 2 and 4 are made wrong with WrongTimes equal to their ids, and the run
        // lists id 4, with 4 wrong answers, before id 2, with 2.
        env.exec(QStringLiteral("update tb_km1_chapter3 set isWrong = 1, WrongTimes = id where id in (2, 4)"));
        // Every question of chapter 1 is marked done, so the not-done run below leaves them out.
        env.exec(QStringLiteral("update tb_km1_chapter1 set isDid = 1"));
        runEntry(1, QStringLiteral("错题练习"));
        QWidget *wrong = frmWrong;
        QCOMPARE(wrong->findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), QStringLiteral("当前题库错题数量有：2 题"));
        // Ticking the box before StartPractice turns on autoWrongClear, which stays on for later
        // runs.
        wrong->findChild<QCheckBox *>(QStringLiteral("cbAutoSetIsWrongFalse"))->setChecked(true);
        frmWrong->StartPractice(true);
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter3:4", "tb_km1_chapter3:2"}));
        QVERIFY(frmMain->autoWrongClear());
        // With the switch on, a right answer leaves the wrong set, in any later run.
        runEntry(1, QStringLiteral("随机练习"));
        QCOMPARE(frmMain->testCount(), 16);
        // The card is narrowed to chapter 3's id 4 alone so AnswerTest answers that question; the
        // right B gives isWrong 0 and isDid 1, read as "01".
        frmMain->setStringGridContent(QStringLiteral("select id, TableName from vb_km1_1xiaoche where TableName = 'tb_km1_chapter3' and id = 4"));
        frmMain->AnswerTest(QStringLiteral("B"));
        QCOMPARE(env.value(QStringLiteral("select isWrong || isDid from tb_km1_chapter3 where id = 4")), QStringLiteral("01"));

        runEntry(1, QStringLiteral("未做习题"));
        frmUndo->StartPractice(true);
        QCOMPARE(frmMain->testCount(), 11);  // 16 less chapter 1 and the one just answered
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［未做习题 - 顺序练习］")));
    }

    void maintenanceButtonsAskAndActOnTheCurrentGroup()
    {
        TestEnv env;
        startProgram(env);
        // Chapter 1 of group 1 and a chapter of another group each get four questions flagged
        // wrong three times and done, so the other chapter sums to 4/12/4.
        env.exec(QStringLiteral("update tb_km1_chapter1 set isWrong = 1, WrongTimes = 3, isDid = 1"));
        env.exec(QStringLiteral("update tb_km1_chapter7_motuo set isWrong = 1, WrongTimes = 3, isDid = 1"));
        runEntry(1, QStringLiteral("错题练习"));
        // The first confirm is declined, so the clear does nothing and the sum stays 4; an
        // accepted confirm clears the flags and updates the count shown.
        env.dialogs.confirmAnswers.enqueue(false);
        frmWrong->btnClearClick();
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) from tb_km1_chapter1")), QStringLiteral("4"));
        env.dialogs.confirmAnswers.enqueue(true);
        frmWrong->btnClearClick();
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) from tb_km1_chapter1")), QStringLiteral("0"));
        QCOMPARE(frmWrong->findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), QStringLiteral("当前题库错题数量有：0 题"));
        env.dialogs.confirmAnswers.enqueue(true);
        // The wrong count and the done flags each have their own button, and each asks before
        // acting.
        frmWrong->btnClearWrongTimesZeroClick();
        QCOMPARE(env.value(QStringLiteral("select sum(WrongTimes) from tb_km1_chapter1")), QStringLiteral("0"));
        env.dialogs.confirmAnswers.enqueue(true);
        frmUndo->btnResetClick();
        QCOMPARE(env.value(QStringLiteral("select sum(isDid) from tb_km1_chapter1")), QStringLiteral("0"));
        // Another group's questions are untouched.
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) || '/' || sum(WrongTimes) || '/' || sum(isDid) from tb_km1_chapter7_motuo")),
                 QStringLiteral("4/12/4"));
    }

    void autoAdvanceEveryNPlusOneTicks()
    {
        TestEnv env;
        startProgram(env);
        QComboBox *combo = mainControl<QComboBox>("cbAutoNext");
        // Twenty-five entries: index 0 turns auto-advance off, index 1 is 3 seconds, index 23 is
        // 25 seconds and index 24 is the reciting mode.
        QCOMPARE(combo->count(), 25);
        QCOMPARE(combo->itemText(1), QStringLiteral("3  秒跳转"));
        QCOMPARE(combo->itemText(23), QStringLiteral("25秒跳转"));
        QCOMPARE(combo->itemText(24), QStringLiteral("背题模式"));  // no countdown of its own
        combo->setCurrentIndex(1);
        QLabel *label = mainControl<QLabel>("lblAutoNext");
        QCOMPARE(label->text(), QStringLiteral("3"));
        QVERIFY(frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        // Ticks are driven by hand: three ticks count 3 down to 0 without moving, and the fourth
        // advances and restarts at 3, so N seconds take N+1 ticks.
        for (int tick = 1; tick <= 3; ++tick)
            frmMain->tmAutoNextTimer();
        QCOMPARE(label->text(), QStringLiteral("0"));
        QCOMPARE(frmMain->currentIndex(), 1);
        frmMain->tmAutoNextTimer();  // the fourth tick advances
        QCOMPARE(frmMain->currentIndex(), 2);
        QCOMPARE(label->text(), QStringLiteral("3"));
        // Index 0 stops the timer and hides the countdown label.
        combo->setCurrentIndex(0);
        QVERIFY(!frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        QVERIFY(!label->isVisibleTo(frmMain));
    }

    void everySkinKeepsTheQuestionFontSize()
    {
        TestEnv env;
        // The font size is stored before start so the question label starts at 30 points.
        QVERIFY(AppSettings::WriteInt(QStringLiteral("FontSize"), 30));
        startProgram(env);
        QLabel *question = mainControl<QLabel>("lblQuestion");
        QCOMPARE(question->font().pointSize(), 30);
        frmMain->navBar()->openItem(11);
        auto *tree = frmMain->navBar()->openFrame()->findChild<QTreeWidget *>();
        // Each theme entry is made current and its itemClicked emitted, as a click would;
        // processEvents lets the skin apply before the size is checked.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            tree->setCurrentItem(tree->topLevelItem(i));
            emit tree->itemClicked(tree->topLevelItem(i), 0);
            QCoreApplication::processEvents();
            QCOMPARE(question->font().pointSize(), 30);
        }
    }

    // ---- The sequential place -------------------------------------------

    void onlyTheGroupsSequentialListMovesItsPlace_data()
    {
        // Only the group's sequential entry saves the place and offers it again; the random entry
        // and the ordered runs of the dialogs do neither.
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("offers");
        QTest::newRow("sequential entry") << "顺序练习" << true << true;
        QTest::newRow("random entry") << "随机练习" << false << false;
        QTest::newRow("ordered chapter run") << "章节练习" << false << false;
        QTest::newRow("ordered wrong-question run") << "错题练习" << false << false;
        QTest::newRow("ordered not-done run") << "未做习题" << false << false;
    }
    void onlyTheGroupsSequentialListMovesItsPlace()
    {
        QFETCH(QString, run);
        QFETCH(bool, saves);
        QFETCH(bool, offers);
        TestEnv env;
        // The saved place of 12 makes a sequential run ask, and chapter 1 is marked wrong so the
        // wrong-question run has questions to show.
        QVERIFY(AppSettings::WriteInt(QStringLiteral("LastTestID1"), 12));
        env.exec(QStringLiteral("update tb_km1_chapter1 set isWrong = 1, WrongTimes = 1"));
        startProgram(env);  // the offer at start-up is declined
        QCOMPARE(env.dialogs.confirms.size(), 1);
        TframStudy *frame = runEntry(1, run);
        // The dialog runs need StartPractice(true) to load an ordered list; the chapter run ticks
        // chapter 1 first.
        if (run == QStringLiteral("章节练习")) {
            frmChapter->list()->item(0)->setCheckState(Qt::Checked);
            frmChapter->StartPractice(true);
        } else if (run == QStringLiteral("错题练习")) {
            frmWrong->StartPractice(true);
        } else if (run == QStringLiteral("未做习题")) {
            frmUndo->StartPractice(true);
        }
        QVERIFY(frame);
        // A second confirm appears only when the entry offered the saved place again.
        QCOMPARE(env.dialogs.confirms.size(), offers ? 2 : 1);
        QVERIFY(frmMain->testCount() >= 3);
        showQuestion(3);
        frmMain->AnswerTest(QStringLiteral("A"));
        // After answering question 3, only the sequential entry moves the saved place to 3; the
        // others leave it at 12.
        QCOMPARE(savedPlace(1), saves ? 3 : 12);
    }

    void acceptingTheOfferKeepsThePlaceAndAnswersMoveItOn()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("LastTestID1"), 12));
        env.dialogs.confirmAnswers.enqueue(true);
        startProgram(env);
        // The accepted offer resumes at question 12, and its text starts with that number.
        QCOMPARE(frmMain->currentIndex(), 12);
        QVERIFY(questionText().startsWith(QStringLiteral("12. ")));
        QCOMPARE(AppSettings::ReadInt(QStringLiteral("LastTestID1")), 12);  // quitting now keeps it
        frmMain->AnswerTest(QStringLiteral("A"));
        // MoveTest(true) goes to the next question, 13, whose answer moves the saved place on.
        frmMain->MoveTest(true);
        frmMain->AnswerTest(QStringLiteral("A"));
        // Written by itself within a second, without waiting for the window to close.
        QTRY_COMPARE(AppSettings::ReadInt(QStringLiteral("LastTestID1")), 13);
    }

    void aPendingPlaceIsWrittenBeforeItCouldBeLost_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("the window closes") << "close";
        QTest::newRow("another list loads") << "random";
    }
    void aPendingPlaceIsWrittenBeforeItCouldBeLost()
    {
        QFETCH(QString, then);
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        showQuestion(7);
        frmMain->AnswerTest(QStringLiteral("A"));
        // Not yet on disk: the write waits a second.
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID1"), -5, env.configFile()), -5);
        // Both closing the window and loading another list write the pending place at once, so 7
        // is on disk right after, without waiting.
        if (then == QLatin1String("close"))
            frmMain->close();
        else
            runEntry(1, QStringLiteral("随机练习"));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID1"), -5, env.configFile()), 7);
    }

    void anotherGroupsEntryLeavesTheCardsPlaceTitleAndChapters()
    {
        TestEnv env;
        // Group 7's list has four questions.
        startProgram(env, 7);
        const QString title = frmMain->questionBox()->title();
        QCOMPARE(title, QStringLiteral("【摩托车科目四 D/E/F】题库共 4 题"));
        // The small car's exam notice and chapter dialog change the group selected, not the card.
        runEntry(1, QStringLiteral("全真模拟"));
        QCOMPARE(CurrentCar, 1);
        // Closing the chapter dialog without starting leaves the card and its title as they were.
        runEntry(1, QStringLiteral("章节练习"));
        frmChapter->close();
        QCOMPARE(frmMain->questionBox()->title(), title);
        showQuestion(2);
        QCOMPARE(mainControl<QGroupBox>("gbAnswerArea")->title(), QStringLiteral("【章节: tb_km4_chapter8_motuo 章节】"));
        frmMain->AnswerTest(QStringLiteral("B"));
        // The place is saved under group 7's key, the card's group, and group 1's key stays
        // unwritten at the default of -5.
        QCOMPARE(savedPlace(7), 2);
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID1"), -5, env.configFile()), -5);
    }

    void titlesDescribeEachRunWithoutPilingUp()
    {
        TestEnv env;
        startProgram(env);
        const QString car1 = QStringLiteral("【小车类科目一 C1/C2/C3/C4】题库共 16 题");
        // Each run replaces the bracketed suffix after the count instead of adding to it.
        runEntry(1, QStringLiteral("顺序练习"));
        QCOMPARE(frmMain->questionBox()->title(), car1 + QStringLiteral("［顺序练习］"));
        runEntry(1, QStringLiteral("随机练习"));
        QCOMPARE(frmMain->questionBox()->title(), car1 + QStringLiteral("［随机练习］"));
        runEntry(1, QStringLiteral("章节练习"));
        frmChapter->list()->item(1)->setCheckState(Qt::Checked);
        frmChapter->StartPractice(true);
        // A chapter run started ordered adds its own part to the suffix.
        QCOMPARE(frmMain->questionBox()->title(), car1 + QStringLiteral("［章节练习 - 顺序练习］"));
        runEntry(3, QStringLiteral("随机练习"));
        QCOMPARE(frmMain->questionBox()->title(), QStringLiteral("【货车类科目一 A2/B2】题库共 20 题［随机练习］"));
        // A run whose query fails leaves the card and its title as they were.
        QVERIFY(!RunAction([] { frmMain->setStringGridContent(QStringLiteral("select nothing from nowhere"), {}, QStringLiteral("［x］")); }));
        QCOMPARE(frmMain->questionBox()->title(), QStringLiteral("【货车类科目一 A2/B2】题库共 20 题［随机练习］"));
        QCOMPARE(frmMain->testCount(), 20);
    }

    void anEmptyRunSaysSoAndClearsTheQuestion()
    {
        TestEnv env;
        startProgram(env);
        showQuestion(6);  // a picture question
        QVERIFY(mainControl<PictureBox>("imgTest")->isVisibleTo(frmMain));
        runEntry(1, QStringLiteral("章节练习"));
        frmChapter->StartPractice(false);  // nothing ticked
        QCOMPARE(frmMain->testCount(), 0);
        // StartPractice(false) names a random chapter run in the suffix, even with nothing to
        // show.
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［章节练习 - 随机练习］")));
        QVERIFY(questionText().startsWith(QStringLiteral("没有可练习的试题")));
        QCOMPARE(mainControl<QGroupBox>("gbAnswerArea")->title(), QString());
        QVERIFY(!mainControl<PictureBox>("imgTest")->isVisibleTo(frmMain));
        // With no question, every answer button is hidden and the other controls are disabled.
        for (const char *name : {"btnA", "btnB", "btnC", "btnD", "btnRight", "btnWrong"})
            QVERIFY2(!mainControl<QPushButton>(name)->isVisibleTo(frmMain), name);
        for (const char *name : {"btnSelectedOK", "btnSetWrong", "btnShowAnswer", "btnPre", "btnNext"})
            QVERIFY2(!mainControl<QPushButton>(name)->isEnabled(), name);
        // Keys do nothing on an empty card: the message stays and no flag is set.
        QTest::keyClick(frmMain, Qt::Key_A);
        QTest::keyClick(frmMain, Qt::Key_Right);
        QVERIFY(questionText().startsWith(QStringLiteral("没有可练习的试题")));
        QCOMPARE(env.value(QStringLiteral("select count(*) from vb_km1_1xiaoche where isWrong = 1 or isDid = 1")), QStringLiteral("0"));
        // The next run brings the question and its buttons back.
        runEntry(1, QStringLiteral("顺序练习"));
        QVERIFY(questionText().startsWith(QStringLiteral("1. ")));
        QVERIFY(mainControl<QPushButton>("btnNext")->isEnabled());
        QVERIFY(mainControl<QPushButton>("btnRight")->isVisibleTo(frmMain));
    }

    void theWrongDialogsBoxSwitchesTheWrongSetClearing()
    {
        TestEnv env;
        startProgram(env);
        // All four questions of chapter 1 are made wrong.
        env.exec(QStringLiteral("update tb_km1_chapter1 set isWrong = 1"));
        auto box = [] { return frmWrong->findChild<QCheckBox *>(QStringLiteral("cbAutoSetIsWrongFalse")); };
        runEntry(1, QStringLiteral("错题练习"));
        box()->setChecked(true);
        // StartPractice(false) with the box ticked also turns the switch on.
        frmWrong->StartPractice(false);
        QVERIFY(frmMain->autoWrongClear());
        // A top-level run keeps the switch; the reopened dialog shows it on.
        runEntry(1, QStringLiteral("随机练习"));
        QVERIFY(frmMain->autoWrongClear());
        runEntry(1, QStringLiteral("错题练习"));
        QVERIFY(box()->isChecked());
        // Unticked and started: right answers stay in the wrong set again.
        box()->setChecked(false);
        frmWrong->StartPractice(true);
        QVERIFY(!frmMain->autoWrongClear());
        showQuestion(1);
        // The answer given depends on the question type, 对 for true/false and B otherwise; with
        // the switch off the sum of isWrong stays 4 either way.
        frmMain->AnswerTest(frmMain->testType() == 3 ? QStringLiteral("对") : QStringLiteral("B"));
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) from tb_km1_chapter1")), QStringLiteral("4"));
    }

    // ---- Keys, focus and the card -----------------------------------------

    void practiceKeysReachAFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("answer card") << "card";
        QTest::newRow("practice tree") << "tree";
        QTest::newRow("auto-next combo") << "combo";
        QTest::newRow("next button") << "next";
    }
    void practiceKeysReachAFocusedControl()
    {
        QFETCH(QString, control);
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        // The target is chosen by the row name; the tree row leaves it null, and the tree is taken
        // from group 1's opened frame.
        QWidget *target = control == QLatin1String("card")    ? static_cast<QWidget *>(mainControl<QTableWidget>("sgShow"))
                          : control == QLatin1String("combo") ? static_cast<QWidget *>(mainControl<QComboBox>("cbAutoNext"))
                          : control == QLatin1String("next")  ? static_cast<QWidget *>(mainControl<QPushButton>("btnNext"))
                                                              : nullptr;
        if (!target) {
            frmMain->navBar()->openItem(1);
            target = frmMain->navBar()->openFrame()->findChild<QTreeWidget *>();
        }
        focusOn(target);
        // Question 1 is true/false with the answer 对: B is 错.
        QTest::keyClick(target, Qt::Key_B);
        QCOMPARE(cell(1), QStringLiteral("1{1}[错]【0】《tb_km1_chapter1》"));
        QVERIFY(mainControl<QLabel>("imgWrong")->isVisibleTo(frmMain));
        // Letter and arrow keys reach the practice whatever control has the focus, and the focus
        // stays on that control.
        QTest::keyClick(target, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 2);
        QTest::keyClick(target, Qt::Key_C);  // question 2: single choice
        QCOMPARE(cell(2), QStringLiteral("2{2}[C]【0】《tb_km1_chapter1》"));
        QCOMPARE(QApplication::focusWidget(), target);
    }

    void aWholeRunWithTheKeyboardAlone()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        frmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        // Tab from wherever the focus is, each stop a visible control of the active window.
        auto tabTo = [](auto reached) {
            for (int i = 0; i < 60; ++i) {
                QWidget *w = QApplication::focusWidget();
                QVERIFY(w);
                if (reached(w))
                    return;
                QVERIFY2(w->isVisible() && w->window() == QApplication::activeWindow(), qPrintable(w->objectName()));
                QTest::keyClick(w, Qt::Key_Tab);
            }
            QFAIL("Tab never reached the control");
        };
        // When nothing has the focus yet, one Tab on the window gives the walk its starting point.
        if (!QApplication::focusWidget())
            QTest::keyClick(frmMain, Qt::Key_Tab);
        QToolButton *car = frmMain->navBar()->titleButton(1);
        tabTo([car](QWidget *w) { return w == car; });
        QTest::keyClick(car, Qt::Key_Space);
        QCOMPARE(frmMain->navBar()->openTag(), 1);
        QTest::keyClick(car, Qt::Key_Tab);
        auto *tree = qobject_cast<QTreeWidget *>(QApplication::focusWidget());
        QVERIFY(tree);
        // Moves down until the chapter entry is current; each Down must change the current item,
        // so the loop cannot spin on one entry.
        while (tree->currentItem()->text(0) != QStringLiteral("章节练习")) {
            QTreeWidgetItem *before = tree->currentItem();
            QTest::keyClick(tree, Qt::Key_Down);
            QVERIFY(tree->currentItem() != before);
        }
        // Return runs the entry, which opens frmChapter and makes it the active window.
        QTest::keyClick(tree, Qt::Key_Return);
        QTRY_VERIFY(frmChapter->isActiveWindow());
        // Tick the second chapter and start the ordered run, keys only.
        tabTo([](QWidget *w) { return w == frmChapter->list(); });
        // Down then Space ticks the second chapter.
        QTest::keyClick(frmChapter->list(), Qt::Key_Down);
        QTest::keyClick(frmChapter->list(), Qt::Key_Space);
        QCOMPARE(frmChapter->list()->currentRow(), 1);
        QCOMPARE(frmChapter->list()->item(1)->checkState(), Qt::Checked);
        tabTo([](QWidget *w) { return w->objectName() == QLatin1String("btnOrder"); });
        // Space on btnOrder starts the ordered run; the dialog hides and the main window is active
        // again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!frmChapter->isVisible());
        QTRY_VERIFY(frmMain->isActiveWindow());
        QVERIFY(frmMain->questionBox()->title().contains(QStringLiteral("章节练习")));
        QVERIFY(questionText().contains(QStringLiteral("tb_km1_chapter2")));
        // Answer and move on from whatever has the focus now.
        const QString first = cell(1);
        // The A key answers question 1 from whatever has the focus, changing its cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(cell(1) != first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 2);
        QVERIFY(questionText().startsWith(QStringLiteral("2. ")));
        // The answer card is reached with Tab and its arrows move the question.
        auto *card = mainControl<QTableWidget>("sgShow");
        tabTo([card](QWidget *w) { return w == card; });
        QTest::keyClick(card, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 3);
        QVERIFY(questionText().startsWith(QStringLiteral("3. ")));
    }

    void tabLeavesTheCardAndArrowsMoveWithinIt()
    {
        TestEnv env({6});
        startProgram(env);
        auto *card = mainControl<QTableWidget>("sgShow");
        focusOn(card);
        // Down on the card moves one row, from question 1 to 21, and Right one cell, to 22.
        QTest::keyClick(card, Qt::Key_Down);
        QCOMPARE(frmMain->currentIndex(), 21);
        QVERIFY(questionText().startsWith(QStringLiteral("21. ")));
        QTest::keyClick(card, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 22);
        QTest::keyClick(card, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != card);
        QCOMPARE(frmMain->currentIndex(), 22);  // leaving the card changes no question
        // Tab and Backtab move the focus off the card and back without changing the question.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), card);
        QCOMPARE(frmMain->currentIndex(), 22);
    }

    void theExamCardLetsTabReachHandIn()
    {
        TestEnv env;
        startProgram(env);
        frmTesting->show();
        frmTesting->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmTesting));
        auto *card = FindControl<QTableWidget>(frmTesting, QStringLiteral("sgShow"));
        card->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), card);
        bool reached = false;
        for (int i = 0; i < 30 && !reached; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The first Tab must already move the focus off the exam card; btnSubmit has to be
            // reached within 30 presses.
            QVERIFY(i > 0 || QApplication::focusWidget() != card);
            reached = QApplication::focusWidget() == FindControl<QPushButton>(frmTesting, QStringLiteral("btnSubmit"));
        }
        QVERIFY(reached);
        frmTesting->close();
    }

    void cardGeometryPastTwentyQuestions_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("20: one full row") << 20;
        QTest::newRow("21: a second row") << 21;
        QTest::newRow("45: three rows") << 45;
        QTest::newRow("200: ten rows") << 200;
    }
    void cardGeometryPastTwentyQuestions()
    {
        QFETCH(int, count);
        TestEnv env({60});
        startProgram(env);
        // count is bound to the query's limit. The card has (count + 19) / 20 rows: 21 gives 2, 45
        // gives 3 and 200 gives 10.
        frmMain->setStringGridContent(QStringLiteral("select id, TableName from vb_km1_1xiaoche order by ChapterID, id limit ?"), {count});
        QCOMPARE(frmMain->testCount(), count);
        auto *card = mainControl<QTableWidget>("sgShow");
        QCOMPARE(card->rowCount(), (count + 19) / 20);
        QCOMPARE(card->item((count - 1) / 20, (count - 1) % 20)->text(), QString::number(count));
        // Cells after the last number in the final row have no item: with 45, row 2 ends at column
        // 4 and column 5 is empty.
        if (count % 20)
            QVERIFY(!card->item((count - 1) / 20, count % 20));
        // Moving past the end of a row goes to the start of the next.
        showQuestion(20);
        QTest::keyClick(frmMain, Qt::Key_Right);
        // Right from question 20 goes to row 1, column 0 of the hidden grid, question 21; with
        // exactly 20 questions it wraps to question 1.
        QCOMPARE(hiddenCard()->currentRow(), count > 20 ? 1 : 0);
        QCOMPARE(hiddenCard()->currentColumn(), 0);
        QVERIFY(questionText().startsWith(count > 20 ? QStringLiteral("21. ") : QStringLiteral("1. ")));
        // Clicking the last cell shows its question.
        const QRect last = card->visualRect(card->model()->index((count - 1) / 20, (count - 1) % 20));
        // The last cell is scrolled into view first, since with 200 questions it can lie below the
        // viewport, and the click point is taken after scrolling.
        card->scrollTo(card->model()->index((count - 1) / 20, (count - 1) % 20));
        QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->visualRect(card->model()->index((count - 1) / 20, (count - 1) % 20)).center());
        Q_UNUSED(last);
        QCOMPARE(frmMain->currentIndex(), count);
        QVERIFY(questionText().startsWith(QString::number(count) + QStringLiteral(". ")));
    }

    void cardColoursInEverySkin_data()
    {
        QTest::addColumn<QString>("skin");
        // One row per skin, named after it.
        for (const QString &name : SkinNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void cardColoursInEverySkin()
    {
        QFETCH(QString, skin);
        TestEnv env;
        // The skin is stored before start so start-up applies it.
        QVERIFY(AppSettings::WriteText(QStringLiteral("Skin"), skin));
        startProgram(env);
        QCOMPARE(ActiveSkin(), skin);
        Config.AutoNext = false;
        frmMain->AnswerTest(QStringLiteral("错"));  // question 1 is 对: wrong
        showQuestion(2);
        frmMain->AnswerTest(QStringLiteral("B"));  // right
        showQuestion(5);
        auto *card = mainControl<QTableWidget>("sgShow");
        card->resize(800, 200);
        // The fill is sampled 2 pixels inside each cell's corner; the point 4,12 is checked for
        // the ring around the current question.
        QCOMPARE(cardPixel(card, 1, {2, 2}), QColor::fromRgb(kCardWrong));
        QCOMPARE(cardPixel(card, 2, {2, 2}), QColor::fromRgb(kCardRight));
        QCOMPARE(cardPixel(card, 3, {2, 2}), QColor::fromRgb(kCardUnanswered));
        // The current question is ringed, and an answered one keeps its ring.
        QCOMPARE(cardPixel(card, 5, {4, 12}), QColor::fromRgb(kCardCurrent));
        showQuestion(2);
        QCOMPARE(cardPixel(card, 2, {4, 12}), QColor::fromRgb(kCardCurrent));
        QCOMPARE(cardPixel(card, 2, {2, 2}), QColor::fromRgb(kCardRight));
        // The numbers are white on every colour.
        const QRect r = card->visualRect(card->model()->index(0, 2));
        const QImage image = card->viewport()->grab(r).toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += QColor(image.pixel(x, y)).lightness() > 230;
        QVERIFY(white > 5);
    }

    void narrowCardCellsShowTheWholeNumber()
    {
        // The exam card's cells are 26 pixels wide: 100 shows as 100, not cut.
        QTableWidget shown, hidden;
        // The grids are built and filled directly, without the main window: ten columns and
        // numbers 1 to 100.
        SetupCardGrids(&shown, &hidden, 10);
        ResetCardGrids(&shown, &hidden, 100);
        for (int n = 1; n <= 100; ++n)
            SetCardCell(&shown, &hidden, n, BuildCardCell(n, QString::number(n), QStringLiteral("tb_km1_chapter1")));
        for (int c = 0; c < 10; ++c)
            shown.setColumnWidth(c, 26);
        for (int r = 0; r < 10; ++r)
            shown.setRowHeight(r, 30);
        shown.resize(26 * 10 + 40, 30 * 10 + 10);
        // Cell 9,9 holds number 100. The expected image draws "100" in white on the unanswered
        // colour with CardNumberFont fitted to the cell width less 2.
        const QRect r = shown.visualRect(shown.model()->index(9, 9));
        const QImage drawn = shown.viewport()->grab(r).toImage();
        QImage expected(r.size(), QImage::Format_RGB32);
        expected.fill(QColor::fromRgb(kCardUnanswered));
        {
            QPainter p(&expected);
            p.setPen(Qt::white);
            p.setFont(CardNumberFont(shown.font(), QStringLiteral("100"), r.width() - 2));
            p.drawText(QRect(QPoint(), r.size()), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("100"));
        }
        auto lightPixels = [](const QImage &image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += QColor(image.pixel(x, y)).lightness() > 200;
            return n;
        };
        QVERIFY(lightPixels(expected) > 10);
        // The drawn cell's light pixels must be within a tenth of the expected count: 80 expected
        // allows 72 to 88.
        QVERIFY(std::abs(lightPixels(drawn) - lightPixels(expected)) <= lightPixels(expected) / 10);
    }

    void screenReaderReadsQuestionResultAnalysisAndCells()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        Config.AutoAnswer = true;
        auto name = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        showQuestion(2);  // single choice, answer B
        QLabel *question = mainControl<QLabel>("lblQuestion");
        QCOMPARE(name(question), question->text());
        // The question label's accessible name is its whole text, the options included.
        QVERIFY(name(question).contains(QStringLiteral("A. 选项甲2")));
        QTest::keyClick(frmMain, Qt::Key_A);
        QVERIFY(mainControl<QLabel>("imgWrong")->isVisibleTo(frmMain));
        // After the wrong A, the result image, the user's answer and the right answer each carry a
        // name with the letter.
        QCOMPARE(name(mainControl<QLabel>("imgWrong")), QStringLiteral("回答错误，正确答案：B"));
        QCOMPARE(name(mainControl<QLabel>("lblUserAnswer")), QStringLiteral("您的答案：A"));
        QCOMPARE(name(mainControl<QLabel>("lblAnswer")), QStringLiteral("正确答案：B"));
        mainControl<QPushButton>("btnShowAnswer")->click();
        QAccessibleInterface *memo = QAccessible::queryAccessibleInterface(mainControl<QTextEdit>("memAnalysis"));
        QVERIFY(memo->textInterface());
        // The analysis memo exposes its text through a text interface, read here in full.
        QVERIFY(memo->textInterface()->text(0, memo->textInterface()->characterCount()).contains(QStringLiteral("《道路交通安全法》第2条")));
        // The card's cells say their number and state.
        QAccessibleTableInterface *card = QAccessible::queryAccessibleInterface(mainControl<QTableWidget>("sgShow"))->tableInterface();
        QVERIFY(card);
        // Each cell's name gives its number and state, and the name changes once question 2 is
        // answered right.
        QCOMPARE(card->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("第 2 题，答错"));
        QCOMPARE(card->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("第 3 题，未做"));
        QTest::keyClick(frmMain, Qt::Key_B);
        QCOMPARE(card->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("第 2 题，答对"));
        QCOMPARE(name(mainControl<QLabel>("imgRight")), QStringLiteral("回答正确"));
    }

    void treeRunsAnEntryOncePerActivation()
    {
        TestEnv env;
        // The saved place of 12 makes every sequential run ask once, so the confirm count counts
        // runs: start-up gives 1, Return 2, Space 3.
        QVERIFY(AppSettings::WriteInt(QStringLiteral("LastTestID1"), 12));
        startProgram(env);  // each sequential run offers the place once
        frmMain->navBar()->openItem(1);
        auto *tree = frmMain->navBar()->openFrame()->findChild<QTreeWidget *>();
        QTreeWidgetItem *sequential = tree->topLevelItem(0);
        tree->setCurrentItem(sequential);
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(env.dialogs.confirms.size(), 2);
        QTest::keyClick(tree, Qt::Key_Space);
        QCOMPARE(env.dialogs.confirms.size(), 3);
        // A double-click (press, release, double-click, release) on the entry
        // or below the entries runs it once.
        auto doubleClick = [tree](QPoint at) {
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &dbl);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        };
        const QPoint entry = tree->visualItemRect(sequential).center();
        doubleClick(entry);
        QCOMPARE(env.dialogs.confirms.size(), 4);
        tree->setCurrentItem(sequential);
        // A point 5 pixels below the last entry; itemAt confirms it hits no item.
        const QPoint below(20, tree->visualItemRect(tree->topLevelItem(tree->topLevelItemCount() - 1)).bottom() + 5);
        QVERIFY(!tree->itemAt(below));
        doubleClick(below);
        QCOMPARE(env.dialogs.confirms.size(), 5);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(env.dialogs.confirms.size(), 6);
    }

    // ---- The picture box --------------------------------------------------

    void theQuestionTakesTheWholeWidthWithoutAPicture()
    {
        TestEnv env;
        startProgram(env);
        frmMain->resize(1100, 760);
        QLabel *question = mainControl<QLabel>("lblQuestion");
        PictureBox *box = mainControl<PictureBox>("imgTest");
        showQuestion(5);  // no picture
        QVERIFY(!box->isVisibleTo(frmMain));
        // Without a picture the question keeps no right margin; with one, the margin is at least
        // the box's width so the text wraps beside it.
        QCOMPARE(question->contentsMargins().right(), 0);
        showQuestion(6);  // a picture: the question wraps beside it
        QTRY_VERIFY(box->isVisible());
        QVERIFY(question->contentsMargins().right() >= box->width());
        const QRect boxInWindow(box->mapTo(frmMain, QPoint()), box->size());
        const QRect area(mainControl<QWidget>("pnlQuestion")->mapTo(frmMain, QPoint()), mainControl<QWidget>("pnlQuestion")->size());
        QVERIFY(area.contains(boxInWindow));
        // The box lies inside the question panel and reaches past its middle.
        QVERIFY(boxInWindow.right() > area.center().x());
    }

    void thePictureBoxGrowsToTheWindowAndStaysOnIt()
    {
        TestEnv env;
        startProgram(env);
        frmMain->resize(1100, 760);
        showQuestion(6);
        PictureBox *box = mainControl<PictureBox>("imgTest");
        QTRY_VERIFY(box->isVisible());
        QWidget *host = box->parentWidget();
        // The box's parent spans the window's width, which bounds every drag below.
        QCOMPARE(host->width(), frmMain->width());  // the window's width
        auto drag = [box](QPoint from, QPoint to) {
            QTest::mousePress(box, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), box->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(box, &move);
            QTest::mouseRelease(box, Qt::LeftButton, {}, to);
        };
        // The bottom-right corner dragged far out: as wide as the window allows.
        drag(QPoint(box->width() - 1, box->height() - 1), QPoint(5000, 5000));
        // Dragging the corner far out stops at the parent's edges, measured from the box's
        // position.
        QCOMPARE(box->width(), host->width() - box->x());
        QCOMPARE(box->height(), host->height() - box->y());
        // Shrunk and dragged over the question and far beyond: it stays on the window.
        drag(QPoint(box->width() - 1, box->height() - 1), QPoint(200, 120));
        QCOMPARE(box->size(), QSize(200, 120));
        // A drag from inside moves the box; far to the left it stops at x 0, and far down and
        // right it stops at the parent's bottom-right corner.
        drag(QPoint(100, 60), QPoint(-5000, 100));
        QCOMPARE(box->x(), 0);
        drag(QPoint(100, 60), QPoint(5000, 5000));
        QCOMPARE(box->geometry().bottomRight(), host->rect().bottomRight());
        QVERIFY(box->isVisible());
        // Placed by hand, it no longer narrows the question, and keeps its place.
        QCOMPARE(mainControl<QLabel>("lblQuestion")->contentsMargins().right(), 0);
        const QRect placed = box->geometry();
        // A box placed by hand keeps its geometry on the next question.
        showQuestion(8);
        QCOMPARE(box->geometry(), placed);
    }

    void theNextPictureIsDecodedAhead()
    {
        TestEnv env;
        startProgram(env);
        showQuestion(5);  // the next one, question 6, has a JPEG picture
        // The short wait lets question 6's picture be decoded ahead; moving to it must then reuse
        // that, leaving DecodeCount unchanged.
        QTest::qWait(50);
        const int decoded = PictureBox::DecodeCount();
        frmMain->MoveTest(true);
        QVERIFY(mainControl<PictureBox>("imgTest")->HasPicture());
        QCOMPARE(PictureBox::DecodeCount(), decoded);
    }

    void practiceDialogsKeepTheirSize()
    {
        TestEnv env;
        startProgram(env);
        for (QDialog *dialog : std::initializer_list<QDialog *>{frmChapter, frmSpecial, frmWrong, frmUndo}) {
            dialog->show();
            // Each dialog has a fixed 494 by 372 size, with equal minimum and maximum, so resizing
            // to 800 by 600 changes nothing.
            QCOMPARE(dialog->size(), QSize(494, 372));
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            dialog->resize(800, 600);
            QCOMPARE(dialog->size(), QSize(494, 372));
            dialog->close();
        }
        // The topics sit in three columns from the first row down.
        runEntry(1, QStringLiteral("专项练习"));
        QListWidget *topics = frmSpecial->list();
        // Items 0 and 2 share one top while item 3 starts lower, three per row; QTRY_VERIFY waits
        // for the layout.
        QTRY_VERIFY(topics->visualItemRect(topics->item(2)).top() == topics->visualItemRect(topics->item(0)).top());
        QVERIFY(topics->visualItemRect(topics->item(3)).top() > topics->visualItemRect(topics->item(0)).top());
        QVERIFY(topics->visualItemRect(topics->item(0)).top() >= 0);
        QVERIFY(topics->visualItemRect(topics->item(2)).right() <= topics->viewport()->width());
    }

    // ---- Auto-advance and the analysis -------------------------------------

    void answeringOrMovingDoesNotRestartTheCountdown()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        mainControl<QComboBox>("cbAutoNext")->setCurrentIndex(1);
        QLabel *label = mainControl<QLabel>("lblAutoNext");
        // One tick of the 3-second countdown shows 2. Answering, Next and Left leave it at 2 with
        // the timer running, so two more ticks reach 0 and the third advances: the countdown
        // continues instead of restarting.
        frmMain->tmAutoNextTimer();
        QCOMPARE(label->text(), QStringLiteral("2"));
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(label->text(), QStringLiteral("2"));
        mainControl<QPushButton>("btnNext")->click();
        QTest::keyClick(frmMain, Qt::Key_Left);
        QCOMPARE(label->text(), QStringLiteral("2"));
        QVERIFY(frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        frmMain->tmAutoNextTimer();
        frmMain->tmAutoNextTimer();
        QCOMPARE(frmMain->currentIndex(), 1);
        frmMain->tmAutoNextTimer();
        QCOMPARE(frmMain->currentIndex(), 2);
    }

    void autoAnalysisShowsItAndItStaysAcrossAdvances()
    {
        TestEnv env;
        startProgram(env);
        Config.AutoNext = false;
        Config.AutoAnswer = false;
        Config.AutoAnalysis = true;
        auto *memo = mainControl<QTextEdit>("memAnalysis");
        auto *toggle = mainControl<QPushButton>("btnShowAnswer");
        // With AutoAnalysis on, a wrong answer shows the analysis and flips the toggle's caption.
        QTest::keyClick(frmMain, Qt::Key_B);  // question 1 is 对: wrong
        QVERIFY(memo->isVisibleTo(frmMain));
        QCOMPARE(toggle->text(), QStringLiteral("隐试题分析"));
        QVERIFY(memo->toPlainText().contains(QStringLiteral("第1条")));
        // Auto-advance leaves the caption alone: the next question shows its analysis too.
        mainControl<QComboBox>("cbAutoNext")->setCurrentIndex(1);
        // Four ticks at the 3-second setting advance to question 2, whose analysis and right
        // answer are shown as well.
        for (int tick = 0; tick < 4; ++tick)
            frmMain->tmAutoNextTimer();
        QCOMPARE(frmMain->currentIndex(), 2);
        QVERIFY(memo->isVisibleTo(frmMain));
        QVERIFY(memo->toPlainText().contains(QStringLiteral("第2条")));
        QVERIFY(mainControl<QLabel>("lblAnswer")->isVisibleTo(frmMain));
        // The next button hides them.
        mainControl<QPushButton>("btnNext")->click();
        QVERIFY(!memo->isVisibleTo(frmMain));
        QCOMPARE(toggle->text(), QStringLiteral("显试题分析"));
    }

    void readAloudSpeaksEachQuestionAndFailsOverToOff()
    {
        TestEnv env;
        startProgram(env, 1, true);
        // The last two spoken entries are an empty string and then the text of question 1.
        QCOMPARE(env.speech.spoken.mid(env.speech.spoken.size() - 2),
                 (QStringList{QString(), QStringLiteral("1. tb_km1_chapter1 第1题\n\n")}));
        clickButton("btnNext");
        QVERIFY(env.speech.spoken.last().startsWith(QStringLiteral("2. tb_km1_chapter1 第2题\n\nA. 选项甲2\nB. ")));
        // With speech unavailable, the next question turns read-aloud off in Config and in the
        // stored setting, shows one information message, opens one link and unticks the settings
        // dialog's box.
        env.speech.available = false;
        clickButton("btnNext");
        QVERIFY(!Config.ReadTest);
        QCOMPARE(AppSettings::ReadText(QStringLiteral("ReadTest")), QStringLiteral("0"));
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY(env.dialogs.infos.first().startsWith(QStringLiteral("1.您还没有安装语音库")));
        QCOMPARE(env.dialogs.urls.size(), 1);
        QVERIFY(!frmSetting->findChild<QCheckBox *>(QStringLiteral("chkReadTest"))->isChecked());
    }
};

QTEST_MAIN(TestPractice)
#include "tst_ui_practice.moc"
