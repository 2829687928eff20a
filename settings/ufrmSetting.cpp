/*
 * Runs the modal settings dialog. The left column holds the program's own settings and the right
 * column the school-server page. Every control writes its value at once into Config and
 * AppSettings, and ShowStatus stamps the title with the time. LoadSettings fills Config and the
 * controls with all child signals blocked. The voice list arrives later through
 * SpeechService::VoicesListed. If no speech engine exists while read-aloud is on, read-aloud is
 * switched off with a message, which waits through an event filter until the main window is shown.
 */
#include "settings/ufrmSetting.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "settings/uframSchoolServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <list>

namespace {

// Index of the last cbbSound item, shown for any stored Sound value outside 0 to 3.
constexpr int kSoundOff = 4;  // item "关闭" of cbbSound

const QString kNoVoiceMessage = QStringLiteral(
    "1.您还没有安装语音库，暂时关闭朗读试题功能！\r\r2.安装语音库后，可在【系统设置】里重新开启功能！\r\r"
    "3.开启功能后，必须选择新安装的语音库才能正常使用哦！");

// Creates a line edit, gives it a name and accessible name, and adds it as a labelled row; the
// form's widget takes ownership.
QLineEdit *newEdit(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    form->addRow(label, edit);
    return edit;
}

// The ticks split the range in two: volume 0 to 100 gets ticks at 0, 50 and 100, and rate -10 to
// 10 gets ticks at -10, 0 and 10. The page step of 1 makes Page keys move one unit as well.
QSlider *newSlider(QFormLayout *form, const QString &label, const QString &name, int min, int max)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setAccessibleName(label);
    slider->setRange(min, max);
    slider->setPageStep(1);
    slider->setSingleStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval((max - min) / 2);
    form->addRow(label, slider);
    return slider;
}

}  // namespace

