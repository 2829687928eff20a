#include "settings/NavTree.h"

#include <QTreeWidget>

QTreeWidget *NewNavTree(QWidget *parent, const QStringList &nodes)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("tvFunction"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setAccessibleName(QStringLiteral("功能列表"));
    for (const QString &text : nodes) {
        auto *item = new QTreeWidgetItem(tree, {text});
        item->setData(0, Qt::AccessibleTextRole, text);
    }
    return tree;
}
