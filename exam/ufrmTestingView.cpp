// The controls of the exam window and their places.
#include "exam/ufrmTesting.h"
#include "app/PictureBox.h"
#include "exam/ExamArt.h"
#include "bank/WindowFit.h"
#include "practice/AnswerCard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel *newLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Buttons take the keyboard focus by Tab or click, so the whole exam can be
// done without a mouse; the window's own keys work wherever the focus is.
QPushButton *newButton(QWidget *parent, const QString &name, const QString &caption, QSize size)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(size);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    return b;
}

QGroupBox *newGroup(QWidget *parent, const QString &name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

// A label whose text may be long takes the room the layout gives it and
// never asks for more, so the columns do not move with the question.
void takeGivenWidth(QLabel *label)
{
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

}  // namespace

void TfrmTesting::buildView()
{
    // The panel keeps its design size on a large screen, centred; on a
    // smaller one it shrinks to what its controls need, and scrolls below that.
    QWidget *host = ScrollingContent(this);
    FScroll = ContentScrollArea(this);
    // Tab moves between the controls, which the scroll area keeps in view.
    FScroll->setFocusPolicy(Qt::NoFocus);
    auto *centre = new QGridLayout(host);
    centre->setContentsMargins(0, 0, 0, 0);
    pnlContainer = new QWidget(host);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    pnlContainer->setMaximumSize(kPanelWidth, kPanelHeight);
    pnlContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The panel's row and column take nearly all the room up to its design
    // size; what is left goes to the margins around it.
    centre->addWidget(pnlContainer, 1, 1);
    for (int i : {0, 2}) {
        centre->setRowStretch(i, 1);
        centre->setColumnStretch(i, 1);
    }
    centre->setRowStretch(1, 1000);
    centre->setColumnStretch(1, 1000);
    auto *grid = new QGridLayout(pnlContainer);
    grid->setContentsMargins(4, 4, 4, 4);

    // Left column: exam room, examinee, remaining time, score.
    auto *leftPanel = new QWidget(pnlContainer);
    leftPanel->setObjectName(QStringLiteral("pnlExaminee"));
    leftPanel->setFixedWidth(220);
    auto *left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    grpExamRoom = newGroup(leftPanel, QStringLiteral("grpExamRoom"), QStringLiteral("澄川考场"));
    auto *roomLayout = new QVBoxLayout(grpExamRoom);
    lblExamNO = newLabel(grpExamRoom, QStringLiteral("lblExamNO"), QStringLiteral("第 01 考台"));
    lblExamNO->setAlignment(Qt::AlignCenter);
    QFont big = lblExamNO->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblExamNO->setFont(big);
    roomLayout->addWidget(lblExamNO);
    left->addWidget(grpExamRoom);

    grp6 = newGroup(leftPanel, QStringLiteral("grp6"), QStringLiteral("考生信息"));
    auto *personLayout = new QVBoxLayout(grp6);
    img1 = newLabel(grp6, QStringLiteral("img1"));
    img1->setPixmap(ExamineePortrait(QSize(110, 130)));
    img1->setAlignment(Qt::AlignCenter);
    img1->setAccessibleName(QStringLiteral("考生照片"));
    personLayout->addWidget(img1);
    auto *nameRow = new QHBoxLayout;
    lbl3 = newLabel(grp6, QStringLiteral("lbl3"),
                    QStringLiteral("考生姓名：\n性      别：× ×\n考试科目：× × ×\n考试车型：× ×\n考试原因：× × ×"));
    lbl3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRealName = newLabel(grp6, QStringLiteral("lblRealName"));
    lblRealName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    takeGivenWidth(lblRealName);
    nameRow->addWidget(lbl3);
    nameRow->addWidget(lblRealName, 1);
    personLayout->addLayout(nameRow);
    left->addWidget(grp6);

    grp2 = newGroup(leftPanel, QStringLiteral("grp2"), QStringLiteral("剩余时间"));
    auto *timeLayout = new QVBoxLayout(grp2);
    lblTimeout = newLabel(grp2, QStringLiteral("lblTimeout"), QStringLiteral("45:00"));
    lblTimeout->setAlignment(Qt::AlignCenter);
    QFont clock = lblTimeout->font();
    clock.setBold(true);
    clock.setPointSize(clock.pointSize() + 14);
    lblTimeout->setFont(clock);
    timeLayout->addWidget(lblTimeout);
    left->addWidget(grp2);

    lblScore = newLabel(leftPanel, QStringLiteral("lblScore"), QStringLiteral("得分：100分"));
    lblScore->setAlignment(Qt::AlignCenter);
    lblScore->setFont(clock);
    lblScore->setStyleSheet(QStringLiteral("color: #d00000;"));
    lblScore->hide();
    left->addWidget(lblScore);
    // A result that could not be stored waits here to be saved again.
    lblSaveMsg = newLabel(leftPanel, QStringLiteral("lblSaveMsg"), QStringLiteral("成绩未能保存！"));
    lblSaveMsg->setAlignment(Qt::AlignCenter);
    lblSaveMsg->setStyleSheet(QStringLiteral("color: #d00000;"));
    lblSaveMsg->hide();
    left->addWidget(lblSaveMsg);
    btnSaveScore = newButton(leftPanel, QStringLiteral("btnSaveScore"), QStringLiteral("保存成绩"), QSize(105, 35));
    btnSaveScore->hide();
    left->addWidget(btnSaveScore, 0, Qt::AlignHCenter);
    left->addStretch();
    grid->addWidget(leftPanel, 0, 0, 3, 1);

    // The question and its answer input.
    grpQuestion = newGroup(pnlContainer, QStringLiteral("grpQuestion"), QStringLiteral("考试题目"));
    auto *questionLayout = new QVBoxLayout(grpQuestion);
    lblQuestion = newLabel(grpQuestion, QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestion->setMargin(4);
    // A long question scrolls inside its own area; the first line always shows.
    FQuestionScroll = new QScrollArea(grpQuestion);
    FQuestionScroll->setObjectName(QStringLiteral("sbQuestion"));
    FQuestionScroll->setAccessibleName(QStringLiteral("试题"));
    FQuestionScroll->setWidgetResizable(true);
    FQuestionScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FQuestionScroll->setFrameShape(QFrame::NoFrame);
    FQuestionScroll->setFocusPolicy(Qt::NoFocus);
    FQuestionScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FQuestionScroll->setMinimumHeight(70);
    FQuestionScroll->setWidget(lblQuestion);
    questionLayout->addWidget(FQuestionScroll, 1);

    auto *userAnswerRow = new QHBoxLayout;
    lblUserAnswerCaption = newLabel(grpQuestion, QStringLiteral("lblUserAnswerCaption"), QStringLiteral("您的答案："));
    lblUserAnswer = newLabel(grpQuestion, QStringLiteral("lblUserAnswer"));
    lblUserAnswer->setMinimumWidth(80);
    QFont answerFont = lblUserAnswer->font();
    answerFont.setBold(true);
    answerFont.setPointSize(answerFont.pointSize() + 6);
    lblUserAnswer->setFont(answerFont);
    userAnswerRow->addWidget(lblUserAnswerCaption);
    userAnswerRow->addWidget(lblUserAnswer);
    userAnswerRow->addStretch();
    questionLayout->addLayout(userAnswerRow);

    auto *answerRow = new QHBoxLayout;
    lbl1 = newLabel(grpQuestion, QStringLiteral("lbl1"), QStringLiteral("选择："));
    answerRow->addWidget(lbl1);
    btnA = newButton(grpQuestion, QStringLiteral("btnA"), QStringLiteral("A"), QSize(50, 36));
    btnB = newButton(grpQuestion, QStringLiteral("btnB"), QStringLiteral("B"), QSize(50, 36));
    btnC = newButton(grpQuestion, QStringLiteral("btnC"), QStringLiteral("C"), QSize(50, 36));
    btnD = newButton(grpQuestion, QStringLiteral("btnD"), QStringLiteral("D"), QSize(50, 36));
    // √ and X take the places of A and B (hidden buttons take no room).
    btnRight = newButton(grpQuestion, QStringLiteral("btnRight"), QStringLiteral("√"), QSize(50, 36));
    btnRight->setAccessibleName(QStringLiteral("对"));
    btnWrong = newButton(grpQuestion, QStringLiteral("btnWrong"), QStringLiteral("X"), QSize(50, 36));
    btnWrong->setAccessibleName(QStringLiteral("错"));
    btnSelectedOK = newButton(grpQuestion, QStringLiteral("btnSelectedOK"), QStringLiteral("选好了"), QSize(90, 36));
    for (QPushButton *b : {btnRight, btnWrong, btnA, btnB, btnC, btnD, btnSelectedOK}) {
        answerRow->addWidget(b);
        b->hide();
    }
    answerRow->addStretch();
    questionLayout->addLayout(answerRow);
    grid->addWidget(grpQuestion, 0, 1, 1, 2);

    // Hint or correct answer, and the picture.
    grp3 = newGroup(pnlContainer, QStringLiteral("grp3"), QStringLiteral("提示信息"));
    auto *hintLayout = new QVBoxLayout(grp3);
    lblMsg = newLabel(grp3, QStringLiteral("lblMsg"));
    takeGivenWidth(lblMsg);
    lblMsg->setStyleSheet(QStringLiteral("color: #0050a0;"));
    hintLayout->addWidget(lblMsg);
    auto *correctRow = new QHBoxLayout;
    lblAnswerCaption = newLabel(grp3, QStringLiteral("lblAnswerCaption"), QStringLiteral("正确答案："));
    lblAnswer = newLabel(grp3, QStringLiteral("lblAnswer"));
    lblAnswer->setFont(answerFont);
    lblAnswer->setStyleSheet(QStringLiteral("color: #008000;"));
    correctRow->addWidget(lblAnswerCaption);
    correctRow->addWidget(lblAnswer, 1);
    hintLayout->addLayout(correctRow);
    hintLayout->addStretch();
    lblAnswerCaption->hide();
    lblAnswer->hide();
    grp3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grp3->setMinimumWidth(160);
    grid->addWidget(grp3, 1, 1);

    grp1 = newGroup(pnlContainer, QStringLiteral("grp1"), QStringLiteral("考试图片信息"));
    auto *pictureLayout = new QVBoxLayout(grp1);
    imgTest = new PictureBox(grp1);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setAccessibleName(QStringLiteral("试题图片"));
    // The picture fills the room it is given and never asks for more.
    imgTest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgTest->setMinimumSize(160, 90);
    imgTest->setMaximumSize(320, 180);
    connect(imgTest, &PictureBox::clicked, this, &TfrmTesting::imgTestClick);
    pictureLayout->addWidget(imgTest, 1, Qt::AlignCenter);
    grp1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grp1->setMinimumWidth(180);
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
    // Tab leaves the card for the buttons; arrows move inside it.
    sgShow->setTabKeyNavigation(false);
    sgShow->setFocusPolicy(Qt::StrongFocus);
    sgShow->horizontalHeader()->setDefaultSectionSize(26);
    sgShow->verticalHeader()->setDefaultSectionSize(30);
    for (int c = 0; c < kColumns; ++c)
        sgShow->setColumnWidth(c, 26);
    sgShow->setFixedWidth(26 * kColumns + sgShow->verticalScrollBar()->sizeHint().width() + 4);
    sgShow->setMinimumHeight(2 * 30 + 4);
    sgShow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    cardLayout->addWidget(sgShow);
    auto *navigation = new QVBoxLayout;
    btnPre = newButton(grp5, QStringLiteral("btnPre"), QStringLiteral("上一题"), QSize(105, 32));
    btnNext = newButton(grp5, QStringLiteral("btnNext"), QStringLiteral("下一题"), QSize(105, 32));
    btnSubmit = newButton(grp5, QStringLiteral("btnSubmit"), QStringLiteral("交卷"), QSize(105, 32));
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
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // Tab goes answer input → card → navigation → hand-in.
    QWidget *order[] = {btnRight, btnWrong, btnA, btnB, btnC, btnD, btnSelectedOK,
                        sgShow, btnPre, btnNext, btnSubmit, btnSaveScore};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
