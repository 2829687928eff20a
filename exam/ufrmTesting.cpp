/*
 * Runs one simulated exam. The paper's rows are written into two card grids: sgShow is the visible
 * card, and sgHide keeps each question's cell text of number, id, answer, state and table.
 * GetCellText parses the current hidden cell into the F fields, ShowTest loads that question and
 * its picture, and AnswerTest commits an answer by rewriting the cell's state from "-1" (open) to
 * its points or "0". A one-second timer counts the "mm:ss" label down and hands the paper in at
 * zero. SubmitPaper scores every hidden cell and stores the result, either locally or on the
 * school's server, keeping a failed save for SaveScoreAgain.
 */
#include "exam/ufrmTesting.h"
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "app/ufrmMain.h"
#include "exam/ufrmScore.h"
#include "exam/ufrmSubmit.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "practice/AnswerCard.h"
#include "practice/CardText.h"
#include "users/LearnerRecord.h"
#include "users/SchoolCourier.h"
#include "users/SchoolSession.h"
#include "users/ScoreStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>

namespace {

// The countdown keeps no number of its own: tmTimeoutTimer reads the label's "mm:ss" text back
// each second, starting from this text.
const QString kFullTime = QStringLiteral("45:00");
const QString kHandIn = QStringLiteral("交卷");
// The hand-in button's text doubles as its mode: once it reads kRestart, a click closes the window
// instead of asking for confirmation.
const QString kRestart = QStringLiteral("重新考试");

// Labels show "\r" line breaks of the message texts as new lines.
QString display(QString text)
{
    // "\r\n" is replaced first so the pair becomes one break: "a\r\nb" gives "a\nb", whereas
    // replacing '\r' alone first would give "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

TfrmTesting::TfrmTesting(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTesting"));
    setWindowTitle(QStringLiteral("驾驶理论考试系统"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(kPanelWidth, kPanelHeight);

    buildView();

    // A click on the card makes that cell current, loads its hidden text and shows its question.
    LinkCardGrids(sgShow, sgHide, [this](int column, int row) {
        RunAction([&] {
            GetCellText(column, row);
            ShowTest();
        });
    });
    connect(btnA, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("A")); }); });
    connect(btnB, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("B")); }); });
    connect(btnC, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("C")); }); });
    connect(btnD, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("D")); }); });
    connect(btnRight, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("对")); }); });
    connect(btnWrong, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("错")); }); });
    connect(btnSelectedOK, &QPushButton::clicked, this, [this] { RunAction([this] { AnswerTest(QStringLiteral("OK")); }); });
    connect(btnPre, &QPushButton::clicked, this, [this] { RunAction([this] { MoveTest(false); }); });
    connect(btnNext, &QPushButton::clicked, this, [this] { RunAction([this] { MoveTest(true); }); });
    connect(btnSubmit, &QPushButton::clicked, this, &TfrmTesting::btnSubmitClick);
    connect(btnSaveScore, &QPushButton::clicked, this, &TfrmTesting::SaveScoreAgain);

    tmTimeout = new QTimer(this);
    tmTimeout->setObjectName(QStringLiteral("tmTimeout"));
    tmTimeout->setInterval(1000);
    connect(tmTimeout, &QTimer::timeout, this, [this] { RunAction([this] { tmTimeoutTimer(); }); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (frmMain)
            frmMain->quickMenu()->popup(mapToGlobal(pos));
    });
    // Installed on the application, the filter sees the events of every object, so the exam's keys
    // work whichever control has the focus.
    qApp->installEventFilter(this);
}

void TfrmTesting::SetGroup(int car)
{
    FCar = car;
}

void TfrmTesting::SetQuestionFontSize(int size)
{
    // A zero or negative size keeps the current style.
    if (size <= 0)
        return;
    // The label's own style: a skin switch would take back a font set directly.
    lblQuestion->setStyleSheet(QStringLiteral("QLabel#lblQuestion { font-size: %1pt; }").arg(size));
    lblQuestion->ensurePolished();
}

void TfrmTesting::ShowExaminee()
{
    lblRealName->setText(CurrentRealName);
    lblRealName->setAccessibleName(QStringLiteral("考生姓名：") + CurrentRealName);
}

QString TfrmTesting::cellText(int n) const
{
    // n is 1-based and fills the card row by row: n = 23 gives column 22 % 10 = 2 and row 22 / 10
    // = 2.
    if (n < 1)
        return QString();
    return CardCellText(sgHide, (n - 1) % kColumns, (n - 1) / kColumns);
}

