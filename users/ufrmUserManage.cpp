/*
 * Shows the stored examinees in a six-column table and rebuilds it on each show the program itself
 * makes and after a deletion; the edit dialog also calls LoadUsers after it saves while this list
 * is visible. Each row's id cell carries the examinee's administrator flag, which double-click and
 * delete read to refuse editing another's administrator row or deleting any administrator row.
 * Double-click copies the row's cells into the F fields and passes them to the edit dialog's
 * OpenModify, while the button and menu go through OpenAdd. Administrator rights are checked at
 * each click, not when the list loads.
 */
#include "users/ufrmUserManage.h"
#include "app/Forms.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/EmbeddedExamineeStore.h"
#include "users/ScoreStore.h"
#include "users/UserStore.h"  // kAdministratorOnlyMessage
#include "bank/WindowFit.h"
#include "users/ufrmUserEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order indexes the cells array in LoadUsers and the widths array in SetGridHeader, and
// ColumnCount sizes both, so a new column needs a header label, a width and a cell at the same
// position.
enum Column { ColId, ColName, ColIDNumber, ColStatus, ColLoginTime, ColPassword, ColumnCount };

// Kept on the id cell: whether the row is an administrator's.
constexpr int kAdministratorRole = Qt::UserRole + 1;

}  // namespace

