/*
 * Shows the result of a handed-in exam as a fixed-size picture, with the examinee's name, a
 * message and a close button laid over it. SetResult fills the name and the message, and swaps the
 * pass or fail picture only when the state differs from FPassed. A show started by the application
 * (not by the window system) refreshes the name, fits the window and focuses the close button.
 */
#include "exam/ufrmScore.h"
#include "exam/ExamArt.h"
#include "bank/WindowFit.h"
#include "AHelper/DriverHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

namespace {
const QSize kDesignSize(458, 441);
}

TfrmScore::TfrmScore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScore"));
    setWindowTitle(QStringLiteral("考试结果"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignSize);

    // The design-size picture scrolls on a screen too small for it.
    QWidget *content = ScrollingContent(this);
    ContentScrollArea(this)->setWidgetResizable(false);
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    content->setFixedSize(kDesignSize);
    imgBG = new QLabel(content);
    imgBG->setObjectName(QStringLiteral("imgBG"));
    imgBG->setGeometry(content->rect());
    imgBG->setScaledContents(true);
    // The constructor draws the passing picture, which matches FPassed's initial true, so
    // SetResult redraws only when the state flips.
    imgBG->setPixmap(ResultBackground(kDesignSize, true));

    lblRealName = new QLabel(QStringLiteral("澄川驾考学员"), content);
    lblRealName->setObjectName(QStringLiteral("lblRealName"));
    QFont name = lblRealName->font();
    name.setBold(true);
    name.setPixelSize(20);
    lblRealName->setFont(name);
    lblRealName->setAlignment(Qt::AlignCenter);
    // The label spans 398 of the 458 design pixels from x 30, which leaves 30 pixels on each side.
    lblRealName->setGeometry(30, 230, 398, 36);

    lblMsg = new QLabel(QStringLiteral("恭喜您，本次考试得100分，通过了！请再接再厉！"), content);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    QFont msg = lblMsg->font();
    msg.setPixelSize(17);
    lblMsg->setFont(msg);
    lblMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMsg->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblMsg->setGeometry(30, 272, 398, 100);

    btnClose = new QPushButton(QStringLiteral("关闭"), content);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    // The button is centred on the 458-wide content: (458 - 120) / 2 = 169.
    btnClose->setGeometry(169, 384, 120, 36);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmScore::SetResult(const QString &text, bool passed)
{
    // The window may still be open from the last exam.
    lblRealName->setText(CurrentRealName + QStringLiteral("学员"));
    QString shown = text;
    // "本次考试\r请再接再厉" shows as two lines.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMsg->setText(shown);
    // A pass followed by a fail sets FPassed to false and redraws the picture, and a second fail
    // in a row skips the redraw.
    if (passed != FPassed) {
        FPassed = passed;
        imgBG->setPixmap(ResultBackground(kDesignSize, passed));
    }
}

void TfrmScore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // those keep the current fit and focus.
    if (event->spontaneous())
        return;
    lblRealName->setText(CurrentRealName + QStringLiteral("学员"));
    FitToScreen(this);
    btnClose->setFocus();
}
