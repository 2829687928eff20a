#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The hand-in confirmation. It is modal for input but does not block, so
// the exam's countdown keeps running while it is open.
class TfrmSubmit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSubmit(QWidget *parent = nullptr);
    void btnSubmitClick();
    void btnGOONClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Image1;
    QPushButton *btnSubmit, *btnGOON;
};
