#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the hidden tools item: the incremental upgrade.
class TframWuKong : public QWidget
{
    Q_OBJECT
public:
    explicit TframWuKong(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }

private:
    QTreeWidget *tvFunction;
};