TfrmSetting::TfrmSetting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("系统设置"));
    // A fixed-size dialog with only a system menu and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Two columns: the program's own settings, and the school's server.
    auto *sides = new QHBoxLayout(this);
    auto *layout = new QVBoxLayout;
    sides->addLayout(layout);

    auto *grp2 = new QGroupBox(QStringLiteral("软件设置"), this);
    grp2->setObjectName(QStringLiteral("grp2"));
    auto *f2 = new QFormLayout(grp2);
    edtSoftName = newEdit(f2, QStringLiteral("软件名称："), QStringLiteral("edtSoftName"));
    edtExamRoom = newEdit(f2, QStringLiteral("考场名称："), QStringLiteral("edtExamRoom"));
    edtExamNO = newEdit(f2, QStringLiteral("考台号码："), QStringLiteral("edtExamNO"));
    layout->addWidget(grp2);

    auto *grp3 = new QGroupBox(QStringLiteral("答题习惯"), this);
    grp3->setObjectName(QStringLiteral("grp3"));
    auto *f3 = new QFormLayout(grp3);
    cbbFontSize = new QComboBox;
    cbbFontSize->setObjectName(QStringLiteral("cbbFontSize"));
    cbbFontSize->setAccessibleName(QStringLiteral("试题字号："));
    // Editable, so any size can be typed; the 25 items from 16 to 40 are only suggestions.
    cbbFontSize->setEditable(true);
    for (int size = 16; size <= 40; ++size)
        cbbFontSize->addItem(QString::number(size));
    // Only digits (and backspace) can be typed.
    cbbFontSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cbbFontSize));
    f3->addRow(QStringLiteral("试题字号："), cbbFontSize);
    cbbSound = new QComboBox;
    cbbSound->setObjectName(QStringLiteral("cbbSound"));
    cbbSound->setAccessibleName(QStringLiteral("答题报音："));
    // The four voices are Sound 0 to 3; "关闭" stands for any other value, which plays no clip.
    cbbSound->addItems({QStringLiteral("童声"), QStringLiteral("国语"), QStringLiteral("粤语"), QStringLiteral("英语"),
                        QStringLiteral("关闭")});
    cbbSound->setToolTip(QStringLiteral("语音提示功能，提示“正确”或“错误”语音"));
    f3->addRow(QStringLiteral("答题报音："), cbbSound);
    chkAutoNext = new QCheckBox(QStringLiteral("答对自动转到下一题"));
    chkAutoNext->setObjectName(QStringLiteral("chkAutoNext"));
    chkAutoAnalysis = new QCheckBox(QStringLiteral("答错自动显示分析"));
    chkAutoAnalysis->setObjectName(QStringLiteral("chkAutoAnalysis"));
    chkAutoAnswer = new QCheckBox(QStringLiteral("答错自动显示答案"));
    chkAutoAnswer->setObjectName(QStringLiteral("chkAutoAnswer"));
    f3->addRow(chkAutoNext);
    f3->addRow(chkAutoAnalysis);
    f3->addRow(chkAutoAnswer);
    layout->addWidget(grp3);

    auto *grpVoice = new QGroupBox(QStringLiteral("朗读试题（温馨提示：真正考试时，是没有语音朗读试题功能的！）"), this);
    grpVoice->setObjectName(QStringLiteral("grpVoice"));
    auto *fv = new QFormLayout(grpVoice);
    chkReadTest = new QCheckBox(QStringLiteral("开启朗读试题功能"));
    chkReadTest->setObjectName(QStringLiteral("chkReadTest"));
    fv->addRow(chkReadTest);
    cbbVoice = new QComboBox;
    cbbVoice->setObjectName(QStringLiteral("cbbVoice"));
    cbbVoice->setAccessibleName(QStringLiteral("播音人："));
    fv->addRow(QStringLiteral("播音人："), cbbVoice);
    // Volume runs from 0 to 100 and rate from -10 to 10; the values are passed unchanged to the
    // speech service.
    trckbrVolume = newSlider(fv, QStringLiteral("音    量："), QStringLiteral("trckbrVolume"), 0, 100);
    trckbrRate = newSlider(fv, QStringLiteral("语    速："), QStringLiteral("trckbrRate"), -10, 10);
    layout->addWidget(grpVoice);

    grpHotkey = new QGroupBox(QStringLiteral("答题快捷键（暂不支持修改）"), this);
    grpHotkey->setObjectName(QStringLiteral("grpHotkey"));
    // Nine short keys in three columns.
    auto *fh = new QHBoxLayout(grpHotkey);
    // Three form layouts side by side, each holding three of the nine hotkey edits.
    QFormLayout *columns[3];
    for (QFormLayout *&c : columns) {
        c = new QFormLayout;
        fh->addLayout(c);
    }
    edtHotkeyPreTest = newEdit(columns[0], QStringLiteral("上一题："), QStringLiteral("edtHotkeyPreTest"));
    edtHotkeyNextTest = newEdit(columns[0], QStringLiteral("下一题："), QStringLiteral("edtHotkeyNextTest"));
    edtHotkeySelectOK = newEdit(columns[0], QStringLiteral("选好了："), QStringLiteral("edtHotkeySelectOK"));
    edtHotkeyRight = newEdit(columns[1], QStringLiteral("对："), QStringLiteral("edtHotkeyRight"));
    edtHotkeyWrong = newEdit(columns[1], QStringLiteral("错："), QStringLiteral("edtHotkeyWrong"));
    edtHotkeyA = newEdit(columns[1], QStringLiteral("A："), QStringLiteral("edtHotkeyA"));
    edtHotkeyB = newEdit(columns[2], QStringLiteral("B："), QStringLiteral("edtHotkeyB"));
    edtHotkeyC = newEdit(columns[2], QStringLiteral("C："), QStringLiteral("edtHotkeyC"));
    edtHotkeyD = newEdit(columns[2], QStringLiteral("D："), QStringLiteral("edtHotkeyD"));
    // The group is disabled, but its edits are still loaded from and written to the settings
    // through FTextSettings.
    grpHotkey->setEnabled(false);
    layout->addWidget(grpHotkey);

    grpSchool = new TframSchoolServer(this);
    auto *right = new QVBoxLayout;
    right->addWidget(grpSchool);
    right->addStretch();
    sides->addLayout(right);
    // A write on the school page stamps the same title as the dialog's own settings.
    connect(grpSchool, &TframSchoolServer::Written, this, &TfrmSetting::ShowStatus);

    // One row per text setting: the edit, its settings key and the Config field it feeds.
    // LoadSettings and the change connections both walk this table, so a new text setting needs
    // only a new row here.
    FTextSettings = {
        {edtSoftName, QStringLiteral("SoftName"), &Config.SoftName},
        {edtExamRoom, QStringLiteral("ExamRoom"), &Config.ExamRoom},
        {edtExamNO, QStringLiteral("ExamNO"), &Config.ExamNO},
        {edtHotkeyPreTest, QStringLiteral("HotkeyPreTest"), &Config.HotkeyPreTest},
        {edtHotkeyNextTest, QStringLiteral("HotkeyNextTest"), &Config.HotkeyNextTest},
        {edtHotkeyRight, QStringLiteral("HotkeyRight"), &Config.HotkeyRight},
        {edtHotkeyWrong, QStringLiteral("HotkeyWrong"), &Config.HotkeyWrong},
        {edtHotkeySelectOK, QStringLiteral("HotkeySelectOK"), &Config.HotkeySelectOK},
        {edtHotkeyA, QStringLiteral("HotkeyA"), &Config.HotkeyA},
        {edtHotkeyB, QStringLiteral("HotkeyB"), &Config.HotkeyB},
        {edtHotkeyC, QStringLiteral("HotkeyC"), &Config.HotkeyC},
        {edtHotkeyD, QStringLiteral("HotkeyD"), &Config.HotkeyD},
    };
    // Each edit writes its key at once, trimmed.
    for (const TextSetting &t : std::as_const(FTextSettings))
        connect(t.edit, &QLineEdit::textChanged, this, [this, t] { edtTextChange(t.edit, t.key, t.variable); });
    connect(cbbFontSize, &QComboBox::currentTextChanged, this, &TfrmSetting::cbbFontSizeChange);
    connect(cbbSound, &QComboBox::currentIndexChanged, this, &TfrmSetting::cbbSoundChange);
    // clicked fires only on user action, not on setChecked, so loading the boxes writes nothing.
    connect(chkAutoNext, &QCheckBox::clicked, this, [this] { chkAutoClick(chkAutoNext, QStringLiteral("AutoNext"), &Config.AutoNext); });
    connect(chkAutoAnswer, &QCheckBox::clicked, this, [this] { chkAutoClick(chkAutoAnswer, QStringLiteral("AutoAnswer"), &Config.AutoAnswer); });
    connect(chkAutoAnalysis, &QCheckBox::clicked, this, [this] { chkAutoClick(chkAutoAnalysis, QStringLiteral("AutoAnalysis"), &Config.AutoAnalysis); });
    connect(chkReadTest, &QCheckBox::clicked, this, &TfrmSetting::chkReadTestClick);
    connect(cbbVoice, &QComboBox::currentIndexChanged, this, &TfrmSetting::cbbVoiceChange);
    connect(trckbrVolume, &QSlider::valueChanged, this, &TfrmSetting::trckbrVolumeChange);
    connect(trckbrRate, &QSlider::valueChanged, this, &TfrmSetting::trckbrRateChange);

    // Runs after every connection is in place; LoadSettings blocks the signals itself while it
    // fills the controls.
    FormCreate();
}

