#pragma once
#include "AHelper/Postgres/PgConnection.h"
#include "AHelper/SchoolSettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own: a fresh cluster (initdb) in a
// temporary folder, listening on 127.0.0.1 at a free port and on a socket in
// that folder, with the school schema loaded into the database "trainer".
// As root, the server runs as an unprivileged user (initdb refuses root).
// Never touches a server it did not start; stopped and removed at the end.
class PgTestServer
{
public:
    PgTestServer() = default;
    ~PgTestServer();
    PgTestServer(const PgTestServer &) = delete;
    PgTestServer &operator=(const PgTestServer &) = delete;

    // The folder of initdb and pg_ctl; empty when PostgreSQL is not installed.
    static QString BinDir();

    // Creates the cluster, starts it and loads the schema. extraOptions are
    // server settings ("log_statement=all"). False with the reason in *error.
    bool Start(QString *error, const QStringList &extraOptions = {});
    bool Stop(QString *error = nullptr);
    bool Resume(QString *error = nullptr);  // starts the stopped cluster again, same port
    bool Running() const { return m_running; }

    int Port() const { return m_port; }
    QString LogFile() const;
    // The school settings of a computer pointed at this server (no TLS).
    SchoolSettings Settings() const;
    // A superuser connection through the socket.
    PgConnectParams SuperuserParams(const QString &database = QStringLiteral("trainer")) const;

    // Runs psql as the superuser on the socket; returns its exit code.
    int Psql(const QStringList &args, QString *output = nullptr) const;

    // Makes an administrator with a password (as tools/school/create-admin.sh
    // does, without the terminal).
    void CreateAdministrator(const QString &name, const QString &password);
    // Removes every examinee, score, record and examinee account: a clean
    // school for the next test. Administrators are removed too.
    void Reset();

private:
    bool run(const QString &program, const QStringList &args, QString *error, int timeoutMs = 120000) const;
    QString m_bin;
    QTemporaryDir m_dir;
    QString m_user;  // the account the server runs as, empty: this process's
    int m_port = 0;
    bool m_created = false;
    bool m_running = false;
    QStringList m_options;
};

// QSKIP text when BinDir() is empty.
inline const char *const kNoPostgresMessage =
    "PostgreSQL server programs (initdb, pg_ctl) not found: install the Debian package postgresql (tools/setup.sh does)";
