// The practice view of the main window: answer card, question display,
// answering, auto-advance and read-aloud.
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmBigPic.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "practice/AnswerCard.h"
#include "practice/CardText.h"
#include "practice/SoundPlayer.h"
#include "settings/ufrmSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton *answerButton(QWidget *parent, const QString &caption, const QString &name, QSize size, bool bold)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(size);
    b->setFocusPolicy(Qt::NoFocus);
    if (bold) {
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 4);
        b->setFont(f);
    }
    return b;
}

QPixmap markPixmap(bool right)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(right ? QColor(0, 150, 0) : QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 26), QPointF(27, 7)}));
    } else {
        p.drawLine(7, 7, 25, 25);
        p.drawLine(25, 7, 7, 25);
    }
    return pm;
}

// Visible and hidden state of a widget in one place.
void showIf(QWidget *w, bool visible)
{
    w->setVisible(visible);
}

// How many cells are filled between two looks at pending events.
constexpr int kFillBatch = 64;

}  // namespace

void TfrmMain::buildPracticeView(QWidget *host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(5, 5, 5, 5);

    auto *top = new QWidget(host);
    top->setObjectName(QStringLiteral("pnlQuestion"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    lblQuestion = new QLabel(top);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblQuestion->setAccessibleName(QStringLiteral("试题"));
    // A long question scrolls instead of being cut off.
    auto *questionScroll = new QScrollArea(top);
    questionScroll->setObjectName(QStringLiteral("scrQuestion"));
    questionScroll->setWidgetResizable(true);
    questionScroll->setFrameShape(QFrame::NoFrame);
    questionScroll->setWidget(lblQuestion);
    topLayout->addWidget(questionScroll, 1);
    auto *picHost = new QWidget(top);
    picHost->setObjectName(QStringLiteral("pnlPicture"));
    picHost->setMinimumSize(330, 190);
    imgTest = new PictureBox(picHost);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setAccessibleName(QStringLiteral("试题图片"));
    imgTest->setGeometry(5, 5, 320, 180);
    imgTest->setMovable(true);
    connect(imgTest, &PictureBox::clicked, this, &TfrmMain::imgTestClick);
    topLayout->addWidget(picHost);
    layout->addWidget(top, 1);

    buildAnswerArea();
    layout->addWidget(gbAnswerArea);

    auto *cardHost = new QWidget(host);
    cardHost->setFixedHeight(236);
    auto *cardLayout = new QGridLayout(cardHost);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    sgShow = new QTableWidget(cardHost);
    sgShow->setObjectName(QStringLiteral("sgShow"));
    sgShow->setAccessibleName(QStringLiteral("答题卡"));
    sgHide = new QTableWidget(cardHost);
    sgHide->setObjectName(QStringLiteral("sgHide"));
    SetupCardGrids(sgShow, sgHide, 20);
    QFont cardFont(QStringLiteral("Tahoma"));
    cardFont.setPixelSize(13);
    sgShow->setFont(cardFont);
    sgShow->horizontalHeader()->setDefaultSectionSize(36);
    sgShow->installEventFilter(this);
    memAnalysis = new QTextEdit(cardHost);
    memAnalysis->setObjectName(QStringLiteral("memAnalysis"));
    memAnalysis->setAccessibleName(QStringLiteral("试题分析"));
    memAnalysis->setReadOnly(true);
    memAnalysis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memAnalysis->hide();
    cardLayout->addWidget(sgShow, 0, 0);
    cardLayout->addWidget(memAnalysis, 0, 0);
    layout->addWidget(cardHost);

    // Selecting a cell always shows its question.
    LinkCardGrids(sgShow, sgHide, [this](int column, int row) {
        GetCellText(column, row);
        RunAction([this] { ShowTest(); });
    });

    tmAutoNext = new QTimer(this);
    tmAutoNext->setObjectName(QStringLiteral("tmAutoNext"));
    tmAutoNext->setInterval(1000);
    connect(tmAutoNext, &QTimer::timeout, this, &TfrmMain::tmAutoNextTimer);
    FSound = new SoundPlayer(this);
    qApp->installEventFilter(this);
}

void TfrmMain::buildAnswerArea()
{
    gbAnswerArea = new QGroupBox(gbQuestion);
    gbAnswerArea->setObjectName(QStringLiteral("gbAnswerArea"));
    gbAnswerArea->setFixedHeight(118);
    auto *row = new QHBoxLayout(gbAnswerArea);

    // Left: auto-advance and the examinee button.
    auto *left = new QVBoxLayout;
    auto *autoRow = new QHBoxLayout;
    cbAutoNext = new QComboBox(gbAnswerArea);
    cbAutoNext->setObjectName(QStringLiteral("cbAutoNext"));
    cbAutoNext->setFixedWidth(140);
    cbAutoNext->setAccessibleName(QStringLiteral("学习模式"));
    cbAutoNext->setToolTip(QStringLiteral("学习模式：按规定的时间内自动显示下一题，点击“显答案分析”后还可以同时显示答案和分析"));
    cbAutoNext->addItem(QStringLiteral("学习模式"));
    for (int s = 3; s <= 9; ++s)
        cbAutoNext->addItem(QStringLiteral("%1  秒跳转").arg(s));
    for (int s = 10; s <= 25; ++s)
        cbAutoNext->addItem(QStringLiteral("%1秒跳转").arg(s));
    connect(cbAutoNext, &QComboBox::currentIndexChanged, this, &TfrmMain::cbAutoNextChange);
    lblAutoNext = new QLabel(gbAnswerArea);
    lblAutoNext->setObjectName(QStringLiteral("lblAutoNext"));
    QFont bold = lblAutoNext->font();
    bold.setBold(true);
    lblAutoNext->setFont(bold);
    lblAutoNext->hide();
    autoRow->addWidget(cbAutoNext);
    autoRow->addWidget(lblAutoNext);
    autoRow->addStretch();
    left->addLayout(autoRow);
    btnUser = new QToolButton(gbAnswerArea);
    btnUser->setObjectName(QStringLiteral("btnUser"));
    btnUser->setText(QStringLiteral("当前考生"));
    btnUser->setToolTip(QStringLiteral("当前考生"));
    btnUser->setFixedSize(140, 35);
    btnUser->setPopupMode(QToolButton::MenuButtonPopup);
    btnUser->setFont(bold);
    left->addWidget(btnUser);
    row->addLayout(left);

    // Middle: the answers.
    auto *middle = new QGridLayout;
    lbl1 = new QLabel(QStringLiteral("您的答案:_________"), gbAnswerArea);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lblUserAnswer = new QLabel(gbAnswerArea);
    lblUserAnswer->setObjectName(QStringLiteral("lblUserAnswer"));
    lblUserAnswer->setAccessibleName(QStringLiteral("您的答案"));
    lbl2 = new QLabel(QStringLiteral("正确答案:_________"), gbAnswerArea);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lblAnswer = new QLabel(gbAnswerArea);
    lblAnswer->setObjectName(QStringLiteral("lblAnswer"));
    lblAnswer->setAccessibleName(QStringLiteral("正确答案"));
    QFont large = lblAnswer->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 8);
    lblUserAnswer->setFont(large);
    lblAnswer->setFont(large);
    imgRight = new QLabel(gbAnswerArea);
    imgRight->setObjectName(QStringLiteral("imgRight"));
    imgRight->setPixmap(markPixmap(true));
    imgRight->setAccessibleName(QStringLiteral("回答正确"));
    imgRight->hide();
    imgWrong = new QLabel(gbAnswerArea);
    imgWrong->setObjectName(QStringLiteral("imgWrong"));
    imgWrong->setPixmap(markPixmap(false));
    imgWrong->setAccessibleName(QStringLiteral("回答错误"));
    imgWrong->hide();
    middle->addWidget(lbl1, 0, 0);
    middle->addWidget(lblUserAnswer, 0, 1);
    middle->addWidget(imgRight, 0, 2);
    middle->addWidget(imgWrong, 0, 2);
    middle->addWidget(lbl2, 1, 0);
    middle->addWidget(lblAnswer, 1, 1);
    row->addLayout(middle, 1);

    // Right: option buttons, confirm, and the second line.
    auto *right = new QVBoxLayout;
    auto *options = new QHBoxLayout;
    btnSelectedOK = answerButton(gbAnswerArea, QStringLiteral("选好了"), QStringLiteral("btnSelectedOK"), QSize(182, 45), true);
    btnSelectedOK->setEnabled(false);
    options->addWidget(btnSelectedOK);
    btnA = answerButton(gbAnswerArea, QStringLiteral("A"), QStringLiteral("btnA"), QSize(50, 45), true);
    btnB = answerButton(gbAnswerArea, QStringLiteral("B"), QStringLiteral("btnB"), QSize(50, 45), true);
    btnC = answerButton(gbAnswerArea, QStringLiteral("C"), QStringLiteral("btnC"), QSize(50, 45), true);
    btnD = answerButton(gbAnswerArea, QStringLiteral("D"), QStringLiteral("btnD"), QSize(50, 45), true);
    btnRight = answerButton(gbAnswerArea, QStringLiteral("对"), QStringLiteral("btnRight"), QSize(50, 45), true);
    btnWrong = answerButton(gbAnswerArea, QStringLiteral("错"), QStringLiteral("btnWrong"), QSize(50, 45), true);
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong}) {
        options->addWidget(b);
        connect(b, &QPushButton::clicked, this, &TfrmMain::btnAClick);
        b->hide();
    }
    right->addLayout(options);
    auto *second = new QHBoxLayout;
    btnSetWrong = answerButton(gbAnswerArea, QStringLiteral("设为易错题"), QStringLiteral("btnSetWrong"), QSize(90, 35), false);
    btnShowAnswer = answerButton(gbAnswerArea, QStringLiteral("显试题分析"), QStringLiteral("btnShowAnswer"), QSize(90, 35), false);
    btnPre = answerButton(gbAnswerArea, QStringLiteral("上一题"), QStringLiteral("btnPre"), QSize(105, 35), false);
    btnNext = answerButton(gbAnswerArea, QStringLiteral("下一题"), QStringLiteral("btnNext"), QSize(105, 35), false);
    for (QPushButton *b : {btnSetWrong, btnShowAnswer, btnPre, btnNext})
        second->addWidget(b);
    right->addLayout(second);
    row->addLayout(right);

    connect(btnSelectedOK, &QPushButton::clicked, this, &TfrmMain::btnSelectedOKClick);
    connect(btnPre, &QPushButton::clicked, this, &TfrmMain::btnPreClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmMain::btnNextClick);
    connect(btnSetWrong, &QPushButton::clicked, this, &TfrmMain::btnSetWrongClick);
    connect(btnShowAnswer, &QPushButton::clicked, this, &TfrmMain::btnShowAnswerClick);
}

