/*
 * Resolves file names against the program folder and wraps the Database functions for callers that
 * name their database by a relative path. ExecSQL shows failures of the statement itself and
 * rethrows every other SqlError. SetAppDir changes the folder and closes every cached connection.
 */
#include "AHelper/SqliteHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/Sqlite/SqliteLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_appDir;

// Opening, keying and a missing library are the caller's errors; only the
// statement's own failure is reported by ExecSQL itself.
bool isStatementError(const SqlError &e)
{
    const QString t = e.text();
    return t.startsWith(QLatin1String("Prepare")) || t.startsWith(QLatin1String("Step"))
        || t.startsWith(QLatin1String("Bind"));
}
}  // namespace

QString AppDir()
{
    if (g_appDir.isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    return g_appDir;
}

void SetAppDir(const QString &dir)
{
    // An empty dir clears the setting, so AppDir falls back to the executable's folder.
    g_appDir = dir.isEmpty() ? QString() : QDir(dir).absolutePath() + QLatin1Char('/');
    Database::CloseAll();
}

QString GetAppFile(const QString &name)
{
    QString relative = name;
    // For example, Data\Data.dll becomes AppDir() + "Data/Data.dll".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return AppDir() + relative;
}

void LoadSqliteLibrary()
{
    SqliteLibrary::Load(GetAppFile(kSqliteLibraryFile));
}

ResultTable GetTable(const QString &sql, const QString &dbFile, const Database::Params &params)
{
    return Database::Query(GetAppFile(dbFile), sql, params);
}

bool ExecSQL(const QString &sql, const QString &dbFile, const Database::Params &params)
{
    try {
        Database::Exec(GetAppFile(dbFile), sql, params);
        return true;
    } catch (const SqlError &e) {
        // Errors that are not the statement's own go back to the caller unchanged.
        if (!isStatementError(e))
            throw;
        ShowError(e.text());
        return false;
    }
}

void ExecBlobSQL(const QString &sql, const QByteArray &blob, const QString &dbFile, const Database::Params &params)
{
    Database::Params all;
    all.reserve(params.size() + 1);
    // A null blob is replaced by an empty byte array that is not null.
    all << QVariant(blob.isNull() ? QByteArray("") : blob);
    all << params;
    Database::Exec(GetAppFile(dbFile), sql, all);
}
