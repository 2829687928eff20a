#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the examinee item: own information, adding an
// examinee and the examinee list.
class TframUser : public QWidget
{
    Q_OBJECT
public:
    explicit TframUser(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }

private:
    QTreeWidget *tvFunction;
};
