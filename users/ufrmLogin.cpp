#include "users/ufrmLogin.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/UserStore.h"
#include "bank/WindowFit.h"
#include "users/ufrmScoreManage.h"
#include "exam/ufrmNotice.h"
#include "exam/ufrmTesting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

TfrmLogin::TfrmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("考生登录"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The fields scroll on a screen too small for them.
    auto *grid = new QGridLayout(ScrollingContent(this));
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    lbl1 = new QLabel(QStringLiteral("考生姓名："), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    cbbRealName = new QComboBox(this);
    cbbRealName->setObjectName(QStringLiteral("cbbRealName"));
    cbbRealName->setEditable(true);
    cbbRealName->setInsertPolicy(QComboBox::NoInsert);
    cbbRealName->setMinimumWidth(200);
    lbl1->setBuddy(cbbRealName);
    lbl2 = new QLabel(QStringLiteral("登录密码："), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    edtPWD = new QLineEdit(this);
    edtPWD->setObjectName(QStringLiteral("edtPWD"));
    edtPWD->setEchoMode(QLineEdit::Password);
    lbl2->setBuddy(edtPWD);
    lblMsg = new QLabel(QStringLiteral("提示："), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    btnLogin = new QPushButton(QStringLiteral("登录"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    grid->addWidget(lbl1, 0, 0);
    grid->addWidget(cbbRealName, 0, 1);
    grid->addWidget(lbl2, 1, 0);
    grid->addWidget(edtPWD, 1, 1);
    grid->addWidget(lblMsg, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setTabOrder(cbbRealName, edtPWD);
    setTabOrder(edtPWD, btnLogin);
    setTabOrder(btnLogin, btnCancel);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLogin::btnCancelClick);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    RunAction([this] { LoadRecentNames(); });
    // A fixed border: the size its fields need, or the screen's where that is less.
    setFixedSize(sizeHint());
    FitToScreen(this);
    cbbRealName->setFocus();
}

void TfrmLogin::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Every way of closing (button, Esc, the title bar) empties the fields.
    if (!event->spontaneous())
        FormClose();
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmLogin::LoadRecentNames()
{
    const QStringList names = RecentNames(false);
    cbbRealName->clear();
    cbbRealName->addItems(names);
    if (!names.isEmpty())
        cbbRealName->setCurrentIndex(0);
}

void TfrmLogin::FormClose()
{
    cbbRealName->setEditText(QString());
    edtPWD->clear();
    lblMsg->setText(QStringLiteral("提示："));
}

void TfrmLogin::btnLoginClick()
{
    const QString name = cbbRealName->currentText().trimmed();
    const QString password = edtPWD->text().trimmed();
    if (name.isEmpty()) {
        lblMsg->setText(QStringLiteral("提示：请输入考生姓名！"));
        return;
    }
    RunAction([&] {
        const std::optional<UserRow> user = FindLoginUser(name, password);
        if (!user) {
            lblMsg->setText(QStringLiteral("提示：考生姓名或密码不正确！"));
            return;
        }
        // Told only to whoever knows the password.
        if (!user->valid()) {
            lblMsg->setText(QStringLiteral("提示：该考生帐号已失效，不能登录！请与【管理员】联系。"));
            return;
        }
        CurrentUserID = user->id;
        CurrentRealName = user->realName;
        CurrentIDNumber = user->idNumber;
        CurrentPWD = user->pwd;
        if (frmMain)
            frmMain->SetUserCaption(CurrentRealName);
        UpdateLoginTime();
        // An open score window follows the new examinee's rights at once (a
        // closed one does when it is shown), and an open exam notice or
        // running exam shows the new examinee.
        if (frmScoreManage && frmScoreManage->isVisible())
            frmScoreManage->FormShow();
        if (frmNotice && frmNotice->isVisible())
            frmNotice->ShowExaminee();
        if (frmTesting && frmTesting->isInProgress())
            frmTesting->ShowExaminee();
        close();
    });
}

void TfrmLogin::btnCancelClick()
{
    close();
}