void TfrmMain::setSoundPlayer(SoundPlayer *player)
{
    FSound = player;
}

void TfrmMain::SetQuestionFontSize(int size)
{
    if (size <= 0)
        return;
    QFont f = lblQuestion->font();
    f.setPointSize(size);
    lblQuestion->setFont(f);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    spreadCardColumns();
}

void TfrmMain::spreadCardColumns()
{
    if (!sgShow)
        return;
    // Halves round to even.
    const int width = int(std::nearbyint((sgShow->width() - 50) / 20.0));
    if (width > 0)
        for (int c = 0; c < sgShow->columnCount(); ++c)
            sgShow->setColumnWidth(c, width);
}

// ---- Answer card -------------------------------------------------------

void TfrmMain::setStringGridContent(const QString &query, const QVariantList &params)
{
    if (FLoading)
        return;  // a load already runs; a second one must not interleave
    FLoading = true;
    struct Reset { bool &flag; ~Reset() { flag = false; } } reset{FLoading};

    QString sql = query;
    QVariantList values = params;
    if (sql.trimmed().isEmpty()) {
        sql = QStringLiteral(" select id, TableName ") + QStringLiteral(" from ") + MainView
            + QStringLiteral(" order by ChapterID asc, id asc ");
        values.clear();
    }
    ResultTable t = GetTable(sql, kDataFile, values);
    FTestCount = t.RowCount();
    QString fillError;
    FIndex = FillCardGrids(sgShow, sgHide, t, kFillBatch, &fillError);

    const QString key = AppSettings::LastTestIdKey(CurrentCar);
    const int saved = AppSettings::ReadInt(key);
    if (IsOrderPractice && saved > 10
        && ShowConfirm(QStringLiteral("上次【顺序练习】到第 ") + QString::number(saved) + QStringLiteral(" 题，\r\r")
                       + QStringLiteral("是否继续上次的练习进度？"))) {
        // A position beyond the list now loaded resumes at its last question.
        MoveFocus(std::max(1, std::min(saved, FIndex)));
        AppSettings::WriteText(key, QStringLiteral("0"));
    } else {
        MoveFocus(1);
    }
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
    if (!fillError.isEmpty())
        throw SqlError(fillError);
}

