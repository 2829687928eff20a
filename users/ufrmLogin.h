#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: makes a registered examinee current after checking the
// name and the password.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);
    void btnLoginClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadRecentNames();
    void FormClose();

    QLabel *lbl1, *lbl2, *lblMsg;
    QComboBox *cbbRealName;
    QLineEdit *edtPWD;
    QPushButton *btnLogin, *btnCancel;
};
