#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The examinee edit dialog, for adding an examinee, modifying a listed one
// and the current examinee's own information.
class TfrmUserEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUserEdit(QWidget *parent = nullptr);

    enum class Mode { Add, Modify, OwnInformation };
    // The three ways in. Stored passwords are never shown: the password
    // field opens empty, and left empty it keeps the stored password.
    void OpenAdd();
    void OpenModify(const QString &id, const QString &realName, const QString &idNumber, const QString &status);
    void OpenOwnInformation();
    Mode mode() const { return FMode; }

    void btnOKClick();
    void rb1Click();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showMessage(const QString &text);
    void ClearFields();
    void openAs(Mode mode, const QString &caption, const QString &okCaption);
    void addUser(const QString &name, const QString &idNumber, const QString &password, int status);
    void updateUser(const QString &name, const QString &idNumber, const QString &password, int status);

    QLabel *lbl1, *lbl2, *lbl3, *lbl4, *lblUserID, *lblMsg;
    QLineEdit *edtRealName, *edtIDNumber, *edtPWD;
    QRadioButton *rb1, *rb0;
    QPushButton *btnOK;
    Mode FMode = Mode::Add;
    bool FEditsAdministrator = false;  // the examinee being changed is an administrator
};
