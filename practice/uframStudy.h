#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the seven vehicle-group items: the practice entries.
class TframStudy : public QWidget
{
    Q_OBJECT
public:
    explicit TframStudy(QWidget *parent = nullptr);
    void tvFunctionClick();
    QTreeWidget *tree() const { return tvFunction; }
    // Selects the entry with this caption and runs it, as a click would.
    void RunEntry(const QString &caption);
    // Shows the number of questions due for smart review in its entry.
    void ShowDueCount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *tvFunction;
    int m_car;  // the vehicle group whose item holds the frame
};
