/*
 * Holds the one table of settings keys and their defaults, and reads and writes them in section
 * kSection of kConfigFile through the INI helpers. Each read first looks up the key's default in
 * the table. A key missing from the file, or an integer or flag that does not parse, therefore
 * gives the table's value. A file that exists but cannot be read gives the helpers' fixed
 * fall-back instead. Writes pass straight through and report whether the file was replaced.
 */
#include "AHelper/AppSettings.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

// The process-wide mirror declared in the header. Its fields start empty, 0 or false, not at the
// table's defaults, until the settings dialog's loader fills them.
SettingsMirror Config;

namespace AppSettings {

const QVector<Definition> &Definitions()
{
    // A function-local static, built once on first call, so the returned reference and the order
    // of entries stay fixed for the whole process.
    static const QVector<Definition> defs = {
        {QStringLiteral("SoftName"), QStringLiteral("澄川驾考")},
        {QStringLiteral("ExamRoom"), QStringLiteral("澄川考场")},
        {QStringLiteral("ExamNO"), QStringLiteral("第 01 考台")},
        {QStringLiteral("FontSize"), 18},
        {QStringLiteral("Sound"), 0},
        {QStringLiteral("AutoNext"), true},
        {QStringLiteral("AutoAnswer"), true},
        {QStringLiteral("AutoAnalysis"), true},
        {QStringLiteral("ReadTest"), true},
        {QStringLiteral("Voice"), 0},
        {QStringLiteral("Volume"), 100},
        {QStringLiteral("Rate"), 0},
        {QStringLiteral("HotkeyPreTest"), QStringLiteral("←")},
        {QStringLiteral("HotkeyNextTest"), QStringLiteral("→")},
        {QStringLiteral("HotkeyRight"), QStringLiteral("A")},
        {QStringLiteral("HotkeyWrong"), QStringLiteral("B")},
        {QStringLiteral("HotkeySelectOK"), QStringLiteral("O")},
        {QStringLiteral("HotkeyA"), QStringLiteral("A")},
        {QStringLiteral("HotkeyB"), QStringLiteral("B")},
        {QStringLiteral("HotkeyC"), QStringLiteral("C")},
        {QStringLiteral("HotkeyD"), QStringLiteral("D")},
        {QStringLiteral("Skin"), QStringLiteral("Notes Sport (internal)")},
        {QStringLiteral("CurrentCar"), 1},
        {QStringLiteral("LastTestID1"), 0},
        {QStringLiteral("LastTestID2"), 0},
        {QStringLiteral("LastTestID3"), 0},
        {QStringLiteral("LastTestID4"), 0},
        {QStringLiteral("LastTestID5"), 0},
        {QStringLiteral("LastTestID6"), 0},
        {QStringLiteral("LastTestID7"), 0},
        {QStringLiteral("Fuck"), QString()},
        // Key of the supplied database; written by the set-up, never shown.
        {QStringLiteral("DbKey"), QString()},
    };
    return defs;
}

QVariant DefaultOf(const QString &key)
{
    // Exact, case-sensitive search, though the file lookup ignores case. DefaultOf("fontsize") is
    // invalid, so reading that key falls back to 0, not 18.
    for (const Definition &d : Definitions())
        if (d.key == key)
            return d.defaultValue;
    // The conversions of an invalid QVariant give the readers their defaults for unknown keys:
    // empty text, 0 or false.
    return {};
}

QString ReadText(const QString &key)
{
    return ReadIniString(kSection, key, DefaultOf(key).toString(), kConfigFile);
}

int ReadInt(const QString &key)
{
    // FontSize missing from the file gives 18. A stored "0x1A" gives 26. "abc" falls back to 18.
    // An unreadable file gives -1.
    return ReadIniInteger(kSection, key, DefaultOf(key).toInt(), kConfigFile);
}

bool ReadBool(const QString &key)
{
    // Flags are stored as numbers: 0 is false and any other number is true. Text that is not a
    // number gives the table's default.
    return ReadIniBool(kSection, key, DefaultOf(key).toBool(), kConfigFile);
}

bool WriteText(const QString &key, const QString &value)
{
    return WriteIniString(kSection, key, value, kConfigFile);
}

bool WriteInt(const QString &key, int value)
{
    return WriteIniInteger(kSection, key, value, kConfigFile);
}

bool WriteBool(const QString &key, bool value)
{
    return WriteIniBool(kSection, key, value, kConfigFile);
}

QString LastTestIdKey(int car)
{
    // Car 3 gives "LastTestID3", matching the table's entries for 1..7. Any other number makes a
    // key with no default, which reads as 0.
    return QStringLiteral("LastTestID") + QString::number(car);
}

}  // namespace AppSettings
