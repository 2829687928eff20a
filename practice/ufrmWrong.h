/*
 * Declares the wrong-question practice dialog: the wrong-count label, the auto-remove checkbox,
 * the two reset handlers, and the BuildRun and AfterStart hooks used when a run starts.
 */
#pragma once
#include "practice/PracticeDialog.h"

class QCheckBox;
class QLabel;

// Wrong-question practice, with the wrong count and its maintenance buttons.
class TfrmWrong : public PracticeDialog
{
    Q_OBJECT
public:
    explicit TfrmWrong(QWidget *parent = nullptr);
    void ShowWrongCount();
    void btnClearWrongTimesZeroClick();
    void btnClearClick();

protected:
    PracticeRun BuildRun(bool ordered) override;
    void AfterStart() override;
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *cbAutoSetIsWrongFalse;
    QLabel *lblMsg;
};
