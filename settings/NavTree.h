#pragma once
#include <QStringList>

class QTreeWidget;
class QWidget;

// The read-only tree of a navigation frame: one top-level node per text,
// no root lines, named "tvFunction".
QTreeWidget *NewNavTree(QWidget *parent, const QStringList &nodes);
