#pragma once
#include "practice/PracticeDialog.h"

// Practice of the questions not yet answered correctly.
class TfrmUndo : public PracticeDialog
{
    Q_OBJECT
public:
    explicit TfrmUndo(QWidget *parent = nullptr);
    void btnResetClick();

protected:
    PracticeRun BuildRun(bool ordered) override;
};
