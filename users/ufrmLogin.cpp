#include "users/ufrmLogin.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/UserStore.h"
#include "AHelper/SchoolSettings.h"
#include "users/SchoolCourier.h"
#include "users/SchoolSession.h"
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
    lblMsg->setWordWrap(true);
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

namespace {

const QString kWrongLogin = QStringLiteral("提示：考生姓名或密码不正确！");
const QString kInvalidAccount = QStringLiteral("提示：该考生帐号已失效，不能登录！请与【管理员】联系。");
const QString kServerAway =
    QStringLiteral("提示：无法连接学校服务器，请检查网络或与【管理员】联系。可以继续以【未登录】练习。");

// The server checked the password and then refused the account itself.
bool accountMayNotLogIn(const PgError &e)
{
    return QString::fromStdString(e.what()).contains(QLatin1String("not permitted to log in"));
}

// What the outbox delivery tells the examinee, empty when nothing was kept.
QString deliveryNote(const OutboxDelivery &d)
{
    QStringList lines;
    if (d.sent + d.storedBefore > 0)
        lines << QStringLiteral("保存在本机的 %1 份考试成绩已发送到学校服务器。").arg(d.sent + d.storedBefore);
    if (d.left > 0)
        lines << QStringLiteral("还有 %1 份考试成绩保存在本机，学校服务器可用时将再次发送。").arg(d.left);
    for (const QString &e : d.errors)
        lines << QStringLiteral("学校服务器未接收：%1").arg(e);
    return lines.join(QStringLiteral("\r"));
}

}  // namespace

void TfrmLogin::LoadRecentNames()
{
    // The names on the school's server are not this computer's to offer.
    const QStringList names = ReadSchoolSettings().Configured() ? QStringList() : RecentNames(false);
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
        showMessage(QStringLiteral("提示：请输入考生姓名！"));
        return;
    }
    RunAction([&] {
        const SchoolSettings school = ReadSchoolSettings();
        if (school.Configured()) {
            loginToSchool(school, name, password);
            return;
        }
        const std::optional<UserRow> user = FindLoginUser(name, password);
        if (!user) {
            showMessage(kWrongLogin);
            return;
        }
        // Told only to whoever knows the password.
        if (!user->valid()) {
            showMessage(kInvalidAccount);
            return;
        }
        SetCurrentSchoolSession(nullptr);
        CurrentUserID = user->id;
        CurrentRealName = user->realName;
        CurrentIDNumber = user->idNumber;
        CurrentPWD = user->pwd;
        UpdateLoginTime();
        loggedIn();
    });
}

void TfrmLogin::loginToSchool(const SchoolSettings &school, const QString &name, const QString &password)
{
    std::unique_ptr<SchoolSession> session;
    try {
        session = SchoolSession::Login(school, name, password);
    } catch (const PgError &e) {
        if (e.kind() == PgError::Kind::Statement)
            throw;
        // The examinee who was current stays so; practice goes on locally.
        if (e.kind() == PgError::Kind::Connection)
            showMessage(kServerAway);
        else
            showMessage(accountMayNotLogIn(e) ? kInvalidAccount : kWrongLogin);
        return;
    }
    if (!session->Me().valid) {
        showMessage(kInvalidAccount);
        return;
    }
    const Examinee me = session->Me();
    // The previous session closes as this one becomes current.
    SetCurrentSchoolSession(std::move(session));
    CurrentUserID = QString::number(me.id);
    CurrentRealName = me.realName;
    CurrentIDNumber = me.idNumber;
    CurrentPWD.clear();
    // Papers handed in while the server was away, before the windows show
    // the scores: the examinee's own, or everybody's when the administrator
    // logs in. Practice answers kept meanwhile follow, quietly.
    const OutboxDelivery papers = schoolCourier->Deliver(*CurrentSchoolSession());
    const QString note = deliveryNote(papers);
    loggedIn();
    if (!note.isEmpty())
        ShowInfo(note);
}

void TfrmLogin::loggedIn()
{
    if (frmMain)
        frmMain->SetUserCaption(CurrentRealName);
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
}

void TfrmLogin::showMessage(const QString &text)
{
    lblMsg->setText(text);
    // A long message wraps, and the fixed border grows to show it whole.
    GrowToContent(this);
}

void TfrmLogin::btnCancelClick()
{
    close();
}
