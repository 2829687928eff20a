#include "exam/ufrmNotice.h"
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "exam/ExamArt.h"
#include "bank/WindowFit.h"
#include "exam/ufrmTesting.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"
#include "users/UserStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShowEvent>

namespace {

const QString kCaption = QStringLiteral("驾驶理论考试系统");
const QSize kDesignSize(811, 619);

QLabel *redLabel(QWidget *parent, const QString &name, const QString &text, int pixels, QRect geometry,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(pixels);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #d00000; background: transparent;"));
    l->setAlignment(align);
    l->setGeometry(geometry);
    return l;
}

}  // namespace

TfrmNotice::TfrmNotice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotice"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignSize);

    // The design-size panel scrolls on a screen too small for it.
    pnlContainer = ScrollingContent(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    ContentScrollArea(this)->setWidgetResizable(false);
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    pnlContainer->setFixedSize(kDesignSize);
    // Clicks on the panel stay there; only a click on the window itself closes it.
    pnlContainer->setAttribute(Qt::WA_NoMousePropagation);
    img1 = new QLabel(pnlContainer);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(pnlContainer->rect());
    img1->setPixmap(NoticeBackground(kDesignSize));

    lblTitle = redLabel(pnlContainer, QStringLiteral("lblTitle"), QStringLiteral("澄川驾考第01考台"), 24,
                        QRect(170, 120, 471, 50), Qt::AlignCenter);
    lblIDNumber = redLabel(pnlContainer, QStringLiteral("lblIDNumber"), QStringLiteral("身份证号："), 16, QRect(200, 190, 420, 30));
    lblRealName = redLabel(pnlContainer, QStringLiteral("lblRealName"), QStringLiteral("考生姓名：澄川软件"), 16,
                           QRect(200, 225, 420, 30));
    lblSubject = redLabel(pnlContainer, QStringLiteral("lblSubject"), QStringLiteral("考试科目："), 16, QRect(200, 260, 420, 30));
    lbl1 = redLabel(pnlContainer, QStringLiteral("lbl1"), QStringLiteral("点击“确定”按钮开始考试！"), 16, QRect(200, 295, 420, 30));
    btnStart = new QPushButton(QStringLiteral("确 定"), pnlContainer);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setGeometry(345, 350, 120, 40);
    btnStart->setDefault(true);
    connect(btnStart, &QPushButton::clicked, this, &TfrmNotice::btnStartClick);
}

void TfrmNotice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    FitToScreen(this);
    btnStart->setFocus();
}

void TfrmNotice::FormShow()
{
    lblTitle->setText(Config.ExamRoom + Config.ExamNO);
    ShowExaminee();
    // The notice is for the group current when it was opened; another
    // group's practice started meanwhile does not change its exam.
    FCar = CurrentCar;
    FTitle.clear();
    RunAction([this] {
        ResultTable t = GetTable(QStringLiteral(" select * \r\n from  vb_StatCar \r\n where id = ? \r\n"), kDataFile, {FCar});
        FTitle = t.FieldAsString(QStringLiteral("Title"));
    });
    lblSubject->setText(QStringLiteral("考试科目：") + FTitle);
    setWindowTitle(kCaption + FTitle);
}

void TfrmNotice::ShowExaminee()
{
    lblIDNumber->setText(QStringLiteral("身份证号：") + CurrentIDNumber);
    lblRealName->setText(QStringLiteral("考生姓名：") + CurrentRealName);
}

void TfrmNotice::btnStartClick()
{
    // A paper still loading keeps its load; the press is ignored.
    if (!frmTesting || frmTesting->isLoading())
        return;
    if (CurrentRealName == kPlaceholderName
        && ShowConfirm(QStringLiteral("您还没有登录，本次考试的成绩将记在“未登录”名下。\r\r是否先登录？"))) {
        ShowLoginWindow();
        return;
    }
    // An open paper is not thrown away: the exam window asks first.
    if (frmTesting->isVisible() && !frmTesting->close())
        return;
    RunAction([this] {
        const CarEntry *car = FindCar(FCar);
        if (!car)
            throw SqlError(QStringLiteral("No exam view for vehicle group %1").arg(FCar));
        frmTesting->setWindowTitle(kCaption + FTitle);
        frmTesting->SetGroup(FCar);
        // The exam view alone decides which questions, how many and in which order.
        frmTesting->setStringGridContent(QStringLiteral(" select *  \r\n") + QStringLiteral(" from ") + car->examView
                                         + QStringLiteral("\r\n"));
        // The exam opens on the screen where the notice was read.
        if (screen() && frmTesting->screen() != screen()) {
            frmTesting->setScreen(screen());
            frmTesting->move(screen()->availableGeometry().center() - frmTesting->rect().center());
        }
        frmTesting->showMaximized();
        frmTesting->raise();
        frmTesting->activateWindow();
    });
}

void TfrmNotice::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmNotice::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    close();
}
