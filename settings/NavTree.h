#pragma once
#include <QStringList>

class QTreeWidget;
class QWidget;

// The read-only tree of a navigation frame: one top-level node per text,
// no root lines, named "tvFunction". It reports each activation once as
// itemClicked: a click on an entry, Enter or Space on the current entry; the
// second click of a double-click is no new activation. With
// emptyAreaRunsCurrent, a click below the entries activates the current entry.
QTreeWidget *NewNavTree(QWidget *parent, const QStringList &nodes, bool emptyAreaRunsCurrent = false);

// The height that shows every entry of the tree without scrolling.
int NavTreeFullHeight(QTreeWidget *tree);
