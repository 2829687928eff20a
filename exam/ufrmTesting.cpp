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
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

namespace {

const QString kFullTime = QStringLiteral("45:00");

// Labels show "\r" line breaks of the message texts as new lines.
QString display(QString text)
{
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
    resize(kPanelWidth + 24, kPanelHeight + 24);

    buildView();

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

    tmTimeout = new QTimer(this);
    tmTimeout->setObjectName(QStringLiteral("tmTimeout"));
    tmTimeout->setInterval(1000);
    connect(tmTimeout, &QTimer::timeout, this, [this] { RunAction([this] { tmTimeoutTimer(); }); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (frmMain)
            frmMain->quickMenu()->popup(mapToGlobal(pos));
    });
    qApp->installEventFilter(this);
}

void TfrmTesting::SetQuestionFontSize(int size)
{
    if (size <= 0)
        return;
    QFont f = lblQuestion->font();
    f.setPointSize(size);
    lblQuestion->setFont(f);
}

QString TfrmTesting::cellText(int n) const
{
    if (n < 1)
        return QString();
    return CardCellText(sgHide, (n - 1) % kColumns, (n - 1) / kColumns);
}

void TfrmTesting::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int left = int(std::ceil((width() - kPanelWidth) / 2.0));
    const int top = int(std::ceil((height() - kPanelHeight) / 2.0)) - 5;
    pnlContainer->move(left, top);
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
    lblScore->hide();
    FIsSubmit = false;
    lblTimeout->setText(kFullTime);
    tmTimeout->start();
    btnSubmit->setText(QStringLiteral("交卷"));
    grpExamRoom->setTitle(Config.ExamRoom);
    lblExamNO->setText(Config.ExamNO);
    lblRealName->setText(CurrentRealName);
}

void TfrmTesting::closeEvent(QCloseEvent *event)
{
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
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FLoading};

    QString sql = query;
    if (sql.trimmed().isEmpty()) {
        if (!IsCatalogueView(MainView))
            throw SqlError(QStringLiteral("No main view for vehicle group %1").arg(CurrentCar));
        sql = QStringLiteral(" select id, TableName ") + QStringLiteral(" from ") + MainView
            + QStringLiteral(" order by ChapterID asc, id asc ");
    }
    ResultTable t = GetTable(sql, kDataFile);
    ClearQuestion();
    FCellText.clear();
    FTestCount = t.RowCount();
    QString fillError;
    // Every cell lets pending events run: the window stays responsive while the paper is written.
    FIndex = FillCardGrids(sgShow, sgHide, t, 1, &fillError);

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
    if (FCellText.isEmpty())
        return;
    const CardCell c = ParseCardCell(FCellText);
    FIndex = c.number;
    FTestID = c.id;
    FUserAnswer = c.answer;
    FUserScore = c.state;
    CurrentTableName = c.table;
}

// ---- Showing and answering ----------------------------------------------

void TfrmTesting::ClearQuestion()
{
    lblQuestion->clear();
    lblUserAnswer->clear();
    lblAnswer->clear();
    lblMsg->clear();
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK})
        b->hide();
    imgTest->Clear();
    FTestType = 0;
}

void TfrmTesting::ShowTest()
{
    if (FCellText.trimmed().isEmpty())
        return;
    const ChapterTable *table = FindChapterTable(CurrentTableName);
    if (!table || !IsPictureTable(PicTable))
        return;
    ResultTable t = GetTable(QStringLiteral(" select a.*, b.Pic \r\n from ") + table->table + QStringLiteral(" a left join ")
                                 + PicTable + QStringLiteral(" b \r\n") + QStringLiteral(" on a.PicName = b.PicName \r\n")
                                 + QStringLiteral(" where a.id = ? \r\n"),
                             kDataFile, {FTestID.toLongLong()});
    if (t.Eof())
        return;

    lblUserAnswer->clear();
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

    const QString picName = t.FieldAsString(QStringLiteral("PicName")).toUpper();
    if (picName.contains(QLatin1String("JPG"))) {
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), t.FieldAsString(QStringLiteral("PicName")));
        imgTest->setStretch(true);
    } else if (picName.contains(QLatin1String("GIF"))) {
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), t.FieldAsString(QStringLiteral("PicName")));
    } else {
        imgTest->Clear();
    }

    lblAnswer->setText(FAnswer);
    lblUserAnswer->setText(FUserAnswer);
    ShowAnswerState();
}

