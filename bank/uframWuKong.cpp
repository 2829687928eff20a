#include "bank/uframWuKong.h"
#include "app/Forms.h"
#include "bank/ufrmTestUpgrade.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframWuKong::TframWuKong(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framWuKong"));
    tvFunction = NewNavTree(this, {QStringLiteral("增量升级")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    connect(tvFunction, &QTreeWidget::itemClicked, this, &TframWuKong::tvFunctionClick);
}

void TframWuKong::tvFunctionClick()
{
    const QTreeWidgetItem *item = tvFunction->currentItem();
    if (item && item->text(0) == QStringLiteral("增量升级"))
        ShowWindow(frmTestUpgrade);
}
