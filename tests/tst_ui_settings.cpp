#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/IniHelper.h"
#include "practice/SoundPlayer.h"
#include "settings/ufrmSetting.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

namespace {
template <typename T>
T *control(const char *name)
{
    return FindControl<T>(frmSetting, QLatin1String(name));
}
QString stored(const TestEnv &env, const char *key)
{
    return ReadIniString(QStringLiteral("Main"), QLatin1String(key), QStringLiteral("<none>"), env.configFile());
}
}  // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { DestroyForms(); }

    void defaultsWithoutSettingsFileAndLoadingWritesNothing()
    {
        TestEnv env;
        QFile::remove(env.configFile());
        CreateForms();
        QCOMPARE(Config.FontSize, 18);
        QCOMPARE(Config.ExamRoom, QStringLiteral("澄川考场"));
        QCOMPARE(Config.ExamNO, QStringLiteral("第 01 考台"));
        QVERIFY(Config.AutoNext && Config.AutoAnswer && Config.AutoAnalysis && Config.ReadTest);
        QCOMPARE(Config.Volume, 100);
        QCOMPARE(Config.HotkeyPreTest, QStringLiteral("←"));
        QTRY_COMPARE(Config.Voice, QStringLiteral("name=Chinese (Mandarin)"));
        QCOMPARE(env.speech.selected, QStringLiteral("Chinese (Mandarin)"));
        QCOMPARE(env.speech.volume, 100);
        QCOMPARE(control<QComboBox>("cbbFontSize")->currentText(), QStringLiteral("18"));
        QCOMPARE(control<QComboBox>("cbbFontSize")->itemText(0), QStringLiteral("16"));
        QVERIFY(!control<QGroupBox>("grpHotkey")->isEnabled());
        QVERIFY(!QFile::exists(env.configFile()));
    }

    void editsAreWrittenAtOnceTrimmed()
    {
        TestEnv env;
        CreateForms();
        frmSetting->show();
        QCOMPARE(frmSetting->windowTitle(), QStringLiteral("系统设置    "));
        control<QLineEdit>("edtExamRoom")->setText(QStringLiteral("第二考场  "));
        QCOMPARE(Config.ExamRoom, QStringLiteral("第二考场"));
        QCOMPARE(stored(env, "ExamRoom"), QStringLiteral("第二考场"));
        QVERIFY(frmSetting->windowTitle().startsWith(QStringLiteral("系统设置    修改成功 ")));

        control<QComboBox>("cbbSound")->setCurrentIndex(2);
        QCOMPARE(stored(env, "Sound"), QStringLiteral("2"));
        QCOMPARE(Config.Sound, 2);

        control<QCheckBox>("chkAutoNext")->click();
        QVERIFY(!Config.AutoNext);
        QCOMPARE(stored(env, "AutoNext"), QStringLiteral("0"));

        control<QSlider>("trckbrRate")->setValue(-4);
        QCOMPARE(env.speech.rate, -4);
        QCOMPARE(stored(env, "Rate"), QStringLiteral("-4"));

        QTRY_COMPARE(control<QComboBox>("cbbVoice")->count(), 2);
        control<QComboBox>("cbbVoice")->setCurrentIndex(1);
        QCOMPARE(env.speech.selected, QStringLiteral("Chinese (Cantonese)"));
        QCOMPARE(stored(env, "Voice"), QStringLiteral("1"));
    }

    void fontSizeTakesDigitsOnlyAndAppliesAtOnce()
    {
        TestEnv env;
        CreateForms();
        QComboBox *box = control<QComboBox>("cbbFontSize");
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("2x4"));
        QCOMPARE(box->currentText(), QStringLiteral("24"));
        QCOMPARE(stored(env, "FontSize"), QStringLiteral("24"));
        QCOMPARE(frmMain->findChild<QLabel *>(QStringLiteral("lblQuestion"))->font().pointSize(), 24);
        box->lineEdit()->clear();  // an empty box writes nothing
        QCOMPARE(stored(env, "FontSize"), QStringLiteral("24"));
        QCOMPARE(Config.FontSize, 24);
    }

    void readAloudSwitchEnablesVoiceControlsAndSurvivesRestart()
    {
        TestEnv env;
        CreateForms();
        QCheckBox *read = control<QCheckBox>("chkReadTest");
        read->click();
        QVERIFY(!Config.ReadTest);
        QVERIFY(!control<QComboBox>("cbbVoice")->isEnabled());
        QVERIFY(!control<QSlider>("trckbrVolume")->isEnabled());
        DestroyForms();
        CreateForms();
        QVERIFY(!control<QCheckBox>("chkReadTest")->isChecked());
        control<QCheckBox>("chkReadTest")->click();
        QVERIFY(control<QSlider>("trckbrRate")->isEnabled());
        QCOMPARE(stored(env, "ReadTest"), QStringLiteral("1"));
    }

    void noSpeechEngineSwitchesReadAloudOffOverTheMainWindow()
    {
        TestEnv env;
        env.speech.available = false;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("Volume"), 40));
        CreateForms();
        QCOMPARE(Config.Volume, 40);  // loading went on past the voice
        QCOMPARE(Config.HotkeyD, QStringLiteral("D"));
        // The answer is in, but the main window is not yet shown: no box on an empty screen.
        QTRY_COMPARE(env.speech.VoiceListState(), SpeechService::VoiceList::NoEngine);
        QTest::qWait(20);
        QVERIFY(env.dialogs.infos.isEmpty());
        QVERIFY(Config.ReadTest);
        frmMain->show();
        QTRY_COMPARE(env.dialogs.infos.size(), 1);
        QVERIFY(frmMain->isVisible());
        QVERIFY(env.dialogs.infos.first().startsWith(QStringLiteral("1.您还没有安装语音库")));
        QCOMPARE(env.dialogs.urls.size(), 1);
        QVERIFY(env.dialogs.urls.first().endsWith(QStringLiteral("Data/VoiceHelp.html")));
        QVERIFY(!Config.ReadTest);
        QCOMPARE(stored(env, "ReadTest"), QStringLiteral("0"));
        // Next start: read-aloud is off already, so nobody is told again ...
        DestroyForms();
        env.dialogs.clear();
        CreateForms();
        frmMain->show();
        QTest::qWait(50);
        QVERIFY(env.dialogs.infos.isEmpty());
        // ... until it is switched on again with still no engine.
        QCheckBox *read = control<QCheckBox>("chkReadTest");
        read->click();
        QCOMPARE(env.dialogs.infos.size(), 1);
        QVERIFY(env.dialogs.infos.first().startsWith(QStringLiteral("1.您还没有安装语音库")));
        QVERIFY(!read->isChecked());
        QVERIFY(!Config.ReadTest);
        QCOMPARE(stored(env, "ReadTest"), QStringLiteral("0"));
    }

    void windowsAreUsableBeforeTheVoiceListAndTheStoredVoiceIsSelectedWhenItArrives()
    {
        TestEnv env;
        env.speech.holdVoices = true;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("Voice"), 1));
        CreateForms();
        frmMain->show();
        QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
        QCOMPARE(control<QComboBox>("cbbVoice")->count(), 0);
        QVERIFY(env.speech.selected.isEmpty());
        env.speech.DeliverHeldVoices();
        QCOMPARE(control<QComboBox>("cbbVoice")->currentIndex(), 1);
        QCOMPARE(Config.Voice, QStringLiteral("name=Chinese (Cantonese)"));
        QCOMPARE(env.speech.selected, QStringLiteral("Chinese (Cantonese)"));
        QCOMPARE(stored(env, "Voice"), QStringLiteral("1"));
        // The engine is asked once; a window made later gets the same list.
        DestroyForms();
        CreateForms();
        QTRY_COMPARE(control<QComboBox>("cbbVoice")->count(), 2);
        QCOMPARE(control<QComboBox>("cbbVoice")->currentIndex(), 1);
        QCOMPARE(env.speech.voiceRequests, 1);
    }

    void answerSoundCanBeSwitchedOff()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteInt(QStringLiteral("Sound"), 9));
        CreateForms();
        QComboBox *sound = control<QComboBox>("cbbSound");
        QCOMPARE(sound->count(), 5);
        QCOMPARE(sound->currentText(), QStringLiteral("关闭"));  // any value outside 0 to 3 plays nothing
        QCOMPARE(stored(env, "Sound"), QStringLiteral("9"));
        sound->setCurrentIndex(1);
        QCOMPARE(Config.Sound, 1);
        QVERIFY(!SoundPlayer::ClipFor(Config.Sound, true).isEmpty());
        sound->setCurrentIndex(4);
        QCOMPARE(stored(env, "Sound"), QStringLiteral("4"));
        QVERIFY(SoundPlayer::ClipFor(Config.Sound, true).isEmpty());
        QVERIFY(SoundPlayer::ClipFor(Config.Sound, false).isEmpty());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_ui_settings.moc"