// Answered questions lock their answer buttons and show the correct answer;
// open ones show the hint of their kind.
void TfrmTesting::ShowAnswerState()
{
    const bool open = FUserScore == QLatin1String("-1");
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong})
        b->setEnabled(open);
    const bool answered = !FUserAnswer.isEmpty() || !open;
    lblMsg->setVisible(!answered);
    lblAnswerCaption->setVisible(answered);
    lblAnswer->setVisible(answered);
}

void TfrmTesting::MoveTest(bool forward)
{
    if (FCellText.isEmpty()) {
        MoveFocus(1);
    } else {
        int n = FIndex;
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
    const int kind = QuestionKind(FSpecialID);
    if (kind == 1 || kind == 3)
        lblUserAnswer->setText(key);
    else if (kind == 2)
        lblUserAnswer->setText(ToggleChoice(lblUserAnswer->text(), key));
    if (kind == 2 && key != QLatin1String("OK"))
        return;

    const QString newAnswer = lblUserAnswer->text();
    const bool right = newAnswer == lblAnswer->text();
    const QString newState = right ? QString::number(PointsPerRightAnswer(CurrentCar)) : QStringLiteral("0");
    const QString cell = ReplaceCardAnswer(FCellText, FUserAnswer, FUserScore, newAnswer, newState);
    WriteCurrentCell(sgShow, sgHide, cell);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowAnswerState();

    // The answer stays in the card even when a flag update fails.
    const QString id = FTestID;
    const QString table = CurrentTableName;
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
    sgShow->viewport()->update();
}

void TfrmTesting::imgTestClick()
{
    if (!imgTest->HasPicture() || !frmBigPic)
        return;
    frmBigPic->ShowPicture(imgTest->PictureBytes(), imgTest->PictureName(), 0, 40);
}

// ---- Countdown and hand-in ----------------------------------------------

void TfrmTesting::tmTimeoutTimer()
{
    const QStringList parts = lblTimeout->text().split(QLatin1Char(':'));
    const int left = std::max(0, parts.value(0).toInt() * 60 + parts.value(1).toInt() - 1);
    lblTimeout->setText(QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0')));
    if (left > 0)
        return;
    tmTimeout->stop();
    if (FIsSubmit || FSubmitting)
        return;
    SubmitPaper();
    ShowInfo(QStringLiteral("考试时间结束，已自动交卷"));
}

void TfrmTesting::btnSubmitClick()
{
    if (btnSubmit->text() == QStringLiteral("重新考试")) {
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
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FSubmitting};
    tmTimeout->stop();
    if (frmSubmit && frmSubmit->isVisible())
        frmSubmit->close();
    Speech().Speak(QString());

    QStringList cells;
    for (int column = 0; column < sgHide->columnCount(); ++column)
        for (int row = 0; row < sgHide->rowCount(); ++row)
            cells << CardCellText(sgHide, column, row);
    const PaperScore result = ScorePaper(cells, FTestCount);

    lblScore->setText(QStringLiteral("得分：") + QString::number(result.score) + QStringLiteral("分"));
    lblScore->show();
    FIsSubmit = true;
    btnSubmit->setText(QStringLiteral("重新考试"));
    SaveScore(result);
    if (frmScore) {
        frmScore->SetMessage(ExamResultMessage(result.score));
        ShowWindow(frmScore);
    }
}

void TfrmTesting::SaveScore(const PaperScore &score)
{
    // A failed insert has shown its error; the hand-in goes on.
    RunAction([&] { InsertScore(CurrentUserID, CurrentCar, score, QDateTime::currentDateTime()); });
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
