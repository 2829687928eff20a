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
    // The message of the result ("\r" breaks the line).
    void SetMessage(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *imgBG, *lblRealName, *lblMsg;
    QPushButton *btnClose;
};
