#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/PictureBox.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/IniHelper.h"
#include "practice/CardText.h"
#include "practice/SoundPlayer.h"
#include "practice/uframStudy.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmWrong.h"
#include "settings/ufrmSetting.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

template <typename T>
T *mainControl(const char *name)
{
    return FindControl<T>(frmMain, QLatin1String(name));
}

QTableWidget *hiddenCard() { return mainControl<QTableWidget>("sgHide"); }

QString cell(int number)
{
    const QTableWidgetItem *item = hiddenCard()->item((number - 1) / 20, (number - 1) % 20);
    return item ? item->text() : QString();
}

// Every cell's "table:id", in card order.
QStringList cardQuestions()
{
    QStringList list;
    for (int n = 1; n <= frmMain->testCount(); ++n) {
        const CardCell c = ParseCardCell(cell(n));
        list << c.table + QLatin1Char(':') + c.id;
    }
    return list;
}

void startProgram(TestEnv &env, int car = 1, bool readAloud = false)
{
    QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), car));
    QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), readAloud));
    CreateForms();
    frmMain->show();
    QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
    QTRY_VERIFY(!CurrentUserID.isEmpty());
    Q_UNUSED(env);
}

// Opens a vehicle-group item and runs one entry of its practice frame.
TframStudy *runEntry(int car, const QString &entry)
{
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
            QTRY_COMPARE(card->columnWidth(0), int(std::nearbyint((card->width() - 50) / 20.0)));
            QVERIFY(card->columnWidth(0) * 20 <= card->viewport()->width());
        }
        QCOMPARE(cell(1), QStringLiteral("1{1}[]【-1】《tb_km1_chapter1》"));
        QCOMPARE(cell(5), QStringLiteral("5{1}[]【-1】《tb_km1_chapter2》"));
        QCOMPARE(hiddenCard()->rowCount(), 1);
        QCOMPARE(frmMain->currentIndex(), 1);
        QVERIFY(mainControl<QLabel>("lblQuestion")->text().startsWith(QStringLiteral("1. tb_km1_chapter1 第1题")));
        QVERIFY(env.dialogs.confirms.isEmpty());
        QCOMPARE(frmMain->questionBox()->title(), QStringLiteral("【小车类科目一 C1/C2/C3/C4】题库共 16 题"));
        // The start-up list is the group's sequential list: answering moves its place.
        frmMain->AnswerTest(QStringLiteral("对"));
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
        QCOMPARE(AppSettings::ReadInt(QStringLiteral("LastTestID1")), 13);
    }

    void wrongThenRightAnswerColoursCellAndUpdatesFlags()
    {
        TestEnv env;
        startProgram(env);
        auto *sound = new RecordingSound;
        frmMain->setSoundPlayer(sound);
        Config.AutoNext = false;
        Config.AutoAnswer = true;
        Config.AutoAnalysis = false;
        // Question 2 is tb_km1_chapter1 id 2, single choice with answer B.
        QTest::keyClick(frmMain, Qt::Key_Right);
        QCOMPARE(frmMain->currentIndex(), 2);
        QCOMPARE(frmMain->testType(), 1);
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(cell(2), QStringLiteral("2{2}[A]【0】《tb_km1_chapter1》"));
        QVERIFY(mainControl<QLabel>("lblAnswer")->isVisibleTo(frmMain));
        QCOMPARE(mainControl<QPushButton>("btnShowAnswer")->text(), QStringLiteral("显试题分析"));
        QVERIFY(!mainControl<QPushButton>("btnSetWrong")->isEnabled());
        QTest::keyClick(frmMain, Qt::Key_C);
        QCOMPARE(env.value(QStringLiteral("select isWrong || '/' || WrongTimes || '/' || isDid from tb_km1_chapter1 where id = 2")),
                 QStringLiteral("1/2/0"));
        QTest::keyClick(frmMain, Qt::Key_B);
        QCOMPARE(cell(2), QStringLiteral("2{2}[B]【1】《tb_km1_chapter1》"));
        // Right: done, but still in the wrong set (the wrong dialog's switch is off).
        QCOMPARE(env.value(QStringLiteral("select isWrong || '/' || WrongTimes || '/' || isDid from tb_km1_chapter1 where id = 2")),
                 QStringLiteral("1/2/1"));
        QCOMPARE(sound->clips, (QStringList{"Child_Wrong", "Child_Wrong", "Child_Right"}));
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
        card->resize(800, 200);
        card->setCurrentCell(0, 5);  // move the selection colour away
        auto colourAt = [&](int column) {
            const QImage image = card->grab().toImage();
            const QRect r = card->visualRect(card->model()->index(0, column));
            return QColor(image.pixel(r.left() + 3, r.top() + 3));
        };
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
        startProgram(env, 6);
        Config.AutoNext = false;
        auto *sound = new RecordingSound;
        frmMain->setSoundPlayer(sound);
        frmMain->MoveFocus(3);  // tb_km4_chapter1 id 3: multiple choice, answer AC
        frmMain->GetCellText(2, 0);
        frmMain->ShowTest();
        QCOMPARE(frmMain->testType(), 2);
        QVERIFY(mainControl<QPushButton>("btnSelectedOK")->isEnabled());
        for (Qt::Key key : {Qt::Key_C, Qt::Key_D, Qt::Key_A})
            QTest::keyClick(frmMain, key);
        QCOMPARE(mainControl<QLabel>("lblUserAnswer")->text(), QStringLiteral("ACD"));
        QTest::keyClick(frmMain, Qt::Key_D);
        QCOMPARE(mainControl<QLabel>("lblUserAnswer")->text(), QStringLiteral("AC"));
        QCOMPARE(cell(3), QStringLiteral("3{3}[]【-1】《tb_km4_chapter1》"));  // nothing recorded yet
        QVERIFY(sound->clips.isEmpty());
        clickButton("btnSelectedOK");
        QCOMPARE(cell(3), QStringLiteral("3{3}[AC]【1】《tb_km4_chapter1》"));
        QCOMPARE(sound->clips, QStringList{"Child_Right"});
        QCOMPARE(env.value(QStringLiteral("select isDid from tb_km4_chapter1 where id = 3")), QStringLiteral("1"));
        // Confirming with no letter chosen is wrong.
        frmMain->ShowTest();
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
        QCOMPARE(frmMain->testType(), 3);
        QVERIFY(mainControl<QPushButton>("btnRight")->isVisibleTo(frmMain));
        QVERIFY(!mainControl<QPushButton>("btnA")->isVisibleTo(frmMain));
        QCOMPARE(mainControl<QLabel>("lblQuestion")->text(), QStringLiteral("1. tb_km1_chapter1 第1题\n\n"));
        QTest::keyClick(frmMain, Qt::Key_A);  // 对, right: the next question follows
        QCOMPARE(cell(1), QStringLiteral("1{1}[对]【1】《tb_km1_chapter1》"));
        QCOMPARE(frmMain->currentIndex(), 2);
        QTest::keyClick(frmMain, Qt::Key_Left);
        QTest::keyClick(frmMain, Qt::Key_Left);
        QCOMPARE(frmMain->currentIndex(), 1);  // the first stays the first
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
        show->click();
        QCOMPARE(show->text(), QStringLiteral("隐试题分析"));
        QVERIFY(mainControl<QTextEdit>("memAnalysis")->isVisibleTo(frmMain));
        QVERIFY(mainControl<QTextEdit>("memAnalysis")->toPlainText().startsWith(QStringLiteral("【试题分析】\n《道路交通安全法》")));
        clickButton("btnNext");
        QCOMPARE(show->text(), QStringLiteral("显试题分析"));
        QVERIFY(!mainControl<QTextEdit>("memAnalysis")->isVisibleTo(frmMain));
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
        QCOMPARE(box->ShapeAt(QPoint(319, 90)), Qt::SizeHorCursor);
        QCOMPARE(box->ShapeAt(QPoint(1, 1)), Qt::SizeFDiagCursor);
        QCOMPARE(box->ShapeAt(QPoint(100, 90)), Qt::SizeAllCursor);
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(319, 90));
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 90), box->mapToGlobal(QPointF(5, 90)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 90));
        QCOMPARE(box->geometry(), QRect(5, 5, 10, 90));
    }

    void nothingShownMeansNoAnswers()
    {
        TestEnv env;
        startProgram(env);
        frmMain->setStringGridContent(QStringLiteral("select id, TableName from vb_km1_1xiaoche where id > 1000"));
        QCOMPARE(frmMain->testCount(), 0);
        QVERIFY(frmMain->cellText().isEmpty());
        QTest::keyClick(frmMain, Qt::Key_A);
        QCOMPARE(env.value(QStringLiteral("select count(*) from vb_km1_1xiaoche where isWrong = 1 or isDid = 1")), QStringLiteral("0"));
        // A question without a kind letter shows no answer buttons and ignores keys.
        env.exec(QStringLiteral("update tb_km1_chapter1 set SpecialID = 'A' where id = 1"));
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
        runEntry(3, QStringLiteral("章节练习"));
        QCOMPARE(CurrentCar, 3);
        QVERIFY(!IsOrderPractice);
        QListWidget *list = frmChapter->list();
        QVERIFY(frmChapter->isVisible());
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(4)->text(), QStringLiteral("tb_km1_chapter6_huoche 章节（4）"));
        list->item(4)->setCheckState(Qt::Checked);
        list->item(0)->setCheckState(Qt::Checked);
        frmChapter->StartPractice(true);
        QVERIFY(!frmChapter->isVisible());
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter1:1", "tb_km1_chapter1:2", "tb_km1_chapter1:3", "tb_km1_chapter1:4",
                                               "tb_km1_chapter6_huoche:1", "tb_km1_chapter6_huoche:2", "tb_km1_chapter6_huoche:3",
                                               "tb_km1_chapter6_huoche:4"}));
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("题库共 20 题［章节练习 - 顺序练习］")));
        // No chapter ticked: an empty run.
        runEntry(3, QStringLiteral("章节练习"));
        frmChapter->StartPractice(false);
        QCOMPARE(frmMain->testCount(), 0);
    }

    void specialRunListsEachQuestionOnce()
    {
        TestEnv env;
        startProgram(env);
        runEntry(1, QStringLiteral("专项练习"));
        QListWidget *list = frmSpecial->list();
        QCOMPARE(list->count(), 18);
        QCOMPARE(list->item(12)->text(), QStringLiteral("M.记分题（0）"));
        QCOMPARE(list->item(14)->text(), QStringLiteral("O.标志题（2）"));
        list->item(14)->setCheckState(Qt::Checked);  // O
        list->item(1)->setCheckState(Qt::Checked);   // B: the same two questions and the animation
        frmSpecial->StartPractice(true);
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
        env.exec(QStringLiteral("update tb_km1_chapter3 set isWrong = 1, WrongTimes = id where id in (2, 4)"));
        env.exec(QStringLiteral("update tb_km1_chapter1 set isDid = 1"));
        runEntry(1, QStringLiteral("错题练习"));
        QWidget *wrong = frmWrong;
        QCOMPARE(wrong->findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), QStringLiteral("当前题库错题数量有：2 题"));
        wrong->findChild<QCheckBox *>(QStringLiteral("cbAutoSetIsWrongFalse"))->setChecked(true);
        frmWrong->StartPractice(true);
        QCOMPARE(cardQuestions(), (QStringList{"tb_km1_chapter3:4", "tb_km1_chapter3:2"}));
        QVERIFY(frmMain->autoWrongClear());
        // With the switch on, a right answer leaves the wrong set, in any later run.
        runEntry(1, QStringLiteral("随机练习"));
        QCOMPARE(frmMain->testCount(), 16);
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
        env.exec(QStringLiteral("update tb_km1_chapter1 set isWrong = 1, WrongTimes = 3, isDid = 1"));
        env.exec(QStringLiteral("update tb_km1_chapter7_motuo set isWrong = 1, WrongTimes = 3, isDid = 1"));
        runEntry(1, QStringLiteral("错题练习"));
        env.dialogs.confirmAnswers.enqueue(false);
        frmWrong->btnClearClick();
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) from tb_km1_chapter1")), QStringLiteral("4"));
        env.dialogs.confirmAnswers.enqueue(true);
        frmWrong->btnClearClick();
        QCOMPARE(env.value(QStringLiteral("select sum(isWrong) from tb_km1_chapter1")), QStringLiteral("0"));
        QCOMPARE(frmWrong->findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), QStringLiteral("当前题库错题数量有：0 题"));
        env.dialogs.confirmAnswers.enqueue(true);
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
        QCOMPARE(combo->count(), 24);
        QCOMPARE(combo->itemText(1), QStringLiteral("3  秒跳转"));
        QCOMPARE(combo->itemText(23), QStringLiteral("25秒跳转"));
        combo->setCurrentIndex(1);
        QLabel *label = mainControl<QLabel>("lblAutoNext");
        QCOMPARE(label->text(), QStringLiteral("3"));
        QVERIFY(frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        for (int tick = 1; tick <= 3; ++tick)
            frmMain->tmAutoNextTimer();
        QCOMPARE(label->text(), QStringLiteral("0"));
        QCOMPARE(frmMain->currentIndex(), 1);
        frmMain->tmAutoNextTimer();  // the fourth tick advances
        QCOMPARE(frmMain->currentIndex(), 2);
        QCOMPARE(label->text(), QStringLiteral("3"));
        combo->setCurrentIndex(0);
        QVERIFY(!frmMain->findChild<QTimer *>(QStringLiteral("tmAutoNext"))->isActive());
        QVERIFY(!label->isVisibleTo(frmMain));
    }

    void everySkinKeepsTheQuestionFontSize()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("FontSize"), 30));
        startProgram(env);
        QLabel *question = mainControl<QLabel>("lblQuestion");
        QCOMPARE(question->font().pointSize(), 30);
        frmMain->navBar()->openItem(11);
        auto *tree = frmMain->navBar()->openFrame()->findChild<QTreeWidget *>();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            tree->setCurrentItem(tree->topLevelItem(i));
            emit tree->itemClicked(tree->topLevelItem(i), 0);
            QCoreApplication::processEvents();
            QCOMPARE(question->font().pointSize(), 30);
        }
    }

    void readAloudSpeaksEachQuestionAndFailsOverToOff()
    {
        TestEnv env;
        startProgram(env, 1, true);
        QCOMPARE(env.speech.spoken.mid(env.speech.spoken.size() - 2),
                 (QStringList{QString(), QStringLiteral("1. tb_km1_chapter1 第1题\n\n")}));
        clickButton("btnNext");
        QVERIFY(env.speech.spoken.last().startsWith(QStringLiteral("2. tb_km1_chapter1 第2题\n\nA. 选项甲2\nB. ")));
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