void TfrmMain::MoveFocus(int n)
{
    SelectCardCell(sgShow, sgHide, n);
}

void TfrmMain::GetCellText(int column, int row)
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

void TfrmMain::SaveLastTestID()
{
    if (gbQuestion->title().contains(QStringLiteral("顺序练习")))
        AppSettings::WriteInt(AppSettings::LastTestIdKey(CurrentCar), FIndex);
}

// ---- Showing and answering ----------------------------------------------

void TfrmMain::ShowTest()
{
    if (FCellText.trimmed().isEmpty())
        return;
    const ChapterTable *table = FindChapterTable(CurrentTableName);
    if (!table || !IsPictureTable(PicTable) || !IsCatalogueView(ChapterView))
        return;
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from ( \r\n select a.*, b.Pic \r\n from ")
                                 + table->table + QStringLiteral(" a left join ") + PicTable + QStringLiteral(" b \r\n")
                                 + QStringLiteral(" on a.PicName = b.PicName \r\n where a.id = ? \r\n")
                                 + QStringLiteral("       ) c, ") + ChapterView + QStringLiteral(" d \r\n")
                                 + QStringLiteral(" where c.ChapterID = d.ID \r\n"),
                             kDataFile, {FTestID.toLongLong()});
    if (t.Eof())
        return;

    lblUserAnswer->clear();
    for (QWidget *w : {static_cast<QWidget *>(btnA), static_cast<QWidget *>(btnB), static_cast<QWidget *>(btnC),
                       static_cast<QWidget *>(btnD), static_cast<QWidget *>(btnRight), static_cast<QWidget *>(btnWrong),
                       static_cast<QWidget *>(imgRight), static_cast<QWidget *>(imgWrong)})
        w->hide();
    btnSelectedOK->setEnabled(false);
    setAnalysisVisible(btnShowAnswer->text() == QStringLiteral("隐试题分析"));

    FSpecialID = t.FieldAsString(QStringLiteral("SpecialID"));
    FAnswer = t.FieldAsString(QStringLiteral("Answer"));
    const QString text = QuestionText(FIndex, t.FieldAsString(QStringLiteral("Question")), FSpecialID,
                                      t.FieldAsString(QStringLiteral("OptionA")), t.FieldAsString(QStringLiteral("OptionB")),
                                      t.FieldAsString(QStringLiteral("OptionC")), t.FieldAsString(QStringLiteral("OptionD")));
    lblQuestion->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (Config.ReadTest)
        ReadTest(text);

    QString caption = QStringLiteral("【章节: ") + t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("】");
    const QString wrongTimes = t.FieldAsString(QStringLiteral("WrongTimes")).trimmed();
    if (wrongTimes != QLatin1String("0") && !wrongTimes.isEmpty())
        caption += QStringLiteral("   【本题已做错 ") + wrongTimes + QStringLiteral(" 次】");
    gbAnswerArea->setTitle(caption);

    FTestType = QuestionKind(FSpecialID);
    if (FTestType == 1 || FTestType == 2)
        for (QPushButton *b : {btnA, btnB, btnC, btnD})
            b->show();
    if (FTestType == 2)
        btnSelectedOK->setEnabled(true);
    if (FTestType == 3) {
        btnRight->show();
        btnWrong->show();
    }

    const QString picName = t.FieldAsString(QStringLiteral("PicName"));
    if (picName.toLower().contains(QLatin1String("jpg"))) {
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
        imgTest->setStretch(true);
    } else if (picName.toLower().contains(QLatin1String("gif"))) {
        imgTest->SetPicture(t.FieldAsBlob(QStringLiteral("Pic")), picName);
    } else {
        imgTest->Clear();
    }

    lblAnswer->setText(FAnswer);
    lblUserAnswer->setText(FUserAnswer);
    if (!FUserAnswer.isEmpty())
        (FUserAnswer == FAnswer ? imgRight : imgWrong)->show();
    memAnalysis->setPlainText(QStringLiteral("【试题分析】\n") + t.FieldAsString(QStringLiteral("Analysis")));
    memAnalysis->verticalScrollBar()->setValue(0);
    const QString isWrong = t.FieldAsString(QStringLiteral("isWrong")).trimmed();
    btnSetWrong->setEnabled(isWrong == QLatin1String("0") || isWrong.isEmpty());
}

