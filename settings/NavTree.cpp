#include "settings/NavTree.h"
#include "app/NavIcons.h"

#include <QTreeWidget>

QTreeWidget *NewNavTree(QWidget *parent, const QStringList &nodes)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("tvFunction"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setAccessibleName(QStringLiteral("功能列表"));
    tree->setIconSize(QSize(20, 20));
    for (int i = 0; i < nodes.size(); ++i) {
        auto *item = new QTreeWidgetItem(tree, {nodes[i]});
        item->setData(0, Qt::AccessibleTextRole, nodes[i]);
        item->setIcon(0, EntryIcon(nodes[i], i));
    }
    return tree;
}
