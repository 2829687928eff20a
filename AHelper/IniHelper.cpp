#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace {

enum class ReadStatus { Ok, Missing, Failed };

struct Lines
{
    ReadStatus status = ReadStatus::Missing;
    QStringList lines;
};

Lines readLines(const QString &path)
{
    Lines result;
    QFileInfo info(path);
    if (!info.exists())
        return result;
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    result.status = ReadStatus::Ok;
    return result;
}

bool isSectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> lineKey(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

QString lineValue(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

struct Found
{
    int sectionLine = -1;   // header line of the section
    int sectionEnd = -1;    // first line after the section
    int keyLine = -1;
};

Found locate(const QStringList &lines, const QString &section, const QString &key)
{
    Found f;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionHeader(lines[i], &name)) {
            if (inSection) {
                f.sectionEnd = i;
                return f;
            }
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && f.sectionLine < 0)
                f.sectionLine = i;
            continue;
        }
        if (inSection && f.keyLine < 0) {
            const auto k = lineKey(lines[i]);
            if (k && k->compare(key, Qt::CaseInsensitive) == 0)
                f.keyLine = i;
        }
    }
    if (inSection)
        f.sectionEnd = int(lines.size());
    return f;
}

// The stored text of the key, or nothing; Failed when the file can't be read.
std::optional<QString> readRaw(const QString &section, const QString &key, const QString &file, ReadStatus *status)
{
    const Lines l = readLines(IniPath(file));
    *status = l.status;
    if (l.status != ReadStatus::Ok)
        return std::nullopt;
    const Found f = locate(l.lines, section, key);
    if (f.keyLine < 0)
        return std::nullopt;
    return lineValue(l.lines[f.keyLine]);
}

std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

QString IniPath(const QString &file)
{
    if (file == kConfigFile)
        return GetAppFile(kConfigFile);
    return file;
}

QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue, const QString &file)
{
    ReadStatus status;
    const auto raw = readRaw(section, key, file, &status);
    if (status == ReadStatus::Failed)
        return QString();
    return raw ? *raw : defaultValue;
}

int ReadIniInteger(const QString &section, const QString &key, int defaultValue, const QString &file)
{
    ReadStatus status;
    const auto raw = readRaw(section, key, file, &status);
    if (status == ReadStatus::Failed)
        return -1;
    if (!raw)
        return defaultValue;
    return parseInteger(*raw).value_or(defaultValue);
}

bool ReadIniBool(const QString &section, const QString &key, bool defaultValue, const QString &file)
{
    ReadStatus status;
    const auto raw = readRaw(section, key, file, &status);
    if (status == ReadStatus::Failed)
        return false;
    if (!raw)
        return defaultValue;
    const auto number = parseInteger(*raw);
    return number ? *number != 0 : defaultValue;
}

bool WriteIniString(const QString &section, const QString &key, const QString &value, const QString &file)
{
    const QString path = IniPath(file);
    Lines l = readLines(path);
    if (l.status == ReadStatus::Failed)
        return false;
    // One value is one line.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + flat;

    const Found f = locate(l.lines, section, key);
    if (f.keyLine >= 0) {
        l.lines[f.keyLine] = entry;
    } else if (f.sectionLine >= 0) {
        int at = f.sectionEnd;
        while (at - 1 > f.sectionLine && l.lines[at - 1].trimmed().isEmpty())
            --at;
        l.lines.insert(at, entry);
    } else {
        if (!l.lines.isEmpty() && !l.lines.last().trimmed().isEmpty())
            l.lines << QString();
        l.lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }

    QFileInfo info(path);
    if (!info.dir().exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((l.lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

bool WriteIniInteger(const QString &section, const QString &key, int value, const QString &file)
{
    return WriteIniString(section, key, QString::number(value), file);
}

bool WriteIniBool(const QString &section, const QString &key, bool value, const QString &file)
{
    return WriteIniString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}
