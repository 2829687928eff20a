#pragma once
#include <QWidget>

class QTreeWidget;

// Navigation frame of the skin item: one node per built-in skin; a click
// makes it active at once and remembers it.
class TframTheme : public QWidget
{
    Q_OBJECT
public:
    explicit TframTheme(QWidget *parent = nullptr);
    void tvGuideClick();
    QTreeWidget *tree() const { return tvGuide; }

private:
    QTreeWidget *tvGuide;
};