void TfrmSetting::FormCreate()
{
    // The voices arrive later; the program never waits for the speech engine.
    connect(&Speech(), &SpeechService::VoicesListed, this, &TfrmSetting::VoicesListed);
    Speech().RequestVoices();
    LoadSettings();
}

void TfrmSetting::VoicesListed(bool engine, const QStringList &voices)
{
    {
        // Blocked so that clear() and the refill do not trigger cbbVoiceChange, which would write
        // intermediate indexes such as -1 to the settings.
        QSignalBlocker block(cbbVoice);
        cbbVoice->clear();
        cbbVoice->addItems(voices);
        cbbVoice->setCurrentIndex(FVoiceIndex);
    }
    // Config.Voice is the text "name=" followed by the shown voice, the form SelectVoice passes to
    // the engine.
    Config.Voice = QStringLiteral("name=") + cbbVoice->currentText();
    SelectVoice();
    // Without an engine read-aloud is switched off, and the user told so,
    // unless it is off already (no message at every start).
    if (!engine && Config.ReadTest)
        SpeechFailedOverMainWindow();
}

// The message belongs over the main window, not on an empty screen before it.
void TfrmSetting::SpeechFailedOverMainWindow()
{
    // While the main window exists but is still hidden, the message waits; FNoVoicePending keeps
    // the filter from being installed twice. Without a main window the message shows at once.
    if (frmMain && !frmMain->isVisible()) {
        if (!FNoVoicePending)
            frmMain->installEventFilter(this);
        FNoVoicePending = true;
        return;
    }
    SpeechFailed();
}

