#include "tests/support/TestEnv.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "users/PasswordHash.h"
#include "tools/bankbuild/BankSource.h"
#include "tools/bankbuild/BankWriter.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <stdexcept>

QString SqlcipherLibrary()
{
    return QStringLiteral(TEST_SQLCIPHER_LIB);
}

QString PlainSqliteLibrary()
{
    return QStringLiteral(TEST_PLAIN_SQLITE_LIB);
}

QByteArray TestKey()
{
    static const QByteArray key = [] {
        QFile f(QStringLiteral(TEST_DB_KEY_FILE));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the database key file " TEST_DB_KEY_FILE);
        return f.readAll().trimmed();
    }();
    return key;
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(bytes);
}

const char *kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 36" width="64" height="36">
<rect x="0" y="0" width="64" height="36" fill="#ffffff"/><circle cx="32" cy="18" r="14" fill="#%1"/></svg>)";

QString chapterSource(const ChapterTable &t, int chapterId, int count)
{
    QString s;
    QTextStream out(&s);
    out << "table: " << t.table << "\nchapter: " << chapterId << "\ntitle: " << t.table << " 章节\n\n";
    for (int i = 1; i <= count; ++i) {
        const int cycle = t.km4 ? 3 : 2;
        const int kind = (i - 1) % cycle;  // 0 E, 1 C, 2 D
        const bool picture = t.table == QLatin1String("tb_km1_chapter2") && i % 2 == 0;
        const bool animation = t.table == QLatin1String("tb_km1_chapter2") && i == 3;
        out << "uid: " << UidPrefix(t.table) << "-" << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) << "\n";
        out << "q: " << t.table << " 第" << i << "题\n";
        QString special;
        if (kind == 0) {
            out << "answer: " << (i % 4 == 1 ? "对" : "错") << "\n";
            special = QStringLiteral("E");
        } else {
            out << "a: 选项甲" << i << "\nb: 选项乙" << i << "\nc: 选项丙" << i << "\nd: 选项丁" << i << "\n";
            out << "answer: " << (kind == 1 ? "B" : "AC") << "\n";
            special = kind == 1 ? QStringLiteral("C") : QStringLiteral("D");
        }
        QString pic;
        if (animation) {
            pic = QStringLiteral("fx_anim.gif");
            special += QStringLiteral("BQ");
        } else if (picture) {
            pic = QStringLiteral("fx_pic%1.jpg").arg(i % 3);
            special += QStringLiteral("BO");
        } else {
            special += QStringLiteral("A");
        }
        if (i % 5 == 0)
            special += QStringLiteral("M");
        out << "special: " << special << "\npic: " << pic << "\nanalysis: 《道路交通安全法》第" << i << "条。\n\n";
    }
    return s;
}

int chapterIdOf(const ChapterTable &t)
{
    if (t.table.endsWith(QLatin1String("_keche")))
        return 5;
    if (t.table.endsWith(QLatin1String("_huoche")))
        return 6;
    if (t.table.endsWith(QLatin1String("_motuo")))
        return 1;
    return t.table.right(1).toInt();
}

// The fixture bank of these counts, built once per process and copied per test.
QString cachedBank(const BankFixture &fixture)
{
    SetPasswordHashCost(PasswordHashCost::Minimum);
    static QMap<QString, QString> built;
    static QTemporaryDir cache;
    const QString id = QStringLiteral("%1-%2").arg(fixture.perChapter).arg(fixture.km1Group1Extra);
    if (built.contains(id))
        return built.value(id);
    const QString source = cache.filePath(id + QStringLiteral("-src"));
    WriteFixtureSources(source, fixture);
    SourceErrors errors;
    const QVector<SourceChapter> chapters = ParseBank(source, errors);
    if (!errors.isEmpty())
        throw std::runtime_error(errors.messages.join(QLatin1Char('\n')).toStdString());
    if (!SqliteLibrary::IsLoaded())
        SqliteLibrary::Load(SqlcipherLibrary());
    Database::SetKey(TestKey());
    const QString out = cache.filePath(id + QStringLiteral(".db"));
    WriteBank({source, out, QStringLiteral("admin-secret")}, chapters);
    Database::CloseAll();
    built.insert(id, out);
    return out;
}

}  // namespace

void WriteFixtureSources(const QString &dir, const BankFixture &fixture)
{
    for (const ChapterTable &t : ChapterTables()) {
        int count = fixture.perChapter;
        if (t.table == QLatin1String("tb_km1_chapter1"))
            count += fixture.km1Group1Extra;
        writeFile(dir + QStringLiteral("/bank/") + t.table + QStringLiteral(".txt"),
                  chapterSource(t, chapterIdOf(t), count).toUtf8());
    }
    const char *colours[] = {"cc0000", "00aa00", "0000cc"};
    for (int i = 0; i < 3; ++i)
        writeFile(dir + QStringLiteral("/pictures/fx_pic%1.svg").arg(i), QString::fromLatin1(kSvg).arg(QLatin1String(colours[i])).toUtf8());
    writeFile(dir + QStringLiteral("/pictures/fx_anim.gif.d/01.svg"), QString::fromLatin1(kSvg).arg(QLatin1String("ffcc00")).toUtf8());
    writeFile(dir + QStringLiteral("/pictures/fx_anim.gif.d/02.svg"), QString::fromLatin1(kSvg).arg(QLatin1String("333333")).toUtf8());
}

TestEnv::TestEnv(const BankFixture &fixture)
{
    // Accounts made by tests need no protection against guessing.
    SetPasswordHashCost(PasswordHashCost::Minimum);
    const QString bank = cachedBank(fixture);
    QDir().mkpath(m_dir.filePath(QStringLiteral("Data")));
    QFile::copy(bank, dataFile());
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::link(SqlcipherLibrary(), m_dir.filePath(QStringLiteral("Data/ovant.dll")));
    writeFile(configFile(), "[Main]\nDbKey=" + TestKey() + "\n");
    SetAppDir(m_dir.path());
    LoadSqliteLibrary();
    Database::SetKey(TestKey());
    SetDialogs(&dialogs);
    SetSpeech(&speech);
    // Process-wide state starts empty, as in a new process.
    CurrentCar = 0;
    PicTable = MainView = ExamView = ChapterView = SpecialView = CurrentTableName = QString();
    CurrentBarTag = 0;
    IsOrderPractice = false;
    CurrentUserID = CurrentRealName = CurrentIDNumber = CurrentPWD = QString();
    Config = SettingsMirror();
}

TestEnv::~TestEnv()
{
    Database::CloseAll();
    SetDialogs(nullptr);
    SetSpeech(nullptr);
    SetAppDir(QString());
}

QString TestEnv::dataFile() const
{
    return m_dir.filePath(QStringLiteral("Data/Data.dll"));
}

QString TestEnv::configFile() const
{
    return m_dir.filePath(QStringLiteral("Data/Config.ini"));
}

void TestEnv::exec(const QString &sql)
{
    Database::Exec(dataFile(), sql);
}

QString TestEnv::value(const QString &sql)
{
    ResultTable t = Database::Query(dataFile(), sql);
    if (t.Eof() || t.ColumnCount() == 0)
        return QString();
    return t.FieldAsString(t.Columns().first());
}
