#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The exam notice: who sits the simulated exam and where; "确 定" assembles
// the paper of the current group and opens the exam window.
class TfrmNotice : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNotice(QWidget *parent = nullptr);
    void btnStartClick();
    // Fills the labels from the settings and the current examinee.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *pnlContainer;
    QLabel *img1;
    QLabel *lblTitle, *lblIDNumber, *lblRealName, *lbl1;
    QPushButton *btnStart;
};
