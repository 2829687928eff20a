#include "users/ufrmUserEdit.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/EmbeddedExamineeStore.h"
#include "users/SchoolSession.h"
#include "users/UserStore.h"
#include "bank/WindowFit.h"
#include "users/ufrmUserManage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QShowEvent>

namespace {

// The examinee of that id as the store lists it to whoever is logged in.
std::optional<Examinee> storedExaminee(const QString &id)
{
    bool ok = false;
    const qint64 value = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (const Examinee &e : Examinees().Examinees())
        if (e.id == value)
            return e;
    return std::nullopt;
}

}  // namespace

TfrmUserEdit::TfrmUserEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserEdit"));
    setWindowTitle(QStringLiteral("编辑"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The fields scroll on a screen too small for them.
    auto *grid = new QGridLayout(ScrollingContent(this));
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMinimumWidth(220);
        return e;
    };
    lbl1 = label(QStringLiteral("lbl1"), QStringLiteral("考生姓名："));
    edtRealName = edit(QStringLiteral("edtRealName"));
    lbl2 = label(QStringLiteral("lbl2"), QStringLiteral("身份证号："));
    edtIDNumber = edit(QStringLiteral("edtIDNumber"));
    lbl3 = label(QStringLiteral("lbl3"), QStringLiteral("登录密码："));
    edtPWD = edit(QStringLiteral("edtPWD"));
    edtPWD->setEchoMode(QLineEdit::Password);
    lbl4 = label(QStringLiteral("lbl4"), QStringLiteral("考生状态："));
    rb1 = new QRadioButton(QStringLiteral("有效"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setProperty("tag", 1);
    rb1->setChecked(true);
    rb0 = new QRadioButton(QStringLiteral("失效"), this);
    rb0->setObjectName(QStringLiteral("rb0"));
    rb0->setProperty("tag", 0);
    auto *statusGroup = new QButtonGroup(this);
    statusGroup->addButton(rb1);
    statusGroup->addButton(rb0);
    lblUserID = label(QStringLiteral("lblUserID"), QString());
    lblUserID->hide();
    lblMsg = label(QStringLiteral("lblMsg"), QString());
    lblMsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblMsg->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("修改"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    lbl1->setBuddy(edtRealName);
    lbl2->setBuddy(edtIDNumber);
    lbl3->setBuddy(edtPWD);

    grid->addWidget(lbl1, 0, 0);
    grid->addWidget(edtRealName, 0, 1);
    grid->addWidget(lbl2, 1, 0);
    grid->addWidget(edtIDNumber, 1, 1);
    grid->addWidget(lbl3, 2, 0);
    grid->addWidget(edtPWD, 2, 1);
    grid->addWidget(lbl4, 3, 0);
    auto *status = new QHBoxLayout;
    status->addWidget(rb1);
    status->addWidget(rb0);
    status->addStretch();
    grid->addLayout(status, 3, 1);
    grid->addWidget(lblMsg, 4, 0, 1, 2);
    grid->addWidget(btnOK, 5, 1, Qt::AlignRight);
    setTabOrder(edtRealName, edtIDNumber);
    setTabOrder(edtIDNumber, edtPWD);

    connect(rb1, &QRadioButton::clicked, this, &TfrmUserEdit::rb1Click);
    connect(rb0, &QRadioButton::clicked, this, &TfrmUserEdit::rb1Click);
    connect(btnOK, &QPushButton::clicked, this, &TfrmUserEdit::btnOKClick);
}

void TfrmUserEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A fixed border: the size its fields need, or the screen's where that is less.
    setFixedSize(sizeHint());
    FitToScreen(this);
}

void TfrmUserEdit::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    ClearFields();
    lblMsg->clear();
}

void TfrmUserEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmUserEdit::ClearFields()
{
    edtRealName->clear();
    edtIDNumber->clear();
    edtPWD->clear();
}

void TfrmUserEdit::openAs(Mode mode, const QString &caption, const QString &okCaption)
{
    FMode = mode;
    setWindowTitle(caption);
    btnOK->setText(okCaption);
    lblMsg->clear();
    rb1Click();
    ShowWindow(this);
}

void TfrmUserEdit::OpenAdd()
{
    // A new examinee starts from empty fields even when the dialog was left
    // open on another examinee.
    ClearFields();
    openAs(Mode::Add, QStringLiteral("增加考生"), QStringLiteral("增加"));
}

void TfrmUserEdit::OpenModify(const QString &id, const QString &realName, const QString &idNumber, const QString &status)
{
    lblUserID->setText(id);
    edtRealName->setText(realName);
    edtIDNumber->setText(idNumber);
    (status == QStringLiteral("有效") ? rb1 : rb0)->setChecked(true);
    edtPWD->clear();
    FEditsAdministrator = false;
    RunAction([&] {
        const std::optional<Examinee> e = storedExaminee(id);
        FEditsAdministrator = e && e->administrator;
    });
    openAs(Mode::Modify, QStringLiteral("修改信息"), QStringLiteral("修改"));
}

void TfrmUserEdit::OpenOwnInformation()
{
    // The status is taken from the stored row, so saving the own
    // information never carries over the radio buttons of another examinee.
    const std::optional<Examinee> me = storedExaminee(CurrentUserID);
    lblUserID->setText(CurrentUserID);
    edtRealName->setText(CurrentRealName);
    edtIDNumber->setText(CurrentIDNumber);
    edtPWD->clear();
    FEditsAdministrator = me && me->administrator;
    if (me)
        (me->valid ? rb1 : rb0)->setChecked(true);
    openAs(Mode::OwnInformation, QStringLiteral("我的信息"), QStringLiteral("修改"));
}

void TfrmUserEdit::rb1Click()
{
    // The administrator's account cannot be saved as invalid.
    btnOK->setEnabled(!(FMode != Mode::Add && FEditsAdministrator && rb0->isChecked()));
}

void TfrmUserEdit::btnOKClick()
{
    const QString name = edtRealName->text().trimmed();
    const QString idNumber = edtIDNumber->text().trimmed();
    // The login compares the trimmed password, so the stored one is trimmed too.
    const QString password = edtPWD->text().trimmed();
    const int status = (rb1->isChecked() ? rb1 : rb0)->property("tag").toInt();
    RunAction([&] {
        // The same name rules hold on every way in; the store checks them
        // again. The school's server keeps its own names and checks them itself.
        const QString problem =
            CurrentSchoolSession() ? QString() : UserNameProblem(name, FMode == Mode::Add ? QString() : lblUserID->text());
        if (!problem.isEmpty()) {
            showMessage(problem);
            return;
        }
        try {
            if (FMode == Mode::Add)
                addUser(name, idNumber, password, status);
            else
                updateUser(name, idNumber, password, status);
        } catch (const PgError &e) {
            // The school's server refused the fields (a name taken or not
            // allowed, a right it does not give): its reason, in the dialog.
            const QStringList shown{QStringLiteral("22023"), QStringLiteral("23505"), QStringLiteral("42501"),
                                    QStringLiteral("02000")};
            if (e.kind() != PgError::Kind::Statement || !shown.contains(e.sqlState()) || e.serverMessage().isEmpty())
                throw;
            showMessage(QStringLiteral("提示：") + e.serverMessage());
        }
    });
}

void TfrmUserEdit::addUser(const QString &name, const QString &idNumber, const QString &password, int status)
{
    if (!IsAdministrator()) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    const QString id = QString::number(Examinees().AddExaminee({name, idNumber, password, status == 1}));
    // Pressing OK again now changes this examinee instead of adding another.
    lblUserID->setText(id);
    FEditsAdministrator = false;
    FMode = Mode::Modify;
    setWindowTitle(QStringLiteral("修改信息"));
    btnOK->setText(QStringLiteral("修改"));
    edtPWD->clear();
    showMessage(QStringLiteral("提示：考生【%1】增加成功！").arg(name));
    if (frmUserManage && frmUserManage->isVisible())
        frmUserManage->LoadUsers();
}

void TfrmUserEdit::updateUser(const QString &name, const QString &idNumber, const QString &password, int status)
{
    const QString id = lblUserID->text();
    // Rights are those of the examinee who is current now.
    if (id != CurrentUserID && !IsAdministrator()) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    const std::optional<Examinee> stored = storedExaminee(id);
    if (stored && stored->administrator && status != 1) {
        showMessage(QStringLiteral("提示：【管理员】帐号不能设为失效！"));
        return;
    }
    if (!stored || stored->realName == kPlaceholderName) {
        showMessage(QStringLiteral("提示：该考生已不存在！"));
        return;
    }
    const bool changed = stored->realName != name || stored->idNumber != idNumber || stored->valid != (status == 1);
    if (SchoolSession *session = CurrentSchoolSession(); session && id == CurrentUserID) {
        // On the school's server an examinee changes only their own password
        // (through its verifier); the rest is the administrator's.
        if (changed && !IsAdministrator()) {
            showMessage(QStringLiteral("提示：考生姓名、身份证号和考生状态只有【管理员】才能修改！"));
            return;
        }
        if (changed)
            Examinees().UpdateExaminee(id.toLongLong(), {name, idNumber, QString(), status == 1});
        if (!password.isEmpty())
            session->ChangeOwnPassword(password);
    } else {
        Examinees().UpdateExaminee(id.toLongLong(), {name, idNumber, password, status == 1});
    }
    if (id == CurrentUserID) {
        CurrentRealName = name;
        CurrentIDNumber = idNumber;
        if (frmMain)
            frmMain->SetUserCaption(CurrentRealName);
    }
    edtPWD->clear();
    showMessage(QStringLiteral("提示：考生【%1】修改成功！").arg(name));
    if (frmUserManage && frmUserManage->isVisible())
        frmUserManage->LoadUsers();
}

void TfrmUserEdit::showMessage(const QString &text)
{
    lblMsg->setText(text);
    // A long message wraps, and the fixed border grows to show it whole.
    GrowToContent(this);
}
