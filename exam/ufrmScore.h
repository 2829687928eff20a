#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The result of a handed-in exam.
class TfrmScore : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmScore(QWidget *parent = nullptr);
    // The message of the result ("\r" breaks the line) and its picture.
    void SetResult(const QString &text, bool passed);
    bool showsPass() const { return FPassed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *imgBG, *lblRealName, *lblMsg;
    QPushButton *btnClose;
    bool FPassed = true;
};
