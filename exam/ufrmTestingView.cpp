// The controls of the exam window and their places.
#include "exam/ufrmTesting.h"
#include "app/PictureBox.h"
#include "exam/ExamArt.h"
#include "practice/AnswerCard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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

}  // namespace

void TfrmTesting::buildView()
{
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
                    QStringLiteral("考生姓名：\n性      别：× ×\n考试科目：× × ×\n考试车型：× ×\n考试原因：× × ×"));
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
    lblTimeout = newLabel(grp2, QStringLiteral("lblTimeout"), QStringLiteral("45:00"));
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
    for (int c = 0; c < kColumns; ++c)
        sgShow->setColumnWidth(c, 26);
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
}
