/*
 * Asks the examinee to confirm the hand-in, over a fixed design-size picture with two buttons.
 * "确认提交" hands the paper in through frmTesting->SubmitPaper and closes the dialog. "继续考试" only
 * closes it. It is application-modal, and each show started by the application fits the window and
 * puts the focus on going on.
 */
#include "exam/ufrmSubmit.h"
#include "app/Forms.h"
#include "exam/ExamArt.h"
#include "bank/WindowFit.h"
#include "exam/ufrmTesting.h"
#include "AHelper/GlobalHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

namespace {
const QSize kDesignSize(461, 444);
}

TfrmSubmit::TfrmSubmit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSubmit"));
    setWindowTitle(QStringLiteral("考试确认"));
    // No border icons: the examinee answers with one of the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kDesignSize);

    // The design-size picture scrolls on a screen too small for it.
    QWidget *content = ScrollingContent(this);
    ContentScrollArea(this)->setWidgetResizable(false);
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    content->setFixedSize(kDesignSize);
    Image1 = new QLabel(content);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(content->rect());
    Image1->setPixmap(SubmitBackground(kDesignSize));

    auto *lblText = new QLabel(QStringLiteral("确定要交卷吗？"), content);
    lblText->setObjectName(QStringLiteral("lblText"));
    QFont f = lblText->font();
    f.setBold(true);
    f.setPixelSize(22);
    lblText->setFont(f);
    lblText->setAlignment(Qt::AlignCenter);
    // The question label spans the whole 461-pixel width and centres its text.
    lblText->setGeometry(0, 280, kDesignSize.width(), 40);

    btnSubmit = new QPushButton(QStringLiteral("确认提交"), content);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    // The buttons sit 90 pixels from each edge, with 41 between them: 90 + 120 = 210, 251 - 210 =
    // 41, and 461 - (251 + 120) = 90.
    btnSubmit->setGeometry(90, 350, 120, 40);
    btnGOON = new QPushButton(QStringLiteral("继续考试"), content);
    btnGOON->setObjectName(QStringLiteral("btnGOON"));
    btnGOON->setGeometry(251, 350, 120, 40);
    // As the default button, "继续考试" is the one that Enter presses.
    btnGOON->setDefault(true);
    setTabOrder(btnSubmit, btnGOON);
    connect(btnSubmit, &QPushButton::clicked, this, &TfrmSubmit::btnSubmitClick);
    connect(btnGOON, &QPushButton::clicked, this, &TfrmSubmit::btnGOONClick);
}

void TfrmSubmit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FitToScreen(this);
    // Enter goes on with the exam; handing in takes a deliberate choice.
    btnGOON->setFocus();
}

void TfrmSubmit::btnSubmitClick()
{
    // Without an exam window the button only closes the dialog.
    if (frmTesting)
        RunAction([] { frmTesting->SubmitPaper(); });
    // SubmitPaper closes this dialog itself when it is visible, so by this point the dialog may
    // already be closed.
    close();
}

void TfrmSubmit::btnGOONClick()
{
    close();
}
