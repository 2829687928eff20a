#pragma once
#include "AHelper/SchoolSettings.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The page "学校服务器" of the settings dialog: where the school's server is
// (section [School] of Data/Config.ini, never a password), a check whether
// it answers, and the administrator's copy of this computer's examinee data
// to it. Each change is written at once, like the dialog's other settings;
// an empty host means no server.
class TframSchoolServer : public QGroupBox
{
    Q_OBJECT
public:
    explicit TframSchoolServer(QWidget *parent = nullptr);

    // The settings as the controls show them.
    SchoolSettings Settings() const;
    // Asks the server whether it answers, without signing in; the result
    // arrives in the state label (testing() is true until then).
    void btnTestClick();
    bool testing() const { return FTesting; }
    // Copies this computer's examinees, scores and records to the server,
    // for the administrator logged in to it, after a confirmation.
    void btnMigrateClick();
    // The migration action follows the school session (opened at login).
    void ShowSessionState();

signals:
    // A setting was written to the settings file.
    void Written();

protected:
    bool event(QEvent *event) override;

private:
    void LoadSettings();
    void SettingChange();
    void btnBrowseClick();
    void ShowProblem();

    QLineEdit *edtHost, *edtDatabase, *edtCert;
    QSpinBox *edtPort;
    QComboBox *cbbSslMode;
    QPushButton *btnBrowse, *btnTest, *btnMigrate;
    QLabel *lblState;
    bool FTesting = false;
};
