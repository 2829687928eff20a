// The practice view of the main window: its controls, their layout, the
// floating picture box and what a screen reader reads of them.
#include "app/PictureBox.h"
#include "app/ufrmMain.h"
#include "AHelper/GlobalHelper.h"
#include "practice/AnswerCard.h"
#include "practice/SoundPlayer.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A button of the answer area at its design size, which gives way down to
// minWidth when the window is narrow. Reachable with Tab; a click does not
// take the focus from the card.
class AnswerButton : public QPushButton
{
public:
    AnswerButton(const QString &caption, QWidget *parent, QSize design) : QPushButton(caption, parent), m_design(design) {}
    QSize sizeHint() const override { return m_design; }
    // Reporting the set minimum as the minimum hint lets the layout squeeze the button down to
    // minWidth, below its text width.
    QSize minimumSizeHint() const override { return minimumSize(); }

private:
    QSize m_design;
};

QPushButton *answerButton(QWidget *parent, const QString &caption, const QString &name, QSize size, int minWidth, bool bold)
{
    auto *b = new AnswerButton(caption, parent, size);
    b->setObjectName(name);
    b->setMinimumSize(minWidth, size.height());
    // With the maximum equal to the design size, the button never grows past it. Only the width
    // gives way, between minWidth and the design width.
    b->setMaximumSize(size);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tab focus only, so a mouse click leaves keyboard focus, and with it the arrow and answer
    // keys, where it was.
    b->setFocusPolicy(Qt::TabFocus);
    if (bold) {
        QFont f = b->font();
        f.setBold(true);
        // Bold captions are also four points larger than the widget's font.
        f.setPointSize(f.pointSize() + 4);
        b->setFont(f);
    }
    return b;
}

QPixmap markPixmap(bool right)
{
    // The mark is a 32 by 32 transparent pixmap: a green tick for right or a red cross for wrong,
    // drawn with a 5-pixel round-capped pen.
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

// The picture box's design size and its gap to the question area's edges.
constexpr QSize kPictureSize(320, 180);
constexpr int kPictureGap = 5;

}  // namespace

