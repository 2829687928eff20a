/*
 * Builds the flat navigation trees of the settings frames. NewNavTree fills a headerless,
 * read-only QTreeWidget with one item per text and attaches a NavTreeActivation filter. That
 * filter turns Enter, Return and Space on the current item, and optionally a left click below the
 * last entry, into itemClicked, and it swallows the release that ends a double-click.
 * NavTreeFullHeight gives the height that fits all rows, plus a small margin.
 */
#include "settings/NavTree.h"
#include "app/NavIcons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// An event filter owned by the tree, so it is deleted with the tree. It watches the tree for keys
// and the viewport for mouse events.
class NavTreeActivation : public QObject
{
public:
    NavTreeActivation(QTreeWidget *tree, bool emptyAreaRunsCurrent)
        : QObject(tree), m_tree(tree), m_viewport(tree->viewport()), m_emptyArea(emptyAreaRunsCurrent)
    {
        // Both objects must be filtered: key presses go to the tree, but mouse presses and
        // releases go to its viewport.
        tree->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tree && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Returning true stops the tree from handling the key itself, so each key press gives
            // exactly one itemClicked.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_tree->currentItem()) {
                emit m_tree->itemClicked(m_tree->currentItem(), 0);
                return true;
            }
        } else if (watched == m_viewport) {  // kept: the tree may be half destroyed when its children go
            if (event->type() == QEvent::MouseButtonDblClick) {
                // In a double-click Qt delivers press, release, double-click, then release. The
                // flag marks that the next release belongs to the double-click.
                m_afterDoubleClick = true;
            } else if (event->type() == QEvent::MouseButtonRelease) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                if (m_afterDoubleClick) {
                    // The release that ends a double-click: the first click ran it.
                    m_afterDoubleClick = false;
                    return true;
                }
                // itemAt returns null below the last row, so this fires only in the empty area and
                // only when some item is current. A click on a row is left to the tree's own
                // itemClicked.
                if (m_emptyArea && mouse->button() == Qt::LeftButton && m_tree->currentItem()
                    && !m_tree->itemAt(mouse->position().toPoint()))
                    emit m_tree->itemClicked(m_tree->currentItem(), 0);
            }
        }
        // Every event not consumed above continues to the tree as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget *m_tree;
    QObject *m_viewport;
    bool m_emptyArea;
    bool m_afterDoubleClick = false;
};

}  // namespace

QTreeWidget *NewNavTree(QWidget *parent, const QStringList &nodes, bool emptyAreaRunsCurrent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("tvFunction"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setAccessibleName(QStringLiteral("功能列表"));
    tree->setIconSize(QSize(20, 20));
    tree->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < nodes.size(); ++i) {
        auto *item = new QTreeWidgetItem(tree, {nodes[i]});
        item->setData(0, Qt::AccessibleTextRole, nodes[i]);
        item->setIcon(0, EntryIcon(nodes[i], i));
    }
    new NavTreeActivation(tree, emptyAreaRunsCurrent);
    return tree;
}

int NavTreeFullHeight(QTreeWidget *tree)
{
    // Polishing first applies the style and style sheet, so that row size hints match what is
    // actually drawn.
    tree->ensurePolished();
    // Example: three rows of 24 px with a 1 px frame give 72 + 2 + 4 = 78.
    int rows = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows += tree->sizeHintForRow(i);
    // A little room below the last entry, where a click runs the current one.
    return rows + 2 * tree->frameWidth() + 4;
}