TfrmUserManage::TfrmUserManage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserManage"));
    setWindowTitle(QStringLiteral("考生列表"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(840, 480);

    auto *layout = new QVBoxLayout(ScrollingContent(this));
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    auto *top = new QHBoxLayout;
    lbl1 = new QLabel(QStringLiteral("第一个帐号是管理员，管理员帐号不能删除。"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    btnAddUser = new QPushButton(QStringLiteral("增加考生"), this);
    btnAddUser->setObjectName(QStringLiteral("btnAddUser"));
    btnAddUser->setAutoDefault(false);
    top->addWidget(lbl1, 1);
    top->addWidget(btnAddUser);
    layout->addLayout(top);

    sg1 = new QTableWidget(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setAccessibleName(QStringLiteral("考生列表"));
    sg1->setToolTip(QStringLiteral("双击修改"));
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; the arrows move within the list.
    sg1->setTabKeyNavigation(false);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->verticalHeader()->setDefaultSectionSize(25);
    sg1->verticalHeader()->hide();
    sg1->setMinimumHeight(100);
    layout->addWidget(sg1, 1);
    SetGridHeader();

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    mniAddUser = pm1->addAction(QStringLiteral("增加考生"));
    mniAddUser->setObjectName(QStringLiteral("mniAddUser"));
    mniDelete = pm1->addAction(QStringLiteral("删除所选考生"));
    mniDelete->setObjectName(QStringLiteral("mniDelete"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each request is mapped from the widget that raised it; a table reports viewport coordinates,
    // so the table's popup maps from sg1->viewport(), not from sg1.
    auto popup = [this](QWidget *w) {
        return [this, w](const QPoint &pos) { pm1->popup(w->mapToGlobal(pos)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popup(this));
    connect(sg1, &QWidget::customContextMenuRequested, this, popup(sg1->viewport()));

    connect(btnAddUser, &QPushButton::clicked, this, &TfrmUserManage::btnAddUserClick);
    connect(mniAddUser, &QAction::triggered, this, &TfrmUserManage::btnAddUserClick);
    connect(mniDelete, &QAction::triggered, this, &TfrmUserManage::mniDeleteClick);
    connect(sg1, &QTableWidget::cellDoubleClicked, this, &TfrmUserManage::sg1DblClick);
}

void TfrmUserManage::SetGridHeader()
{
    sg1->setColumnCount(ColumnCount);
    sg1->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("考生姓名"), QStringLiteral("身份证号"),
                                    QStringLiteral("考生状态"), QStringLiteral("最后登录"), QStringLiteral("密码")});
    // Widths in pixels, one per Column in the same order; the password width matters only if its
    // column is unhidden.
    const int widths[ColumnCount] = {80, 140, 210, 132, 197, 30};
    for (int c = 0; c < ColumnCount; ++c)
        sg1->setColumnWidth(c, widths[c]);
    sg1->setColumnHidden(ColPassword, true);
}

void TfrmUserManage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized, so fitting
    // and reloading happen only when the program shows the dialog.
    if (event->spontaneous())
        return;
    FitToScreen(this);
    RunAction([this] { LoadUsers(); });
}

void TfrmUserManage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmUserManage::LoadUsers()
{
    const QVector<Examinee> users = Examinees().Examinees();
    // clearContents drops the old items but keeps the header labels; setRowCount then matches the
    // store, giving zero rows for an empty store.
    sg1->clearContents();
    sg1->setRowCount(int(users.size()));
    for (int r = 0; r < users.size(); ++r) {
        const Examinee &u = users[r];
        // The password column stays empty: stored hashes are not handed around.
        const QString cells[ColumnCount] = {QString::number(u.id), u.realName, u.idNumber,
                                            u.valid ? QStringLiteral("有效") : QStringLiteral("失效"),
                                            u.lastLogin.isValid() ? ScoreTimeText(u.lastLogin) : QString(), QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == ColId ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            sg1->setItem(r, c, item);
        }
        // Set after the loop above, so the id item exists; the flag reflects the store at load
        // time, not at click time.
        sg1->item(r, ColId)->setData(kAdministratorRole, u.administrator);
    }
}

void TfrmUserManage::btnAddUserClick()
{
    if (!IsAdministrator()) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    if (frmUserEdit)
        frmUserEdit->OpenAdd();
}

void TfrmUserManage::sg1DblClick()
{
    const int row = sg1->currentRow();
    auto text = [this, row](int column) {
        const QTableWidgetItem *item = sg1->item(row, column);
        return item ? item->text() : QString();
    };
    // currentRow is -1 when no row is current, and then nothing opens; the other F fields keep
    // their earlier values in that case.
    FUserID = row >= 0 ? text(ColId) : QString();
    if (FUserID.isEmpty())
        return;
    FRealName = text(ColName);
    FIDNumber = text(ColIDNumber);
    FStatus = text(ColStatus);
    FPWD.clear();
    // Only non-administrators are stopped here, so an administrator can open any row, including
    // their own.
    if (!IsAdministrator() && sg1->item(row, ColId)->data(kAdministratorRole).toBool()) {
        ShowInfo(QStringLiteral("只允许【管理员】 自己修改自己信息"));
        return;
    }
    if (frmUserEdit)
        frmUserEdit->OpenModify(FUserID, FRealName, FIDNumber, FStatus);
}

void TfrmUserManage::mniDeleteClick()
{
    const int row = sg1->currentRow();
    // The id item can be missing on a row that has no items yet, so it is checked before its text
    // and flag are read.
    const QTableWidgetItem *idItem = row >= 0 ? sg1->item(row, ColId) : nullptr;
    if (!idItem)
        return;
    const QString id = idItem->text();
    const QString name = sg1->item(row, ColName) ? sg1->item(row, ColName)->text() : QString();
    // Rights are those of the examinee who is current now, not when the list opened.
    if (!IsAdministrator()) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    // Refused before the confirmation, so an administrator row never reaches DeleteExaminee from
    // this menu.
    if (idItem->data(kAdministratorRole).toBool()) {
        ShowInfo(QStringLiteral("【管理员】不允许删除！"));
        return;
    }
    if (!ShowConfirm(QStringLiteral("即将删除考生：") + name + QStringLiteral("\r\r") + QStringLiteral("删除后无法恢复，确定删除吗？")))
        return;
    RunAction([&] {
        Examinees().DeleteExaminee(id.toLongLong());
        // Reloaded right after the delete so the removed row disappears and the current row no
        // longer points at it.
        LoadUsers();
    });
}