void TfrmMain::setAnalysisVisible(bool visible)
{
    showIf(lblAnswer, visible);
    showIf(memAnalysis, visible);
    if (visible)
        memAnalysis->raise();
}

void TfrmMain::MoveTest(bool forward)
{
    if (FCellText.isEmpty()) {
        MoveFocus(1);
    } else {
        if (forward)
            FIndex = FIndex >= FTestCount ? 1 : FIndex + 1;
        else if (FIndex > 1)
            --FIndex;
        MoveFocus(FIndex);
    }
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
    ShowTest();
}

void TfrmMain::AnswerTest(const QString &key)
{
    // Nothing to judge without a question, or for a question without a kind.
    if (FCellText.trimmed().isEmpty() || FTestType == 0)
        return;
    SaveLastTestID();
    const int kind = FTestType;
    if (kind == 1 || kind == 3)
        lblUserAnswer->setText(key);
    else
        lblUserAnswer->setText(ToggleChoice(lblUserAnswer->text(), key));
    if (kind != 2 || key == QLatin1String("OK")) {
        const bool right = lblUserAnswer->text() == lblAnswer->text();
        imgRight->setVisible(right);
        imgWrong->setVisible(!right);
    }
    if (kind == 2 && key != QLatin1String("OK"))
        return;

    const QString newAnswer = lblUserAnswer->text();
    const bool right = newAnswer == lblAnswer->text();
    const QString id = FTestID;
    const QString table = CurrentTableName;
    if (right) {
        setAnalysisVisible(false);
        btnShowAnswer->setText(QStringLiteral("显试题分析"));
    } else {
        showIf(lblAnswer, Config.AutoAnswer);
        btnShowAnswer->setText(Config.AutoAnswer ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
        showIf(memAnalysis, Config.AutoAnalysis);
        if (Config.AutoAnalysis)
            memAnalysis->raise();
        btnShowAnswer->setText(Config.AutoAnalysis ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
        btnSetWrong->setEnabled(false);
    }
    // The answer is recorded in the card even when a flag update fails.
    const QString cell = ReplaceCardAnswer(FCellText, FUserAnswer, FUserScore, newAnswer,
                                           right ? QStringLiteral("1") : QStringLiteral("0"));
    WriteCurrentCell(sgShow, sgHide, cell);
    FCellText = cell;
    playAnswerSound(right);
    RunAction([&] {
        // The flag updates of one answer land together.
        Database::Transaction tx(GetAppFile(kDataFile));
        if (right) {
            SetDidFlag(id, table);
            if (FIsAutoSetIsWrongFalse)
                ClearWrongFlag(id, table);
        } else {
            SetWrongFlag(id, table);
            AddWrongTimes(id, table);
        }
        tx.Commit();
    });
    if (right && Config.AutoNext)
        MoveTest(true);
    GetCellText(sgHide->currentColumn(), sgHide->currentRow());
}

void TfrmMain::playAnswerSound(bool right)
{
    if (FSound)
        FSound->Play(SoundPlayer::ClipFor(Config.Sound, right));
}

void TfrmMain::ReadTest(const QString &text)
{
    SpeechService &speech = Speech();
    QString spoken = text;
    spoken.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (speech.Speak(QString()) && speech.Speak(spoken))
        return;
    if (frmSetting)
        frmSetting->SpeechFailed();
}

void TfrmMain::btnAClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (button)
        RunAction([&] { AnswerTest(button->text()); });
}

void TfrmMain::btnSelectedOKClick()
{
    RunAction([this] { AnswerTest(QStringLiteral("OK")); });
}

void TfrmMain::btnPreClick()
{
    btnShowAnswer->setText(QStringLiteral("显试题分析"));
    setAnalysisVisible(false);
    RunAction([this] { MoveTest(false); });
}

void TfrmMain::btnNextClick()
{
    btnShowAnswer->setText(QStringLiteral("显试题分析"));
    setAnalysisVisible(false);
    RunAction([this] { MoveTest(true); });
}

void TfrmMain::btnSetWrongClick()
{
    if (FCellText.trimmed().isEmpty())
        return;
    RunAction([this] { SetWrongFlag(FTestID, CurrentTableName); });
    btnSetWrong->setEnabled(false);
}

void TfrmMain::btnShowAnswerClick()
{
    const bool show = btnShowAnswer->text() == QStringLiteral("显试题分析");
    setAnalysisVisible(show);
    btnShowAnswer->setText(show ? QStringLiteral("隐试题分析") : QStringLiteral("显试题分析"));
}

void TfrmMain::imgTestClick()
{
    if (!imgTest->HasPicture() || !frmBigPic)
        return;
    frmBigPic->ShowPicture(imgTest->PictureBytes(), imgTest->PictureName(), 0, 30);
}

void TfrmMain::cbAutoNextChange()
{
    const int i = cbAutoNext->currentIndex();
    if (i >= 1) {
        lblAutoNext->setText(QString::number(i + 2));
        lblAutoNext->show();
        tmAutoNext->start();
    } else {
        tmAutoNext->stop();
        lblAutoNext->hide();
    }
}

void TfrmMain::tmAutoNextTimer()
{
    const int left = lblAutoNext->text().toInt() - 1;
    if (left == -1) {
        RunAction([this] { MoveTest(true); });
        lblAutoNext->setText(QString::number(cbAutoNext->currentIndex() + 2));
    } else {
        lblAutoNext->setText(QString::number(left));
    }
}

bool TfrmMain::FormKeyPress(int key, const QString &)
{
    switch (key) {
    case Qt::Key_Left:
        btnPreClick();
        return true;
    case Qt::Key_Right:
        btnNextClick();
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

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The card's columns follow the card's own width, after the layout has settled.
    if (watched == sgShow && event->type() == QEvent::Resize)
        spreadCardColumns();
    // The window sees keys before its controls.
    if (const int key = PreviewedKey(this, watched, event); key && FormKeyPress(key, QString()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