void TfrmTesting::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is no new exam.
    if (!event->spontaneous())
        FormShow();
}

void TfrmTesting::FormShow()
{
    // The exam state is reset for a new paper (score hidden, flags cleared, 45:00 restarted), but
    // the card is left untouched.
    lblScore->hide();
    FIsSubmit = false;
    FUnsaved = false;
    ShowSaveState();
    SetTimeLeft(kFullTime);
    tmTimeout->start();
    btnSubmit->setText(kHandIn);
    grpExamRoom->setTitle(Config.ExamRoom);
    lblExamNO->setText(Config.ExamNO);
    ShowExaminee();
    // The keyboard starts on the card: arrows and answer keys work at once.
    sgShow->setFocus(Qt::OtherFocusReason);
}

bool TfrmTesting::ConfirmLeave()
{
    // A hidden window holds no paper that could be lost.
    if (!isVisible())
        return true;
    if (!FIsSubmit) {
        // The same choice as "交卷": hand the paper in, or go on with it.
        ShowWindow(this);
        // The close is refused, and the confirmation dialog decides between handing in and going
        // on.
        ShowWindow(frmSubmit);
        return false;
    }
    // The result was handed in but not stored, so the examinee's answer decides.
    if (FUnsaved)
        return ShowConfirm(QStringLiteral("本次考试的成绩还没有保存，关闭后成绩将丢失。\r\r确定不保存成绩就关闭吗？"));
    return true;
}

void TfrmTesting::closeEvent(QCloseEvent *event)
{
    if (!ConfirmLeave()) {
        event->ignore();
        return;
    }
    tmTimeout->stop();
    if (frmSubmit && frmSubmit->isVisible())
        frmSubmit->close();
    Speech().Speak(QString());
    QWidget::closeEvent(event);
}

// ---- The paper ----------------------------------------------------------

void TfrmTesting::setStringGridContent(const QString &query)
{
    if (FLoading)
        return;  // a second load must not interleave with the running one
    FLoading = true;
    // The guard clears FLoading on every way out, including the throws below.
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FLoading};

    // An unknown group falls back to the current group.
    if (!FindCar(FCar))
        FCar = CurrentCar;
    QString sql = query;
    // A blank query selects the group's whole main view, ordered by chapter and then by id.
    if (sql.trimmed().isEmpty()) {
        const CarEntry *car = FindCar(FCar);
        if (!car)
            throw SqlError(QStringLiteral("No main view for vehicle group %1").arg(FCar));
        sql = QStringLiteral(" select id, TableName ") + QStringLiteral(" from ") + car->mainView
            + QStringLiteral(" order by ChapterID asc, id asc ");
    }
    ResultTable t = GetTable(sql, kDataFile);
    ClearQuestion();
    FCellText.clear();
    // FTestCount is the row count, which MoveTest uses to wrap around.
    FTestCount = t.RowCount();
    QString fillError;
    // Every cell lets pending events run: the window stays responsive while the paper is written.
    FIndex = FillCardGrids(sgShow, sgHide, t, 1, &fillError);

    // Question 1 is shown before a fill error is thrown, so a partly written paper stays usable.
    MoveFocus(1);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
    if (!fillError.isEmpty())
        throw SqlError(fillError);
}

void TfrmTesting::MoveFocus(int n)
{
    SelectCardCell(sgShow, sgHide, n);
}

void TfrmTesting::GetCellText(int column, int row)
{
    FCellText = CardCellText(sgHide, column, row);
    // An empty cell leaves the other fields as they were, but the empty FCellText makes ShowTest
    // and AnswerTest return early and makes MoveTest go back to question 1.
    if (FCellText.isEmpty())
        return;
    const CardCell c = ParseCardCell(FCellText);
    FIndex = c.number;
    FTestID = c.id;
    FUserAnswer = c.answer;
    FUserScore = c.state;
    // The exam keeps its own table name: the main window's question is another one.
    FTableName = c.table;
}

// ---- Showing and answering ----------------------------------------------

void TfrmTesting::ClearQuestion()
{
    lblQuestion->clear();
    SetUserAnswer(QString());
    lblAnswer->clear();
    lblMsg->clear();
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK})
        b->hide();
    imgTest->Clear();
    // Type 0 turns away answers from keys and buttons until a question with a kind is shown.
    FTestType = 0;
}

