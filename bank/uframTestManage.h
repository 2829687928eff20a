#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the item "试题管理": search and edit questions.
class TframTestManage : public QWidget
{
    Q_OBJECT
public:
    explicit TframTestManage(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }

private:
    QTreeWidget *tvFunction;
};
