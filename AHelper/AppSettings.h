#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

// Every key of the settings file (section "Main" of Data/Config.ini) with its
// default, and the one way the program reads and writes them.
namespace AppSettings {

inline const QString kSection = QStringLiteral("Main");

struct Definition
{
    QString key;
    QVariant defaultValue;  // QString, int or bool
};

const QVector<Definition> &Definitions();
QVariant DefaultOf(const QString &key);  // invalid for unknown keys

QString ReadText(const QString &key);
int ReadInt(const QString &key);
bool ReadBool(const QString &key);
bool WriteText(const QString &key, const QString &value);
bool WriteInt(const QString &key, int value);
bool WriteBool(const QString &key, bool value);

// "LastTestID" followed by the vehicle number.
QString LastTestIdKey(int car);

}  // namespace AppSettings

// One process-wide variable per setting of the settings dialog, named by its
// key. Written by the dialog's loader and change handlers; read everywhere
// else at the moment of use.
struct SettingsMirror
{
    QString SoftName, ExamRoom, ExamNO;
    int FontSize = 0;
    int Sound = 0;
    bool AutoNext = false, AutoAnswer = false, AutoAnalysis = false, ReadTest = false;
    QString Voice;  // "name=" followed by the chosen voice's caption
    int Volume = 0, Rate = 0;
    QString HotkeyPreTest, HotkeyNextTest, HotkeyRight, HotkeyWrong, HotkeySelectOK;
    QString HotkeyA, HotkeyB, HotkeyC, HotkeyD;
};
extern SettingsMirror Config;
