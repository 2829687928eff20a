#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>
#include <optional>
#include <stdio.h>
#include <unistd.h>

namespace {

enum class ReadStatus { Ok, Missing, Failed };
enum class Encoding { Utf8, Gb18030 };

constexpr int kLockWaitMs = 10000;
const char *const kGb18030 = "GB18030";

// The settings file as lines, with what is needed to write it back as it was.
struct IniText
{
    ReadStatus status = ReadStatus::Missing;
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    bool lossless = true;  // decoded without a fault, so it can be written back
};

// UTF-8 is taken when the bytes are valid UTF-8; anything else is read as
// GB18030 (a superset of GBK and GB2312), the encoding older Windows tools
// write on Chinese systems.
IniText readIni(const QString &path)
{
    IniText result;
    QFileInfo info(path);
    if (!info.exists())
        return result;
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Failed;
        return result;
    }
    result.bom = bytes.startsWith("\xEF\xBB\xBF");
    if (result.bom)
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb(kGb18030, QStringConverter::Flag::Stateless);
        if (gb.isValid()) {
            text = gb(bytes);
            result.encoding = Encoding::Gb18030;
            result.lossless = !gb.hasError();
        } else {
            result.lossless = false;
        }
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.lines = text.split(QLatin1Char('\n'));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    result.status = ReadStatus::Ok;
    return result;
}

// The lines in the file's own encoding; empty when a character cannot be encoded.
std::optional<QByteArray> encodeIni(const IniText &ini)
{
    const QString text = ini.lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QByteArray bytes = ini.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    if (ini.encoding == Encoding::Utf8)
        return bytes + text.toUtf8();
    QStringEncoder gb(kGb18030, QStringConverter::Flag::Stateless);
    bytes += QByteArray(gb(text));
    if (!gb.isValid() || gb.hasError())
        return std::nullopt;
    return bytes;
}

// A temporary of this writer ("Config.ini.tmp-Ab12cD"), or one that an
// earlier version left through its save-file ("Config.ini.Ab12cD"). The
// older names are random mixes of letters and digits; a suffix of one kind
// only (a user's "Config.ini.backup") is never taken for one.
bool isStaleTemporary(const QString &name, const QString &base)
{
    if (!name.startsWith(base + QLatin1Char('.')))
        return false;
    const QString suffix = name.mid(base.size() + 1);
    static const QRegularExpression ours(QStringLiteral("^tmp-[A-Za-z0-9]{6}$"));
    static const QRegularExpression older(QStringLiteral("^[A-Za-z0-9]{6}$"));
    if (ours.match(suffix).hasMatch())
        return true;
    if (!older.match(suffix).hasMatch())
        return false;
    const bool lower = suffix.contains(QRegularExpression(QStringLiteral("[a-z]")));
    const bool upper = suffix.contains(QRegularExpression(QStringLiteral("[A-Z]")));
    const bool digit = suffix.contains(QRegularExpression(QStringLiteral("[0-9]")));
    return int(lower) + int(upper) + int(digit) >= 2;
}

// Called under the lock: no other writer is half-way, so any temporary
// beside the file was left by a writer that was killed.
void removeStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QDir dir = info.dir();
    for (const QString &name : dir.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        if (isStaleTemporary(name, info.fileName()))
            QFile::remove(dir.filePath(name));
}

// QLockFile's own wait sleeps a tenth of a second and longer between tries;
// a settings write holds the lock for a few milliseconds.
bool takeLock(QLockFile &lock)
{
    const QDeadlineTimer deadline(kLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// Writes a temporary beside the file, syncs it and renames it over the file,
// so that a reader sees either the old or the new content, never a part.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile temp(path + QStringLiteral(".tmp-XXXXXX"));
    if (!temp.open())
        return false;
    const QFileInfo old(path);
    temp.setPermissions(old.exists() ? old.permissions()
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        return false;
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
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

// The text after "=". Blanks at the end of the line go; blanks at its start
// belong to the value (" TARV" is not "TARV").
QString lineValue(const QString &line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    return value;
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
    const IniText l = readIni(IniPath(file));
    *status = l.status;
    if (l.status != ReadStatus::Ok)
        return std::nullopt;
    const Found f = locate(l.lines, section, key);
    if (f.keyLine < 0)
        return std::nullopt;
    return lineValue(l.lines[f.keyLine]);
}

std::optional<int> parseInteger(const QString &raw)
{
    const QString text = raw.trimmed();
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
    QFileInfo info(IniPath(file));
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const QString path = info.absoluteFilePath();
    if (!info.dir().exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    // Read, change and write under a lock beside the file, so that two
    // writers (two instances of the program) never lose each other's keys.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!takeLock(lock))
        return false;
    removeStaleTemporaries(path);
    IniText ini = readIni(path);
    // A file that could not be read, or not decoded cleanly, is left alone:
    // writing it back would destroy what could not be read.
    if (ini.status == ReadStatus::Failed || !ini.lossless)
        return false;
    // One value is one line.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + flat;

    QStringList &lines = ini.lines;
    const Found f = locate(lines, section, key);
    if (f.keyLine >= 0) {
        lines[f.keyLine] = entry;
    } else if (f.sectionLine >= 0) {
        int at = f.sectionEnd;
        while (at - 1 > f.sectionLine && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }
    const std::optional<QByteArray> bytes = encodeIni(ini);
    return bytes && replaceFile(path, *bytes);
}

bool WriteIniInteger(const QString &section, const QString &key, int value, const QString &file)
{
    return WriteIniString(section, key, QString::number(value), file);
}

bool WriteIniBool(const QString &section, const QString &key, bool value, const QString &file)
{
    return WriteIniString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}
