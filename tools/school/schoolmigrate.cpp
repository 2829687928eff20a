// Copies this computer's examinees, scores, answer records and favourites
// (Data/Data.dll of a program folder) into the school's server. Run by an
// administrator of the server; the password is asked for on the terminal.
//
//   schoolmigrate --user 管理员 [--dir PROGRAM_FOLDER] [--host H] [--port P]
//                 [--database D] [--sslmode M] [--sslrootcert FILE]
//
// The server is taken from the [School] section of the folder's
// Data/Config.ini; the options override it.
#include "AHelper/AppSettings.h"
#include "AHelper/Postgres/PgConnection.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "users/SchoolAccount.h"
#include "users/SchoolMigration.h"
#include "AHelper/SchoolSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal without echo, or from standard input when that
// is no terminal (for scripts that pipe the password in).
QByteArray readPassword(const QString &prompt)
{
    std::string line;
    if (isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        termios old {};
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= tcflag_t(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::getline(std::cin, line);
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    } else {
        std::getline(std::cin, line);
    }
    QByteArray password(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "schoolmigrate: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Copies this computer's examinee data into the school's server."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("program folder holding Data/"), QStringLiteral("folder"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("administrator's examinee name"), QStringLiteral("name"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port"));
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("database name"), QStringLiteral("name"));
    const QCommandLineOption sslModeOption(QStringLiteral("sslmode"), QStringLiteral("TLS mode"), QStringLiteral("mode"));
    const QCommandLineOption rootCertOption(QStringLiteral("sslrootcert"), QStringLiteral("server certificate file"), QStringLiteral("file"));
    parser.addOptions({dirOption, userOption, hostOption, portOption, databaseOption, sslModeOption, rootCertOption});
    parser.process(app);

    if (!parser.isSet(userOption))
        return fail(QStringLiteral("--user is required (an administrator of the server)"));
    const QString dir = parser.isSet(dirOption) ? parser.value(dirOption)
                                                : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    SetAppDir(dir);
    if (!QFileInfo::exists(GetAppFile(kDataFile)))
        return fail(QStringLiteral("no %1 in %2 (use --dir)").arg(kDataFile, QDir(dir).absolutePath()));

    SchoolSettings settings = ReadSchoolSettings();
    if (parser.isSet(hostOption))
        settings.host = parser.value(hostOption);
    if (parser.isSet(portOption))
        settings.port = parser.value(portOption).toInt();
    if (parser.isSet(databaseOption))
        settings.database = parser.value(databaseOption);
    if (parser.isSet(sslModeOption))
        settings.sslMode = parser.value(sslModeOption);
    if (parser.isSet(rootCertOption))
        settings.sslRootCert = parser.value(rootCertOption);
    if (!settings.Configured())
        return fail(QStringLiteral("no school server: set [School] host in Data/Config.ini or use --host"));
    if (!settings.Problem().isEmpty())
        return fail(settings.Problem());

    try {
        LoadSqliteLibrary();
        Database::SetKey(AppSettings::ReadText(QStringLiteral("DbKey")).toUtf8());
        const QString user = parser.value(userOption);
        PgConnection server(settings.ConnectParams(SchoolRoleName(user), readPassword(QStringLiteral("Password of %1: ").arg(user))));
        server.Open();
        const MigrationReport report = MigrateToServer(GetAppFile(kDataFile), server);
        std::printf("%s\n", report.Text().toUtf8().constData());
    } catch (const std::exception &e) {
        Database::CloseAll();
        return fail(QString::fromUtf8(e.what()));
    }
    Database::CloseAll();
    return 0;
}
