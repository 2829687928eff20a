#include "exam/ufrmTesting.h"
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "app/ufrmMain.h"
#include "exam/ExamArt.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kColumns = 10;
constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 700;
const QString kFullTime = QStringLiteral("45:00");

QLabel *newLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *newButton(QWidget *parent, const QString &name, const QString &caption, QSize size)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(size);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QGroupBox *newGroup(QWidget *parent, const QString &name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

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

    pnlContainer = new QWidget(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    pnlContainer->setFixedSize(kPanelWidth, kPanelHeight);
    auto *grid = new QGridLayout(pnlContainer);
    grid->setContentsMargins(4, 4, 4, 4);

    // Left column: exam room, examinee, remaining time, score.
    auto *left = new QVBoxLayout;
    grpExamRoom = newGroup(pnlContainer, QStringLiteral("grpExamRoom"), QStringLiteral("澄川考场"));
    auto *roomLayout = new QVBoxLayout(grpExamRoom);
    lblExamNO = newLabel(grpExamRoom, QStringLiteral("lblExamNO"), QStringLiteral("第 01 考台"));
    lblExamNO->setAlignment(Qt::AlignCenter);
    QFont big = lblExamNO->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblExamNO->setFont(big);
    roomLayout->addWidget(lblExamNO);
    left->addWidget(grpExamRoom);

    grp6 = newGroup(pnlContainer, QStringLiteral("grp6"), QStringLiteral("考生信息"));
    auto *personLayout = new QVBoxLayout(grp6);
    img1 = newLabel(grp6, QStringLiteral("img1"));
    img1->setPixmap(ExamineePortrait(QSize(110, 130)));
    img1->setAlignment(Qt::AlignCenter);
    img1->setAccessibleName(QStringLiteral("考生照片"));
    personLayout->addWidget(img1);
    auto *nameRow = new QHBoxLayout;
    lbl3 = newLabel(grp6, QStringLiteral("lbl3"),
                    display(QStringLiteral("考生姓名：\r\n性      别：× ×\r\n考试科目：× × ×\r\n考试车型：× ×\r\n考试原因：× × ×")));
    lbl3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRealName = newLabel(grp6, QStringLiteral("lblRealName"));
    lblRealName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRealName->setAccessibleName(QStringLiteral("考生姓名"));
    nameRow->addWidget(lbl3);
    nameRow->addWidget(lblRealName, 1);
    personLayout->addLayout(nameRow);
    left->addWidget(grp6);

    grp2 = newGroup(pnlContainer, QStringLiteral("grp2"), QStringLiteral("剩余时间"));
    auto *timeLayout = new QVBoxLayout(grp2);
    lblTimeout = newLabel(grp2, QStringLiteral("lblTimeout"), kFullTime);
    lblTimeout->setAlignment(Qt::AlignCenter);
    lblTimeout->setAccessibleName(QStringLiteral("剩余时间"));
    QFont clock = lblTimeout->font();
    clock.setBold(true);
    clock.setPointSize(clock.pointSize() + 14);
    lblTimeout->setFont(clock);
    timeLayout->addWidget(lblTimeout);
    left->addWidget(grp2);

    lblScore = newLabel(pnlContainer, QStringLiteral("lblScore"), QStringLiteral("得分：100分"));
    lblScore->setAlignment(Qt::AlignCenter);
    lblScore->setFont(clock);
    lblScore->setStyleSheet(QStringLiteral("color: #d00000;"));
    lblScore->hide();
    left->addWidget(lblScore);
    left->addStretch();
    grid->addLayout(left, 0, 0, 3, 1);
    grid->setColumnMinimumWidth(0, 230);

    // The question and its answer input.
    grpQuestion = newGroup(pnlContainer, QStringLiteral("grpQuestion"), QStringLiteral("考试题目"));
    auto *questionLayout = new QVBoxLayout(grpQuestion);
    lblQuestion = newLabel(grpQuestion, QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestion->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lblQuestion->setAccessibleName(QStringLiteral("试题"));
    questionLayout->addWidget(lblQuestion, 1);
    auto *answerRow = new QHBoxLayout;
    lblUserAnswerCaption = newLabel(grpQuestion, QStringLiteral("lblUserAnswerCaption"), QStringLiteral("您的答案："));
    lblUserAnswer = newLabel(grpQuestion, QStringLiteral("lblUserAnswer"));
    lblUserAnswer->setAccessibleName(QStringLiteral("您的答案"));
    lblUserAnswer->setMinimumWidth(80);
    QFont answerFont = lblUserAnswer->font();
    answerFont.setBold(true);
    answerFont.setPointSize(answerFont.pointSize() + 6);
    lblUserAnswer->setFont(answerFont);
    lbl1 = newLabel(grpQuestion, QStringLiteral("lbl1"), QStringLiteral("选择："));
    answerRow->addWidget(lblUserAnswerCaption);
    answerRow->addWidget(lblUserAnswer);
    answerRow->addStretch();
    answerRow->addWidget(lbl1);
    btnA = newButton(grpQuestion, QStringLiteral("btnA"), QStringLiteral("A"), QSize(50, 40));
    btnB = newButton(grpQuestion, QStringLiteral("btnB"), QStringLiteral("B"), QSize(50, 40));
    btnC = newButton(grpQuestion, QStringLiteral("btnC"), QStringLiteral("C"), QSize(50, 40));
    btnD = newButton(grpQuestion, QStringLiteral("btnD"), QStringLiteral("D"), QSize(50, 40));
    // √ and X take the places of A and B (hidden buttons take no room).
    btnRight = newButton(grpQuestion, QStringLiteral("btnRight"), QStringLiteral("√"), QSize(50, 40));
    btnRight->setAccessibleName(QStringLiteral("对"));
    btnWrong = newButton(grpQuestion, QStringLiteral("btnWrong"), QStringLiteral("X"), QSize(50, 40));
    btnWrong->setAccessibleName(QStringLiteral("错"));
    btnSelectedOK = newButton(grpQuestion, QStringLiteral("btnSelectedOK"), QStringLiteral("选好了"), QSize(90, 40));
    for (QPushButton *b : {btnRight, btnWrong, btnA, btnB, btnC, btnD, btnSelectedOK}) {
        answerRow->addWidget(b);
        b->hide();
    }
    questionLayout->addLayout(answerRow);
    grid->addWidget(grpQuestion, 0, 1, 1, 2);

    // Hint or correct answer, and the picture.
    grp3 = newGroup(pnlContainer, QStringLiteral("grp3"), QStringLiteral("提示信息"));
    auto *hintLayout = new QVBoxLayout(grp3);
    lblMsg = newLabel(grp3, QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setStyleSheet(QStringLiteral("color: #0050a0;"));
    hintLayout->addWidget(lblMsg);
    auto *correctRow = new QHBoxLayout;
    lblAnswerCaption = newLabel(grp3, QStringLiteral("lblAnswerCaption"), QStringLiteral("正确答案："));
    lblAnswer = newLabel(grp3, QStringLiteral("lblAnswer"));
    lblAnswer->setAccessibleName(QStringLiteral("正确答案"));
    lblAnswer->setFont(answerFont);
    lblAnswer->setStyleSheet(QStringLiteral("color: #008000;"));
    correctRow->addWidget(lblAnswerCaption);
    correctRow->addWidget(lblAnswer, 1);
    hintLayout->addLayout(correctRow);
    hintLayout->addStretch();
    lblAnswerCaption->hide();
    lblAnswer->hide();
    grid->addWidget(grp3, 1, 1);

    grp1 = newGroup(pnlContainer, QStringLiteral("grp1"), QStringLiteral("考试图片信息"));
    auto *pictureLayout = new QVBoxLayout(grp1);
    imgTest = new PictureBox(grp1);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setAccessibleName(QStringLiteral("试题图片"));
    imgTest->setFixedSize(320, 180);
    connect(imgTest, &PictureBox::clicked, this, &TfrmTesting::imgTestClick);
    pictureLayout->addWidget(imgTest, 0, Qt::AlignCenter);
    grid->addWidget(grp1, 1, 2);

    // The answer card and the navigation.
    grp5 = newGroup(pnlContainer, QStringLiteral("grp5"), QStringLiteral("答题信息"));
    auto *cardLayout = new QHBoxLayout(grp5);
    sgShow = new QTableWidget(grp5);
    sgShow->setObjectName(QStringLiteral("sgShow"));
    sgShow->setAccessibleName(QStringLiteral("答题卡"));
    sgHide = new QTableWidget(grp5);
    sgHide->setObjectName(QStringLiteral("sgHide"));
    SetupCardGrids(sgShow, sgHide, kColumns);
    sgShow->horizontalHeader()->setDefaultSectionSize(26);
    sgShow->verticalHeader()->setDefaultSectionSize(30);
    sgShow->setFixedWidth(26 * kColumns + sgShow->verticalScrollBar()->sizeHint().width() + 4);
    cardLayout->addWidget(sgShow);
    auto *navigation = new QVBoxLayout;
    btnPre = newButton(grp5, QStringLiteral("btnPre"), QStringLiteral("上一题"), QSize(105, 35));
    btnNext = newButton(grp5, QStringLiteral("btnNext"), QStringLiteral("下一题"), QSize(105, 35));
    btnSubmit = newButton(grp5, QStringLiteral("btnSubmit"), QStringLiteral("交卷"), QSize(105, 35));
    navigation->addWidget(btnPre);
    navigation->addWidget(btnNext);
    navigation->addStretch();
    navigation->addWidget(btnSubmit);
    cardLayout->addLayout(navigation);
    cardLayout->addStretch();
    grid->addWidget(grp5, 2, 1, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 2);

    connect(sgShow, &QTableWidget::currentCellChanged, this, [this](int row, int column) { sgShowSelectCell(row, column); });
    connect(sgHide, &QTableWidget::currentCellChanged, this, [this](int row, int column) { sgHideSelectCell(row, column); });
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
    const bool hasColumns = t.HasField(QStringLiteral("id")) && t.HasField(QStringLiteral("TableName"));

    ResetCardGrids(sgShow, sgHide, t.RowCount());
    ClearQuestion();
    FCellText.clear();
    FTestCount = t.RowCount();
    FIndex = 0;
    QString fillError;
    if (!hasColumns && FTestCount > 0)
        fillError = QStringLiteral("Field not found in dataset: %1")
                        .arg(t.HasField(QStringLiteral("id")) ? QStringLiteral("TableName") : QStringLiteral("id"));
    else
        while (!t.Eof()) {
            ++FIndex;
            SetCardCell(sgShow, sgHide, FIndex,
                        BuildCardCell(FIndex, t.FieldAsString(QStringLiteral("id")), t.FieldAsString(QStringLiteral("TableName"))));
            t.Next();
            // The window stays responsive while the paper is written.
            QCoreApplication::processEvents();
        }

    MoveFocus(1);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
    if (!fillError.isEmpty())
        throw SqlError(fillError);
}

void TfrmTesting::MoveFocus(int n)
{
    if (n < 1)
        n = 1;
    const int row = (n - 1) / kColumns;
    const int column = (n - 1) % kColumns;
    // The callers parse and show the cell themselves, once.
    QSignalBlocker blockHidden(sgHide);
    QSignalBlocker blockShown(sgShow);
    sgHide->setCurrentCell(row, column);
    sgShow->setCurrentCell(row, column);
    sgShow->viewport()->update();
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

void TfrmTesting::sgShowSelectCell(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    if (sgHide->currentRow() != row || sgHide->currentColumn() != column)
        sgHide->setCurrentCell(row, column);
}

void TfrmTesting::sgHideSelectCell(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    if (sgShow->currentRow() != row || sgShow->currentColumn() != column) {
        QSignalBlocker block(sgShow);
        sgShow->setCurrentCell(row, column);
    }
    RunAction([&] {
        GetCellText(column, row);
        ShowTest();
    });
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
    if (QTableWidgetItem *item = sgHide->item(sgHide->currentRow(), sgHide->currentColumn()))
        item->setText(cell);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowAnswerState();
    sgShow->viewport()->update();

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
    QString answer;
    if (FTestType == 1 || FTestType == 2) {
        if (key >= Qt::Key_A && key <= Qt::Key_D)
            answer = QString(QChar('A' + (key - Qt::Key_A)));
        else if (key == Qt::Key_O && FTestType == 2)
            answer = QStringLiteral("OK");
    } else if (FTestType == 3) {
        if (key == Qt::Key_A)
            answer = QStringLiteral("对");
        else if (key == Qt::Key_B)
            answer = QStringLiteral("错");
    }
    if (answer.isEmpty())
        return false;
    RunAction([&] { AnswerTest(answer); });
    return true;
}

bool TfrmTesting::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees keys before its controls, once per key press.
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && (widget == this || widget == QApplication::focusWidget())) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            if (FormKeyPress(key->key()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
