#include "bank/uframTestManage.h"
#include "app/Forms.h"
#include "bank/ufrmTestModify.h"
#include "bank/ufrmTestSearch.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframTestManage::TframTestManage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framTestManage"));
    tvFunction = NewNavTree(this, {QStringLiteral("搜索试题"), QStringLiteral("修改试题")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    connect(tvFunction, &QTreeWidget::itemClicked, this, &TframTestManage::tvFunctionClick);
}

void TframTestManage::tvFunctionClick()
{
    const QTreeWidgetItem *item = tvFunction->currentItem();
    if (!item)
        return;
    const QString text = item->text(0);
    if (text == QStringLiteral("搜索试题"))
        ShowWindow(frmTestSearch);
    else if (text == QStringLiteral("修改试题"))
        ShowWindow(frmTestModify);
}
