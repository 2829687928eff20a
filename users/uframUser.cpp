/*
 * Builds the examinee item's navigation frame, a three-node tree filling the widget without
 * margins, and routes a click on a node to its window. Adding and listing examinees are refused
 * with the administrator-only message unless IsAdministrator holds; when a form pointer is null,
 * nothing opens.
 */
#include "users/uframUser.h"
#include "app/Forms.h"
#include "app/FrameFactory.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "settings/NavTree.h"
#include "users/UserStore.h"
#include "users/ufrmUserEdit.h"
#include "users/ufrmUserManage.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframUser::TframUser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framUser"));
    tvFunction = NewNavTree(this, {QStringLiteral("我的信息"), QStringLiteral("增加考生"), QStringLiteral("考生列表")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    connect(tvFunction, &QTreeWidget::itemClicked, this, &TframUser::tvFunctionClick);
}

void TframUser::tvFunctionClick()
{
    const QTreeWidgetItem *item = tvFunction->currentItem();
    if (!item)
        return;
    // Nodes are matched by their caption, so these texts must equal the constructor's list.
    const QString node = item->text(0);
    if (node == QStringLiteral("我的信息")) {
        // The placeholder examinee has no account of its own, so its own-information node opens
        // the login window instead.
        if (CurrentRealName == kPlaceholderName)
            ShowLoginWindow();
        else if (frmUserEdit)
            RunAction([] { frmUserEdit->OpenOwnInformation(); });
    } else if (node == QStringLiteral("增加考生")) {
        if (!IsAdministrator())
            ShowInfo(kAdministratorOnlyMessage);
        else if (frmUserEdit)
            frmUserEdit->OpenAdd();
    } else if (node == QStringLiteral("考生列表")) {
        if (!IsAdministrator()) {
            ShowInfo(kAdministratorOnlyMessage);
        } else if (frmUserManage) {
            frmUserManage->setWindowTitle(QStringLiteral("考生列表"));
            ShowWindow(frmUserManage);
        }
    }
}
