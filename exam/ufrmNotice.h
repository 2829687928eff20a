#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The exam notice: who sits the simulated exam, where and in which group;
// "确 定" assembles the paper of that group and opens the exam window.
class TfrmNotice : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNotice(QWidget *parent = nullptr);
    void btnStartClick();
    // Fills the labels from the settings, the current examinee and the
    // current vehicle group, which the notice keeps from then on.
    void FormShow();
    // The examinee labels alone, after a login while the notice is open.
    void ShowExaminee();
    int group() const { return FCar; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *pnlContainer;
    QLabel *img1;
    QLabel *lblTitle, *lblIDNumber, *lblRealName, *lblSubject, *lbl1;
    QPushButton *btnStart;
    int FCar = 0;
    QString FTitle;
};
