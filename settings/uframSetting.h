#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the settings item: one node that opens the dialog.
class TframSetting : public QWidget
{
    Q_OBJECT
public:
    explicit TframSetting(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }

private:
    QTreeWidget *tvFunction;
};
