#include "exam/ufrmNotice.h"
#include "app/Forms.h"
#include "exam/ExamArt.h"
#include "exam/ufrmTesting.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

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
    setWindowTitle(QStringLiteral("驾驶理论考试系统"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(811, 619);

    pnlContainer = new QWidget(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    pnlContainer->setGeometry(rect());
    // Clicks on the panel stay there; only a click on the window itself closes it.
    pnlContainer->setAttribute(Qt::WA_NoMousePropagation);
    img1 = new QLabel(pnlContainer);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(pnlContainer->rect());
    img1->setPixmap(NoticeBackground(size()));

    lblTitle = redLabel(pnlContainer, QStringLiteral("lblTitle"), QStringLiteral("澄川驾考第01考台"), 24,
                        QRect(120, 130, 571, 50), Qt::AlignCenter);
    lblIDNumber = redLabel(pnlContainer, QStringLiteral("lblIDNumber"), QStringLiteral("身份证号："), 16, QRect(200, 220, 420, 30));
    lblRealName = redLabel(pnlContainer, QStringLiteral("lblRealName"), QStringLiteral("考生姓名：澄川软件"), 16,
                           QRect(200, 260, 420, 30));
    lbl1 = redLabel(pnlContainer, QStringLiteral("lbl1"), QStringLiteral("点击“确定”按钮开始考试！"), 16, QRect(200, 300, 420, 30));
    btnStart = new QPushButton(QStringLiteral("确 定"), pnlContainer);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setGeometry(345, 360, 120, 40);
    btnStart->setDefault(true);
    connect(btnStart, &QPushButton::clicked, this, &TfrmNotice::btnStartClick);
}

void TfrmNotice::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void TfrmNotice::FormShow()
{
    lblTitle->setText(Config.ExamRoom + Config.ExamNO);
    lblIDNumber->setText(QStringLiteral("身份证号：") + CurrentIDNumber);
    lblRealName->setText(QStringLiteral("考生姓名：") + CurrentRealName);
}

void TfrmNotice::btnStartClick()
{
    // A paper still loading keeps its load; the press is ignored.
    if (!frmTesting || frmTesting->isLoading())
        return;
    RunAction([] {
        ResultTable t = GetTable(QStringLiteral(" select * \r\n from  vb_StatCar \r\n where id = ? \r\n"), kDataFile,
                                 {CurrentCar});
        const QString title = t.FieldAsString(QStringLiteral("Title"));
        if (!IsCatalogueView(ExamView))
            throw SqlError(QStringLiteral("No exam view for vehicle group %1").arg(CurrentCar));
        // A paper that is still open is closed first, so the new one starts fresh.
        if (frmTesting->isVisible())
            frmTesting->close();
        frmTesting->setWindowTitle(QStringLiteral("驾驶理论考试系统") + title);
        // The exam view alone decides which questions, how many and in which order.
        frmTesting->setStringGridContent(QStringLiteral(" select *  \r\n") + QStringLiteral(" from ") + ExamView
                                         + QStringLiteral("\r\n"));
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
