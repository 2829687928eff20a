/*
 * Declares the special-topic practice dialog, a PracticeDialog that holds one list widget (exposed
 * by list()) and overrides BuildRun, showEvent and an event filter, with a fixed row height of 45.
 */
#pragma once
#include "practice/PracticeDialog.h"

class QListWidget;

// Special-topic practice: tick topics of the current group.
class TfrmSpecial : public PracticeDialog
{
    Q_OBJECT
public:
    explicit TfrmSpecial(QWidget *parent = nullptr);
    void LoadList();
    QListWidget *list() const { return lst1; }

protected:
    PracticeRun BuildRun(bool ordered) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kRowHeight = 45;
    QListWidget *lst1;
};