void TfrmTesting::SetUserAnswer(const QString &text)
{
    lblUserAnswer->setText(text);
    lblUserAnswer->setAccessibleName(QStringLiteral("您的答案：") + text);
}

void TfrmTesting::ShowTest()
{
    if (FCellText.trimmed().isEmpty())
        return;
    const ChapterTable *table = FindChapterTable(FTableName);
    const CarEntry *car = FindCar(FCar);
    // These returns come before any label is touched, so the previous question stays on screen.
    if (!table || !car || !IsPictureTable(car->picTable))
        return;
    // The left join keeps questions that have no picture, and the id is bound as a parameter.
    ResultTable t = GetTable(QStringLiteral(" select a.*, b.Pic \r\n from ") + table->table + QStringLiteral(" a left join ")
                                 + car->picTable + QStringLiteral(" b \r\n") + QStringLiteral(" on a.PicName = b.PicName \r\n")
                                 + QStringLiteral(" where a.id = ? \r\n"),
                             kDataFile, {FTestID.toLongLong()});
    if (t.Eof())
        return;

    SetUserAnswer(QString());
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK})
        b->hide();

    FSpecialID = t.FieldAsString(QStringLiteral("SpecialID"));
    FAnswer = t.FieldAsString(QStringLiteral("Answer"));
    const QString text = QuestionText(FIndex, t.FieldAsString(QStringLiteral("Question")), FSpecialID,
                                      t.FieldAsString(QStringLiteral("OptionA")), t.FieldAsString(QStringLiteral("OptionB")),
                                      t.FieldAsString(QStringLiteral("OptionC")), t.FieldAsString(QStringLiteral("OptionD")));
    lblQuestion->setText(display(text));
    if (Config.ReadTest && frmMain)
        frmMain->ReadTest(text);

    // The kind decides the input: 1 is single choice with A to D, 2 is multiple choice with A to D
    // plus "选好了", and 3 is true or false; any other kind shows no buttons.
    FTestType = QuestionKind(FSpecialID);
    switch (FTestType) {
    case 1:
        lblMsg->setText(QStringLiteral("单选题，请在备选答案中选择您认为正确的答案！"));
        break;
    case 2:
        lblMsg->setText(QStringLiteral("多选题，请在备选答案中选择您认为正确的答案！"));
        btnSelectedOK->show();
        break;
    case 3:
        lblMsg->setText(QStringLiteral("判断题，请判断对错！"));
        break;
    default:
        lblMsg->clear();
        break;
    }
    if (FTestType == 1 || FTestType == 2)
        for (QPushButton *b : {btnA, btnB, btnC, btnD})
            b->show();
    if (FTestType == 3) {
        btnRight->show();
        btnWrong->show();
    }

    const QString picName = t.FieldAsString(QStringLiteral("PicName"));
    // The match is on the upper-cased name, so "p.jpg" stretches to the box, a GIF keeps its own
    // size, and any other name clears the picture.
    if (picName.toUpper().contains(QLatin1String("JPG"))) {
        imgTest->setStretch(true);
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
    } else if (picName.toUpper().contains(QLatin1String("GIF"))) {
        imgTest->setStretch(false);
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
    } else {
        imgTest->Clear();
    }

    // The correct answer is always set here; ShowAnswerState hides it while the question is open,
    // and AnswerTest compares against this text.
    lblAnswer->setText(FAnswer);
    lblAnswer->setAccessibleName(QStringLiteral("正确答案：") + FAnswer);
    SetUserAnswer(FUserAnswer);
    ShowAnswerState();
}

// Committed questions lock their answer input and show the correct answer
// (also a committed empty choice); open ones show the hint of their kind.
void TfrmTesting::ShowAnswerState()
{
    // "-1" marks an open question; a points value or "0" is a committed one.
    const bool open = FUserScore == QLatin1String("-1");
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK})
        b->setEnabled(open);
    lblMsg->setVisible(open);
    lblAnswerCaption->setVisible(!open);
    lblAnswer->setVisible(!open);
}

void TfrmTesting::MoveTest(bool forward)
{
    // Without a current cell, either direction goes to question 1.
    if (FCellText.isEmpty()) {
        MoveFocus(1);
    } else {
        int n = FIndex;
        // With 100 questions, forward from 100 wraps to 1, while backward stops at 1.
        if (forward)
            n = n >= FTestCount ? 1 : n + 1;
        else if (n > 1)
            --n;
        MoveFocus(n);
    }
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
}