bool TfrmSetting::eventFilter(QObject *watched, QEvent *event)
{
    if (FNoVoicePending && watched == frmMain && event->type() == QEvent::Show) {
        FNoVoicePending = false;
        frmMain->removeEventFilter(this);
        // The zero-delay timer opens the message after the Show event has finished. ReadTest is
        // checked again because it may have been switched off in between.
        QTimer::singleShot(0, this, [this] {
            if (Config.ReadTest)
                SpeechFailed();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSetting::LoadSettings()
{
    // Filling the controls must not write the values straight back.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    // Every child is blocked, including the school page's controls, until the list is destroyed at
    // the end of the method.
    std::list<QSignalBlocker> blockers;
    for (QWidget *w : controls)
        blockers.emplace_back(w);

    for (const TextSetting &t : std::as_const(FTextSettings)) {
        *t.variable = AppSettings::ReadText(t.key);
        t.edit->setText(*t.variable);
    }
    Config.FontSize = AppSettings::ReadInt(QStringLiteral("FontSize"));
    // Applied here by hand because the blocked combo box does not reach cbbFontSizeChange.
    ApplyQuestionFontSize(Config.FontSize);
    cbbFontSize->setCurrentText(QString::number(Config.FontSize));
    Config.Sound = AppSettings::ReadInt(QStringLiteral("Sound"));
    // Example: a stored Sound of 2 selects item 2, while -1 or 7 selects item 4. Config.Sound
    // keeps the raw stored value either way.
    cbbSound->setCurrentIndex(Config.Sound >= 0 && Config.Sound <= 3 ? Config.Sound : kSoundOff);
    Config.AutoNext = AppSettings::ReadBool(QStringLiteral("AutoNext"));
    chkAutoNext->setChecked(Config.AutoNext);
    Config.AutoAnswer = AppSettings::ReadBool(QStringLiteral("AutoAnswer"));
    chkAutoAnswer->setChecked(Config.AutoAnswer);
    Config.AutoAnalysis = AppSettings::ReadBool(QStringLiteral("AutoAnalysis"));
    chkAutoAnalysis->setChecked(Config.AutoAnalysis);
    Config.ReadTest = AppSettings::ReadBool(QStringLiteral("ReadTest"));
    chkReadTest->setChecked(Config.ReadTest);
    // The voice, volume and rate controls can be used only while read-aloud is on.
    cbbVoice->setEnabled(Config.ReadTest);
    trckbrVolume->setEnabled(Config.ReadTest);
    trckbrRate->setEnabled(Config.ReadTest);

    // The voice is chosen when the list arrives; until then (and without a
    // Chinese voice) the engine keeps its default one and loading goes on.
    FVoiceIndex = AppSettings::ReadInt(QStringLiteral("Voice"));
    cbbVoice->setCurrentIndex(FVoiceIndex);
    Config.Voice = QStringLiteral("name=") + cbbVoice->currentText();

    Config.Volume = AppSettings::ReadInt(QStringLiteral("Volume"));
    // Volume and rate reach the engine at load, not only on slider moves.
    Speech().SetVolume(Config.Volume);
    trckbrVolume->setValue(Config.Volume);
    Config.Rate = AppSettings::ReadInt(QStringLiteral("Rate"));
    Speech().SetRate(Config.Rate);
    trckbrRate->setValue(Config.Rate);

}

void TfrmSetting::SelectVoice()
{
    // With an empty list nothing is sent, so the engine keeps its own voice.
    if (cbbVoice->count() > 0)
        Speech().SelectVoice(Config.Voice);
}

void TfrmSetting::ApplyQuestionFontSize(int size)
{
    // frmMain may not exist yet, but the exam size is applied in any case.
    if (frmMain)
        frmMain->SetQuestionFontSize(size);
    ApplyExamQuestionFontSize(size);
}

void TfrmSetting::ShowStatus()
{
    // The time is in the locale's long format, so every change gives a visibly new title.
    setWindowTitle(QStringLiteral("系统设置    修改成功 ") + QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
}

void TfrmSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog clears the stamp left from the previous change.
    setWindowTitle(QStringLiteral("系统设置    "));
}

void TfrmSetting::keyPressEvent(QKeyEvent *event)
{
    // Escape goes to close(); every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSetting::edtTextChange(QLineEdit *edit, const QString &key, QString *variable)
{
    *variable = edit->text().trimmed();
    AppSettings::WriteText(key, *variable);
    ShowStatus();
}

void TfrmSetting::cbbFontSizeChange()
{
    const QString text = cbbFontSize->currentText().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Empty, non-numeric and zero sizes are ignored. There is no upper bound, so a typed "60" is
    // applied although the list ends at 40.
    if (!ok || size <= 0)
        return;
    Config.FontSize = size;
    ApplyQuestionFontSize(size);
    AppSettings::WriteInt(QStringLiteral("FontSize"), size);
    ShowStatus();
}

void TfrmSetting::cbbSoundChange()
{
    // The index is stored directly: 0 to 3 select a voice clip and 4 plays none.
    Config.Sound = cbbSound->currentIndex();  // "关闭" is 4: no clip
    AppSettings::WriteInt(QStringLiteral("Sound"), Config.Sound);
    ShowStatus();
}

void TfrmSetting::chkAutoClick(QCheckBox *box, const QString &key, bool *variable)
{
    *variable = box->isChecked();
    AppSettings::WriteBool(key, *variable);
    ShowStatus();
}

void TfrmSetting::chkReadTestClick()
{
    // Switched on with no engine: say so at once, as a failed reading would.
    if (chkReadTest->isChecked() && Speech().VoiceListState() == SpeechService::VoiceList::NoEngine) {
        SpeechFailed();
        return;
    }
    Config.ReadTest = chkReadTest->isChecked();
    cbbVoice->setEnabled(Config.ReadTest);
    trckbrVolume->setEnabled(Config.ReadTest);
    trckbrRate->setEnabled(Config.ReadTest);
    AppSettings::WriteBool(QStringLiteral("ReadTest"), Config.ReadTest);
    ShowStatus();
}

void TfrmSetting::SwitchReadTestOff()
{
    // setChecked does not emit clicked, so the handler is called by hand to store the change and
    // disable the voice controls.
    chkReadTest->setChecked(false);
    chkReadTestClick();
}

void TfrmSetting::SpeechFailed()
{
    // Read-aloud is switched off before the message shows; the help page opens after the message
    // is closed.
    SwitchReadTestOff();
    ShowInfo(kNoVoiceMessage);
    ShowVoiceHelp();
}

void TfrmSetting::cbbVoiceChange()
{
    // FVoiceIndex follows the user's choice, so a later list refresh keeps it.
    FVoiceIndex = cbbVoice->currentIndex();
    Config.Voice = QStringLiteral("name=") + cbbVoice->currentText();
    SelectVoice();
    // The index is stored, not the name, so VoicesListed selects by position.
    AppSettings::WriteInt(QStringLiteral("Voice"), cbbVoice->currentIndex());
    ShowStatus();
}

void TfrmSetting::trckbrVolumeChange()
{
    Config.Volume = trckbrVolume->value();
    Speech().SetVolume(Config.Volume);
    AppSettings::WriteInt(QStringLiteral("Volume"), Config.Volume);
    ShowStatus();
}

void TfrmSetting::trckbrRateChange()
{
    Config.Rate = trckbrRate->value();
    Speech().SetRate(Config.Rate);
    AppSettings::WriteInt(QStringLiteral("Rate"), Config.Rate);
    ShowStatus();
}

// The help page on installing a voice, shipped beside the program.
void ShowVoiceHelp()
{
    // The page is opened as a local file URL built from the program's folder.
    CurrentDialogs().OpenUrl(QUrl::fromLocalFile(GetAppFile(kVoiceHelpPage)).toString());
}
