/*
 * Declares the chapter dialog, which turns ticked chapters into a practice run through its
 * BuildRun override.
 */
#pragma once
#include "practice/PracticeDialog.h"

class QListWidget;

// Chapter practice: tick chapters of the current group.
class TfrmChapter : public PracticeDialog
{
    Q_OBJECT
public:
    explicit TfrmChapter(QWidget *parent = nullptr);
    void LoadList();
    QListWidget *list() const { return lst1; }

protected:
    PracticeRun BuildRun(bool ordered) override;
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *lst1;
};