void TfrmTesting::AnswerTest(const QString &key)
{
    // Nothing to judge without a question, or for a question without a kind.
    if (FCellText.trimmed().isEmpty() || FTestType == 0)
        return;
    // A committed answer is final, for keys and buttons alike.
    if (FUserScore != QLatin1String("-1"))
        return;
    const int kind = QuestionKind(FSpecialID);
    if (kind == 1 || kind == 3)
        SetUserAnswer(key);
    else if (kind == 2)
        SetUserAnswer(ToggleChoice(lblUserAnswer->text(), key));
    if (kind == 2 && key != QLatin1String("OK"))
        return;
    // "选好了" with nothing chosen commits nothing: the question stays open.
    if (lblUserAnswer->text().isEmpty())
        return;

    const QString newAnswer = lblUserAnswer->text();
    // The answer is right only on an exact match of texts: "AB" against "AB".
    const bool right = newAnswer == lblAnswer->text();
    // A right answer earns the group's points, and a wrong one gets "0".
    const QString newState = right ? QString::number(PointsPerRightAnswer(FCar)) : QStringLiteral("0");
    // After the cell is rewritten, it is read back so that FUserScore shows the committed state
    // and ShowAnswerState locks the input.
    const QString cell = ReplaceCardAnswer(FCellText, FUserAnswer, FUserScore, newAnswer, newState);
    WriteCurrentCell(sgShow, sgHide, cell);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowAnswerState();

    // The answer stays in the card even when a flag update fails.
    const QString id = FTestID;
    // Flags go to the question's own chapter table, the one named in its cell: a right answer
    // marks it done, while a wrong one marks it wrong and counts the miss.
    const QString table = FTableName;
    RunAction([&] {
        if (right) {
            SetDidFlag(id, table);
        } else {
            SetWrongFlag(id, table);
            AddWrongTimes(id, table);
        }
    });
    if (Config.AutoNext)
        MoveTest(true);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    // The repaint shows the cell's new state on the visible card.
    sgShow->viewport()->update();
}

void TfrmTesting::imgTestClick()
{
    // Nothing opens without a picture or a big-picture window.
    if (!imgTest->HasPicture() || !frmBigPic)
        return;
    frmBigPic->ShowPicture(imgTest->PictureBytes(), imgTest->PictureName(), 0, 40);
}

// ---- Countdown and hand-in ----------------------------------------------

void TfrmTesting::SetTimeLeft(const QString &text)
{
    lblTimeout->setText(text);
    lblTimeout->setAccessibleName(QStringLiteral("剩余时间：") + text);
}

void TfrmTesting::tmTimeoutTimer()
{
    const QStringList parts = lblTimeout->text().split(QLatin1Char(':'));
    // "45:00" gives 45 * 60 + 0 - 1 = 2699, shown as "44:59". "00:01" gives 0 and ends the exam.
    // Unreadable text also clamps to 0.
    const int left = std::max(0, parts.value(0).toInt() * 60 + parts.value(1).toInt() - 1);
    SetTimeLeft(QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0')));
    if (left > 0)
        return;
    tmTimeout->stop();
    // At zero the timer always stops, and a paper already handed in or being handed in is not
    // handed in again.
    if (FIsSubmit || FSubmitting)
        return;
    SubmitPaper();
    ShowInfo(QStringLiteral("考试时间结束，已自动交卷"));
}

void TfrmTesting::btnSubmitClick()
{
    if (btnSubmit->text() == kRestart) {
        close();
        return;
    }
    // Modal for input, but not blocking: the countdown keeps running.
    ShowWindow(frmSubmit);
}

void TfrmTesting::SubmitPaper()
{
    // A paper is handed in once: a second hand-in (the still open
    // confirmation after a time-out, or a tick during a hand-in) does nothing.
    if (FIsSubmit || FSubmitting)
        return;
    FSubmitting = true;
    // The guard clears FSubmitting on every way out.
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FSubmitting};
    tmTimeout->stop();
    if (frmSubmit && frmSubmit->isVisible())
        frmSubmit->close();
    Speech().Speak(QString());

    // The cells are gathered column by column over the whole grid, and ScorePaper also receives
    // the paper's question count.
    QStringList cells;
    for (int column = 0; column < sgHide->columnCount(); ++column)
        for (int row = 0; row < sgHide->rowCount(); ++row)
            cells << CardCellText(sgHide, column, row);
    FResult = ScorePaper(cells, FTestCount);
    // The examinee, time, card and a fresh key per hand-in are fixed here, so a later retry stores
    // the same result even after another login.
    FResultUserID = CurrentUserID;
    FResultTime = QDateTime::currentDateTime();
    FResultCells = cells;
    FResultKey = QUuid::createUuid();
    FKept = false;

    lblScore->setText(QStringLiteral("得分：") + QString::number(FResult.score) + QStringLiteral("分"));
    lblScore->show();
    // FIsSubmit is set before saving, so a tick or confirmation arriving during the save finds the
    // paper handed in.
    FIsSubmit = true;
    btnSubmit->setText(kRestart);
    FUnsaved = !SaveScore();
    ShowSaveState();
    // The paper stays in front, with its result over it.
    ShowWindow(this);
    if (frmScore) {
        QString message = ExamResultMessage(FResult.score);
        // A failed save points to the retry button; a paper kept for the server says so instead.
        if (FUnsaved)
            message += QStringLiteral("\r成绩未能保存，请点击考试窗口的“保存成绩”重试。");
        else if (FKept)
            message += QStringLiteral("\r") + kPaperKeptMessage;
        frmScore->SetResult(message, FResult.passed());
        ShowWindow(frmScore);
    }
}

