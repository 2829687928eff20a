#pragma once
#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSlider;
class TframSchoolServer;

// The settings dialog. Creating it loads every setting into memory; each
// change is written to the settings file at once.
class TfrmSetting : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSetting(QWidget *parent = nullptr);

    // Used when read-aloud fails: unticks the box and runs its handler.
    void SwitchReadTestOff();
    // Read-aloud cannot work: switch it off, tell the user, open the voice help.
    void SpeechFailed();
    // Shared by the practice and exam windows.
    static void ApplyQuestionFontSize(int size);
    TframSchoolServer *schoolPage() const { return grpSchool; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void LoadSettings();
    void VoicesListed(bool engine, const QStringList &voices);
    void SpeechFailedOverMainWindow();
    void ShowStatus();
    void SelectVoice();
    void edtTextChange(QLineEdit *edit, const QString &key, QString *variable);
    void cbbFontSizeChange();
    void cbbSoundChange();
    void chkAutoClick(QCheckBox *box, const QString &key, bool *variable);
    void chkReadTestClick();
    void cbbVoiceChange();
    void trckbrVolumeChange();
    void trckbrRateChange();

    QLineEdit *edtSoftName, *edtExamRoom, *edtExamNO;
    QComboBox *cbbFontSize, *cbbSound, *cbbVoice;
    QCheckBox *chkAutoNext, *chkAutoAnalysis, *chkAutoAnswer, *chkReadTest;
    QSlider *trckbrVolume, *trckbrRate;
    QGroupBox *grpHotkey;
    TframSchoolServer *grpSchool;
    QLineEdit *edtHotkeyPreTest, *edtHotkeyNextTest, *edtHotkeySelectOK, *edtHotkeyRight, *edtHotkeyWrong;
    QLineEdit *edtHotkeyA, *edtHotkeyB, *edtHotkeyC, *edtHotkeyD;

    // The text settings: an edit, its key and its in-memory variable.
    struct TextSetting
    {
        QLineEdit *edit;
        QString key;
        QString *variable;
    };
    QVector<TextSetting> FTextSettings;
    int FVoiceIndex = 0;            // the stored voice, selected once the list arrives
    bool FNoVoicePending = false;   // the "no voice" message waits for the main window
};

// Opens the page that explains how to install a Chinese voice.
void ShowVoiceHelp();
