/*
 * Runs the start-up checks in a fixed order and turns each fault into a message for the user that
 * ends with advice. CheckStartupFiles checks the Data folder, loads and vets the library, sets the
 * key, inspects the bank's first bytes and size, redirects to a temporary copy when the folder or
 * bank cannot be written, prepares the bank and starts opening it ahead. CheckStartupBank then
 * opens the bank with the key and reads its header and two tables. The key has to be set, and the
 * redirection made, before OpenAhead starts.
 */
#include "AHelper/StartupCheck.h"
#include "AHelper/AppSettings.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "bank/BankMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace {

using Outcome = StartupResult::Outcome;

// kRebuild is the advice for a bad bank, and kReinstall the advice for missing or damaged program
// files.
const QString kRebuild = QStringLiteral("请用备份恢复它，或删除它（连同同名的 -wal、-shm 文件）后运行 tools/setup.sh 重新生成题库"
                                        "（重新生成的题库没有原来的练习进度和考试成绩）。");
const QString kReinstall = QStringLiteral("请重新安装本程序，或在源码目录运行 tools/setup.sh 恢复它。");

// SQLCipher's page size: an enciphered file whose size is no multiple of it is cut short.
constexpr qint64 kCipherPageSize = 1024;

StartupResult failed(const QString &message)
{
    return {Outcome::Failed, message, {}};
}

// Any detail is added after the advice, in parentheses.
StartupResult damaged(const QString &bank, const QString &detail = QString())
{
    QString message = QStringLiteral("题库文件 %1 不完整（被截断了）或已损坏。\r\r%2").arg(bank, kRebuild);
    if (!detail.isEmpty())
        message += QStringLiteral("\r\r（%1）").arg(detail);
    return failed(message);
}

// The folder (a new file in it) and the bank with its journals can be written.
bool writable(const QString &folder, const QString &bank)
{
    // A new file in the folder shows that the folder takes new files; the probe is removed when it
    // goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.write-check-XXXXXX"));
    if (!probe.open())
        return false;
    for (const QString &path : {bank, bank + QStringLiteral("-wal"), bank + QStringLiteral("-shm")}) {
        QFile f(path);
        // A journal that does not exist yet is not counted against the folder.
        if (f.exists() && !f.open(QIODevice::ReadWrite))
            return false;
    }
    return true;
}

// A private copy of the bank (and its journal, which holds committed data)
// that the program may write; it goes when the program ends.
QString privateCopy(const QString &bank)
{
    // Static so that the folder and the copy last until the program ends. Each call replaces it,
    // which removes the folder of the previous call.
    static std::unique_ptr<QTemporaryDir> dir;
    dir = std::make_unique<QTemporaryDir>();
    const QString copy = dir->filePath(QStringLiteral("Data.dll"));
    // An empty result tells the caller that no copy could be made.
    if (!dir->isValid() || !QFile::copy(bank, copy))
        return QString();
    if (QFile::exists(bank + QStringLiteral("-wal")) && !QFile::copy(bank + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return QString();
    // Gives the owner read and write rights on the copy and its journal.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(copy + QStringLiteral("-wal"), QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

StartupResult loadLibrary()
{
    const QString path = GetAppFile(kSqliteLibraryFile);
    if (!QFileInfo::exists(path))
        return failed(QStringLiteral("找不到数据库组件 %1，程序无法打开题库。\r\r%2").arg(path, kReinstall));
    // Checked before Load so that a truncated or wrong file gets its own message.
    if (!SqliteLibrary::CheckLibraryFile(path).isEmpty())
        return failed(QStringLiteral("数据库组件 %1 已损坏：它不是完整的程序库（文件可能被截断或被别的文件替换了）。\r\r%2")
                          .arg(path, kReinstall));
    try {
        SqliteLibrary::Load(path);
    } catch (const SqliteLoadError &e) {
        return failed(QStringLiteral("数据库组件 %1 无法使用：它不是本程序需要的 SQLite 库。\r\r%2\r\r（%3）")
                          .arg(path, kReinstall, QString::fromUtf8(e.what())));
    }
    // A library without sqlite3_key cannot open the enciphered bank.
    if (!SqliteLibrary::Get().key)
        return failed(QStringLiteral("数据库组件 %1 是不带加密功能的 SQLite 库，打不开加密的题库 Data.dll。\r\r"
                                     "请换回本程序自带的 ovant.dll：重新安装本程序，或在源码目录运行 tools/setup.sh。")
                          .arg(path));
    return {Outcome::Ready, QString(), {}};
}

// What the first bytes of the bank say, before it is opened.
StartupResult checkBankFile(const QString &bank)
{
    const QFileInfo info(bank);
    if (!info.exists())
        return failed(QStringLiteral("找不到题库文件 %1。\r\r%2").arg(bank, kReinstall));
    if (!info.isFile())
        return failed(QStringLiteral("题库文件 %1 不是一个普通文件。\r\r%2").arg(bank, kReinstall));
    QFile f(bank);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法读取题库文件 %1（%2）。\r\r请检查这个文件的读取权限。").arg(bank, f.errorString()));
    // A file of 0 bytes is reported before its header is read.
    if (info.size() == 0)
        return failed(QStringLiteral("题库文件 %1 是空的（0 字节），里面没有题目。\r\r%2").arg(bank, kRebuild));
    // A plain SQLite file starts with this 16-byte header, zero byte included, so a match means
    // the bank is not enciphered.
    if (f.read(16) == QByteArray("SQLite format 3\0", 16))
        return failed(QStringLiteral("题库文件 %1 没有加密，不是本程序的题库。\r\r%2").arg(bank, kRebuild));
    // For example, a 5000-byte file leaves 904 over 1024 and is reported as damaged, while 5120
    // bytes pass.
    if (info.size() % kCipherPageSize != 0)
        return damaged(bank);
    return {Outcome::Ready, QString(), {}};
}

qint64 pragma(const char *name)
{
    return GetTable(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)), kDataFile).FieldAsString(QLatin1String(name)).toLongLong();
}

// Opens the bank with the key and reads what every window needs.
StartupResult checkBankContent(const QString &bank, const QString &config)
{
    try {
        // The first query forces the keyed open. The error text tells a malformed file apart from
        // a key that does not fit.
        GetTable(QStringLiteral("select count(*) from sqlite_master"), kDataFile);
    } catch (const SqlError &e) {
        if (e.text().contains(QLatin1String("malformed")))
            return damaged(bank, e.text());
        if (e.text().contains(QLatin1String("not a database")))
            return failed(QStringLiteral("设置文件 %1 中的数据库密钥 DbKey 打不开题库文件 %2：要么密钥不对，要么题库文件已损坏、"
                                         "不是本程序的题库。\r\r请检查 DbKey 是否与题库相符；题库文件损坏时，%3")
                              .arg(config, bank, kRebuild));
        return failed(QStringLiteral("无法打开题库文件 %1。\r\r%2\r\r（%3）").arg(bank, kRebuild, e.text()));
    }
    try {
        // A file cut at a page boundary still opens: its header knows its size.
        const bool journal = QFileInfo::exists(bank + QStringLiteral("-wal"));
        const qint64 expected = pragma("page_count") * pragma("page_size");
        // A journal may hold committed pages, so the size test is skipped when one exists. For
        // example, 40 pages of 4096 bytes expect 163840 bytes, so a file of 122880 bytes is
        // reported as cut short.
        if (!journal && expected > QFileInfo(bank).size())
            return damaged(bank);
        for (const char *table : {"vb_StatCar", "tb_user"}) {
            // The table name is bound as a parameter and counted in sqlite_master.
            const ResultTable t = GetTable(QStringLiteral("select count(*) as n from sqlite_master where name = ?"), kDataFile,
                                           {QLatin1String(table)});
            if (t.FieldAsInteger(QStringLiteral("n")) == 0)
                return failed(QStringLiteral("题库文件 %1 里没有 %2，不是本程序的题库。\r\r%3").arg(bank, QLatin1String(table), kRebuild));
            // Counting makes SQLite read the table, so damage inside it throws and is reported as
            // a damaged bank.
            GetTable(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), kDataFile);
        }
    } catch (const SqlError &e) {
        return damaged(bank, e.text());
    }
    return {Outcome::Ready, QString(), {}};
}

}  // namespace