bool TfrmTesting::SaveScore()
{
    // Logged in to the school's server: the paper goes there.
    if (SchoolSession *session = CurrentSchoolSession())
        return SaveToSchool(*session);
    // The result is stored under the examinee and the time of the hand-in,
    // also when a failed save is tried again later.
    bool saved = false;
    RunAction([&] {
        // The score and the paper's answers in the examinee's record land together.
        Database::Transaction transaction(GetAppFile(kDataFile));
        // When the insert fails, the lambda returns before Commit, and saved stays false.
        if (!InsertScore(FResultUserID, FCar, FResult, FResultTime))
            return;
        RecordExamPaper(FResultUserID, FResultCells, FResultTime);
        transaction.Commit();
        saved = true;
    });
    return saved;
}

bool TfrmTesting::SaveToSchool(SchoolSession &session)
{
    // The key is the paper's from its hand-in on: a paper sent again (after
    // a failed save, or from the outbox) is stored once.
    const qint64 examinee = session.Me().id;
    bool saved = false;
    RunAction([&] {
        const HandedInPaper paper{FResultKey, examinee, FCar, FResult, FResultTime,
                                  PaperAnswers(examinee, FResultCells, FResultTime)};
        // A server that refuses the paper says why; the paper stays kept.
        HandInOutcome outcome;
        // A courier takes the paper when one exists; otherwise an outbox built for this call does.
        if (schoolCourier) {
            outcome = schoolCourier->HandIn(session, paper);
        } else {
            Outbox outbox;
            outcome = HandInPaper(session.Examinees(), outbox, paper, session.ServerId());
        }
        // saved is set only when the lambda runs to its end; a paper kept in the outbox counts as
        // saved, and FKept carries that into the message.
        FKept = outcome == HandInOutcome::Kept;
        saved = true;
    });
    return saved;
}

bool TfrmTesting::SaveScoreAgain()
{
    // Without a handed-in result, or once it is stored, this reports the state without saving.
    if (!FIsSubmit || !FUnsaved)
        return !FUnsaved;
    FUnsaved = !SaveScore();
    ShowSaveState();
    if (!FUnsaved)
        ShowInfo(FKept ? kPaperKeptMessage : QStringLiteral("成绩已保存。"));
    return !FUnsaved;
}

void TfrmTesting::ShowSaveState()
{
    // The warning and the retry button are visible only while the result is unsaved.
    lblSaveMsg->setVisible(FUnsaved);
    btnSaveScore->setVisible(FUnsaved);
}

// ---- Keys ------------------------------------------------------------------

bool TfrmTesting::FormKeyPress(int key)
{
    switch (key) {
    case Qt::Key_Left:
        RunAction([this] { MoveTest(false); });
        return true;
    case Qt::Key_Right:
        RunAction([this] { MoveTest(true); });
        return true;
    default:
        break;
    }
    // Other keys map to an answer by the current question kind; an unmapped key returns false and
    // goes on to its control.
    const QString answer = AnswerForKey(key, FTestType);
    if (answer.isEmpty())
        return false;
    RunAction([&] { AnswerTest(answer); });
    return true;
}

bool TfrmTesting::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees keys before its controls.
    if (const int key = PreviewedKey(this, watched, event); key && FormKeyPress(key))
        return true;
    return QWidget::eventFilter(watched, event);
}
