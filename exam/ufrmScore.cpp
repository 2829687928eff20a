#include "exam/ufrmScore.h"
#include "exam/ExamArt.h"
#include "AHelper/DriverHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TfrmScore::TfrmScore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScore"));
    setWindowTitle(QStringLiteral("考试结果"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(458, 441);

    imgBG = new QLabel(this);
    imgBG->setObjectName(QStringLiteral("imgBG"));
    imgBG->setGeometry(rect());
    imgBG->setScaledContents(true);
    imgBG->setPixmap(ResultBackground(size()));

    lblRealName = new QLabel(QStringLiteral("澄川驾考学员"), this);
    lblRealName->setObjectName(QStringLiteral("lblRealName"));
    QFont name = lblRealName->font();
    name.setBold(true);
    name.setPixelSize(20);
    lblRealName->setFont(name);
    lblRealName->setAlignment(Qt::AlignCenter);
    lblRealName->setGeometry(30, 230, 398, 36);

    lblMsg = new QLabel(QStringLiteral("恭喜您，本次考试得100分，通过了！请再接再厉！"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    QFont msg = lblMsg->font();
    msg.setPixelSize(17);
    lblMsg->setFont(msg);
    lblMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMsg->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblMsg->setGeometry(40, 280, 378, 80);

    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    btnClose->setGeometry(169, 380, 120, 36);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmScore::SetMessage(const QString &text)
{
    // The window may still be open from the last exam.
    lblRealName->setText(CurrentRealName + QStringLiteral("学员"));
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMsg->setText(shown);
}

void TfrmScore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lblRealName->setText(CurrentRealName + QStringLiteral("学员"));
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}