StartupResult CheckStartupFiles()
{
    const QString folder = GetAppFile(QStringLiteral("Data"));
    if (!QFileInfo(folder).isDir())
        return failed(QStringLiteral("找不到数据文件夹 %1。\r\r%2").arg(folder, kReinstall));
    StartupResult result = loadLibrary();
    if (result.outcome != Outcome::Ready)
        return result;
    const QString key = AppSettings::ReadText(QStringLiteral("DbKey"));
    if (key.isEmpty())
        return failed(QStringLiteral("设置文件 %1 里缺少数据库密钥：请在它的 [Main] 段写上 DbKey=题库的密钥"
                                     "（在源码目录运行 tools/setup.sh 会自动写上）。")
                          .arg(GetAppFile(kConfigFile)));
    // Set before any connection to the bank is opened, since each new connection takes the key
    // that is current.
    Database::SetKey(key.toUtf8());

    const QString bank = GetAppFile(kDataFile);
    result = checkBankFile(bank);
    if (result.outcome != Outcome::Ready)
        return result;
    // Ends any earlier redirection, so the bank is the real file again unless a copy is set below.
    Database::Redirect(bank, QString());
    if (!writable(folder, bank)) {
        const QString copy = privateCopy(bank);
        if (copy.isEmpty())
            return failed(QStringLiteral("数据文件夹 %1 是只读的，程序也无法在临时文件夹里为题库做一份副本。\r\r"
                                         "请给这个文件夹写权限后重新启动程序。")
                              .arg(folder));
        Database::Redirect(bank, copy);
        result = {Outcome::ReadOnly,
                  QStringLiteral("数据文件夹 %1 是只读的：可以照常练习和考试，但练习进度、考试成绩和设置都不会保存。\r\r"
                                 "要保存它们，请给这个文件夹写权限后重新启动程序。")
                      .arg(folder),
                  {}};
    }
    // A bank update dropped beside the bank is taken in before anything
    // opens it (not on a private copy); the file gets the learner tables.
    result.note = PrepareDataFile(bank, result.outcome == Outcome::Ready ? GetAppFile(kUpdateFile) : QString(), key.toUtf8());
    // The bank is opened and keyed in the background; the first query in CheckStartupBank waits
    // for that open and keeps the connection.
    Database::OpenAhead(bank);
    return result;
}

StartupResult CheckStartupBank(const StartupResult &files)
{
    const StartupResult content = checkBankContent(GetAppFile(kDataFile), GetAppFile(kConfigFile));
    // A fault in the bank replaces the first step's result; otherwise the first result is kept,
    // including a ReadOnly message and the note.
    return content.outcome == Outcome::Ready ? files : content;
}

QString StartupFailedMessage(const QString &error)
{
    // Reuses the wording for a damaged bank and adds the unforeseen error as the detail.
    return damaged(GetAppFile(kDataFile), error).message;
}

StartupResult CheckStartup()
{
    const StartupResult files = CheckStartupFiles();
    // A Failed first step stops before the bank is read, while a ReadOnly one goes on.
    return files.outcome == Outcome::Failed ? files : CheckStartupBank(files);
}