void TfrmMain::buildPracticeView(QWidget *host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(5, 5, 5, 5);

    pnlQuestion = new QWidget(host);
    pnlQuestion->setObjectName(QStringLiteral("pnlQuestion"));
    pnlQuestion->setMinimumHeight(100);
    auto *topLayout = new QHBoxLayout(pnlQuestion);
    topLayout->setContentsMargins(0, 0, 0, 0);
    lblQuestion = new QLabel(pnlQuestion);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No fixed name: a screen reader reads the label's text, the question itself.
    lblQuestion->setAccessibleDescription(QStringLiteral("试题"));
    // A long question scrolls instead of being cut off.
    auto *questionScroll = new QScrollArea(pnlQuestion);
    questionScroll->setObjectName(QStringLiteral("scrQuestion"));
    questionScroll->setWidgetResizable(true);
    questionScroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes no focus, so Tab passes over it.
    questionScroll->setFocusPolicy(Qt::NoFocus);
    questionScroll->setWidget(lblQuestion);
    // The question with its favourite switch underneath, at the left: the
    // picture sits at the right.
    auto *questionColumn = new QVBoxLayout;
    questionColumn->setContentsMargins(0, 0, 0, 0);
    questionColumn->addWidget(questionScroll, 1);
    btnFavourite = new QToolButton(pnlQuestion);
    btnFavourite->setObjectName(QStringLiteral("btnFavourite"));
    btnFavourite->setCheckable(true);
    btnFavourite->setAutoRaise(true);
    btnFavourite->setFocusPolicy(Qt::TabFocus);
    btnFavourite->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnFavourite->setEnabled(false);
    // Sets the unchecked text, name and tooltip before any question is shown.
    showFavourite(false);
    connect(btnFavourite, &QToolButton::clicked, this, &TfrmMain::btnFavouriteClick);
    questionColumn->addWidget(btnFavourite, 0, Qt::AlignLeft);
    topLayout->addLayout(questionColumn, 1);
    layout->addWidget(pnlQuestion, 1);
    // Resize and move events of this panel reach eventFilter, which places the picture.
    pnlQuestion->installEventFilter(this);

    // The picture floats over the window: it starts at the question area's
    // top right and can be moved and resized up to the window's edges.
    imgTest = new PictureBox(pnlMain);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setAccessibleName(QStringLiteral("试题图片"));
    imgTest->resize(kPictureSize);
    imgTest->setMovable(true);
    imgTest->hide();
    connect(imgTest, &PictureBox::clicked, this, &TfrmMain::imgTestClick);
    // Once the learner moves the picture, the question text stops leaving room for it.
    connect(imgTest, &PictureBox::placedByUser, this, &TfrmMain::reserveQuestionRoom);

    buildAnswerArea();
    layout->addWidget(gbAnswerArea);

    auto *cardHost = new QWidget(host);
    cardHost->setMinimumHeight(120);
    cardHost->setMaximumHeight(236);
    auto *cardLayout = new QGridLayout(cardHost);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    sgShow = new QTableWidget(cardHost);
    sgShow->setObjectName(QStringLiteral("sgShow"));
    sgShow->setAccessibleName(QStringLiteral("答题卡"));
    sgHide = new QTableWidget(cardHost);
    sgHide->setObjectName(QStringLiteral("sgHide"));
    // Twenty columns per row, the count that prefetchNextPicture's cell arithmetic and
    // spreadCardColumns' width division assume.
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
    memAnalysis->setUndoRedoEnabled(false);
    memAnalysis->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memAnalysis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memAnalysis->hide();
    cardLayout->addWidget(sgShow, 0, 0);
    // The memo shares the card's grid cell and lies over the card when shown. showAnalysisMemo
    // raises it above the grid.
    cardLayout->addWidget(memAnalysis, 0, 0);
    layout->addWidget(cardHost);

    // Selecting a cell always shows its question.
    LinkCardGrids(sgShow, sgHide, [this](int column, int row) {
        GetCellText(column, row);
        // ShowTest runs inside RunAction, like every action the view starts.
        RunAction([this] { ShowTest(); });
    });

    tmAutoNext = new QTimer(this);
    tmAutoNext->setObjectName(QStringLiteral("tmAutoNext"));
    // One tick per second drives the countdown in lblAutoNext.
    tmAutoNext->setInterval(1000);
    connect(tmAutoNext, &QTimer::timeout, this, &TfrmMain::tmAutoNextTimer);
    // The next question's picture is decoded while the learner reads this one.
    tmPrefetch = new QTimer(this);
    tmPrefetch->setSingleShot(true);
    tmPrefetch->setInterval(0);
    connect(tmPrefetch, &QTimer::timeout, this, [this] { RunAction([this] { prefetchNextPicture(); }); });
    tmSavePlace = new QTimer(this);
    tmSavePlace->setSingleShot(true);
    // A place write waits one second after the answer that started the timer.
    tmSavePlace->setInterval(1000);
    connect(tmSavePlace, &QTimer::timeout, this, &TfrmMain::SavePlaceNow);
    // This player is owned by the window. setSoundPlayer deletes it when another player replaces
    // it.
    FSound = new SoundPlayer(this);
    // Installed on the application, so key events of every widget reach eventFilter before their
    // target.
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
    cbAutoNext->setToolTip(QStringLiteral("学习模式：按规定的时间内自动显示下一题，点击“显答案分析”后还可以同时显示答案和分析；背题模式：每题同时显示答案和分析，不判题也不记录"));
    cbAutoNext->addItem(QStringLiteral("学习模式"));
    // Index 0 is learning mode, 1 to 7 are 3 to 9 seconds, 8 to 23 are 10 to 25 seconds, and 24 is
    // memorise. So index i always means i + 2 seconds.
    for (int s = 3; s <= 9; ++s)
        cbAutoNext->addItem(QStringLiteral("%1  秒跳转").arg(s));
    for (int s = 10; s <= 25; ++s)
        cbAutoNext->addItem(QStringLiteral("%1秒跳转").arg(s));
    // Last: each question with its answer and analysis, nothing judged.
    cbAutoNext->addItem(QStringLiteral("背题模式"));
    // Connected after every item is added, so filling the list fires no change.
    connect(cbAutoNext, &QComboBox::currentIndexChanged, this, &TfrmMain::cbAutoNextChange);
    lblAutoNext = new QLabel(gbAnswerArea);
    lblAutoNext->setObjectName(QStringLiteral("lblAutoNext"));
    lblAutoNext->setAccessibleDescription(QStringLiteral("秒后显示下一题"));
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

    // Middle: the answers. Their labels carry the answers in their names, so
    // a screen reader reads the values.
    auto *middle = new QGridLayout;
    lbl1 = new QLabel(QStringLiteral("您的答案:_________"), gbAnswerArea);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lblUserAnswer = new QLabel(gbAnswerArea);
    lblUserAnswer->setObjectName(QStringLiteral("lblUserAnswer"));
    lbl2 = new QLabel(QStringLiteral("正确答案:_________"), gbAnswerArea);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lblAnswer = new QLabel(gbAnswerArea);
    lblAnswer->setObjectName(QStringLiteral("lblAnswer"));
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
    // Sets the screen-reader names before any answer exists.
    setAnswerTexts(QString(), QString());
    middle->addWidget(lbl1, 0, 0);
    middle->addWidget(lblUserAnswer, 0, 1);
    middle->addWidget(imgRight, 0, 2);
    // Both marks share one grid cell. The show calls in the practice code keep them exclusive, so
    // at most one of them shows at a time.
    middle->addWidget(imgWrong, 0, 2);
    middle->addWidget(lbl2, 1, 0);
    middle->addWidget(lblAnswer, 1, 1);
    row->addLayout(middle, 1);

    // Right: option buttons, confirm, and the second line.
    auto *right = new QVBoxLayout;
    auto *options = new QHBoxLayout;
    btnSelectedOK = answerButton(gbAnswerArea, QStringLiteral("选好了"), QStringLiteral("btnSelectedOK"), QSize(182, 45), 90, true);
    btnSelectedOK->setEnabled(false);
    options->addWidget(btnSelectedOK);
    btnA = answerButton(gbAnswerArea, QStringLiteral("A"), QStringLiteral("btnA"), QSize(50, 45), 40, true);
    btnB = answerButton(gbAnswerArea, QStringLiteral("B"), QStringLiteral("btnB"), QSize(50, 45), 40, true);
    btnC = answerButton(gbAnswerArea, QStringLiteral("C"), QStringLiteral("btnC"), QSize(50, 45), 40, true);
    btnD = answerButton(gbAnswerArea, QStringLiteral("D"), QStringLiteral("btnD"), QSize(50, 45), 40, true);
    btnRight = answerButton(gbAnswerArea, QStringLiteral("对"), QStringLiteral("btnRight"), QSize(50, 45), 40, true);
    btnWrong = answerButton(gbAnswerArea, QStringLiteral("错"), QStringLiteral("btnWrong"), QSize(50, 45), 40, true);
    // The six answer buttons share one slot that reads their caption. They start hidden until
    // ShowTest shows the buttons for the question's kind.
    for (QPushButton *b : {btnA, btnB, btnC, btnD, btnRight, btnWrong}) {
        options->addWidget(b);
        connect(b, &QPushButton::clicked, this, &TfrmMain::btnAClick);
        b->hide();
    }
    right->addLayout(options);
    auto *second = new QHBoxLayout;
    btnSetWrong = answerButton(gbAnswerArea, QStringLiteral("设为易错题"), QStringLiteral("btnSetWrong"), QSize(90, 35), 80, false);
    btnShowAnswer = answerButton(gbAnswerArea, QStringLiteral("显试题分析"), QStringLiteral("btnShowAnswer"), QSize(90, 35), 80, false);
    btnPre = answerButton(gbAnswerArea, QStringLiteral("上一题"), QStringLiteral("btnPre"), QSize(105, 35), 64, false);
    btnNext = answerButton(gbAnswerArea, QStringLiteral("下一题"), QStringLiteral("btnNext"), QSize(105, 35), 64, false);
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

void TfrmMain::setAnswerTexts(const QString &userAnswer, const QString &answer)
{
    lblUserAnswer->setText(userAnswer);
    // An empty answer is read out as not answered.
    lblUserAnswer->setAccessibleName(QStringLiteral("您的答案：") + (userAnswer.isEmpty() ? QStringLiteral("未作答") : userAnswer));
    lblAnswer->setText(answer);
    lblAnswer->setAccessibleName(QStringLiteral("正确答案：") + answer);
    // The wrong mark's name carries the right answer, so a screen reader reads both together.
    imgWrong->setAccessibleName(QStringLiteral("回答错误，正确答案：") + answer);
}

void TfrmMain::showFavourite(bool on)
{
    btnFavourite->setChecked(on);
    btnFavourite->setText(on ? QStringLiteral("★ 已收藏") : QStringLiteral("☆ 收藏本题"));
    btnFavourite->setAccessibleName(on ? QStringLiteral("已收藏，按下取消收藏") : QStringLiteral("收藏本题"));
    btnFavourite->setToolTip(on ? QStringLiteral("本题已收藏，点击取消收藏") : QStringLiteral("收藏本题，可在【收藏练习】中练习"));
}

void TfrmMain::setSoundPlayer(SoundPlayer *player)
{
    // Passing the current player again changes nothing.
    if (FSound == player)
        return;
    // Only a player parented to this window is deleted; one parented elsewhere is left to its
    // owner.
    if (FSound && FSound->parent() == this)
        delete FSound;
    FSound = player;
    // The new player becomes a child of the window.
    if (player)
        player->setParent(this);
}

void TfrmMain::SetQuestionFontSize(int size)
{
    // Zero and negative sizes are ignored.
    if (size <= 0)
        return;
    // The size is the label's own style: a skin switch repolishes every
    // widget and would take back a font set directly.
    lblQuestion->setStyleSheet(QStringLiteral("QLabel#lblQuestion { font-size: %1pt; }").arg(size));
    // Polishing now applies the new size at once.
    lblQuestion->ensurePolished();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The card's columns spread again when the window resizes, besides sgShow's own resize events.
    spreadCardColumns();
}

void TfrmMain::spreadCardColumns()
{
    if (!sgShow)
        return;
    // Halves round to even.
    const int width = int(std::nearbyint((sgShow->width() - 50) / 20.0));
    // A card 60 pixels wide or less rounds to zero and keeps its current column widths.
    if (width > 0)
        for (int c = 0; c < sgShow->columnCount(); ++c)
            sgShow->setColumnWidth(c, width);
}

void TfrmMain::placePicture()
{
    if (!imgTest || !pnlQuestion)
        return;
    // The area is mapped into pnlMain coordinates, because pnlMain is the picture's parent.
    const QRect area(pnlQuestion->mapTo(pnlMain, QPoint(0, 0)), pnlQuestion->size());
    if (imgTest->isPlacedByUser()) {
        // Wherever the learner put it, it stays on the window.
        const QRect host = pnlMain->rect();
        QRect r = imgTest->geometry();
        // The size is bounded first, so the clamp limits never cross: a picture as wide as the
        // window clamps to left 0.
        r.setSize(r.size().boundedTo(host.size()));
        r.moveLeft(std::clamp(r.left(), 0, host.width() - r.width()));
        r.moveTop(std::clamp(r.top(), 0, host.height() - r.height()));
        imgTest->setGeometry(r);
    } else {
        // At home: the question area's top right, at most as high as the area.
        const QSize size = kPictureSize.scaled(kPictureSize.width(), std::max(10, area.height() - 2 * kPictureGap),
                                               Qt::KeepAspectRatio);
        // The right edge sits one gap inside the area's right edge, and the top sits one gap below
        // the area's top.
        imgTest->setGeometry(area.right() + 1 - kPictureGap - size.width(), area.top() + kPictureGap, size.width(), size.height());
    }
    // Raised so that other children of pnlMain do not cover it.
    imgTest->raise();
    reserveQuestionRoom();
}

void TfrmMain::reserveQuestionRoom()
{
    // The question wraps beside the picture only while the picture sits at
    // home; without a picture it takes the whole width.
    const bool besidePicture = imgTest->HasPicture() && !imgTest->isPlacedByUser();
    // For example, a 320-pixel picture leaves a right margin of 330 for the text to wrap against.
    lblQuestion->setContentsMargins(0, 0, besidePicture ? imgTest->width() + 2 * kPictureGap : 0, 0);
}
