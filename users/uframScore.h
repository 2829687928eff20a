#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the score item: login and the score statistics.
class TframScore : public QWidget
{
    Q_OBJECT
public:
    explicit TframScore(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }

private:
    QTreeWidget *tvFunction;
};
