#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct SchoolSettings;

// The login dialog: makes a registered examinee current after checking the
// name and the password, on the school's server when [School] names one.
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
    void loginToSchool(const SchoolSettings &school, const QString &name, const QString &password);
    // The examinee just made current: the windows follow, the dialog closes.
    void loggedIn();
    void showMessage(const QString &text);

    QLabel *lbl1, *lbl2, *lblMsg;
    QComboBox *cbbRealName;
    QLineEdit *edtPWD;
    QPushButton *btnLogin, *btnCancel;
};
