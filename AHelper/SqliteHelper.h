#pragma once
#include "AHelper/Sqlite/Database.h"

#include <QByteArray>
#include <QString>

// Relative names of the files beside the executable.
inline const QString kDataFile = QStringLiteral("Data\\Data.dll");
inline const QString kConfigFile = QStringLiteral("Data\\Config.ini");
inline const QString kSqliteLibraryFile = QStringLiteral("Data\\ovant.dll");

// The folder of the running executable with its trailing separator; tests
// point it at a folder of their own.
QString AppDir();
void SetAppDir(const QString &dir);
// The executable's folder followed by the name. Backslashes of the relative
// names are folder separators on this platform.
QString GetAppFile(const QString &name);

// Loads the SQLite library from Data/ovant.dll; throws SqliteLoadError.
void LoadSqliteLibrary();

// All rows of a query. Errors (open, key, SQL) are thrown as SqlError.
ResultTable GetTable(const QString &sql, const QString &dbFile, const Database::Params &params = {});
// Runs one statement. A failure of the statement itself is shown in an error
// box and gives false; a database that cannot be opened or keyed throws.
bool ExecSQL(const QString &sql, const QString &dbFile, const Database::Params &params = {});
// Runs a statement whose first parameter is bound to the bytes, followed by
// the other parameters. Errors are thrown.
void ExecBlobSQL(const QString &sql, const QByteArray &blob, const QString &dbFile,
                 const Database::Params &params = {});
