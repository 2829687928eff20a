#pragma once
#include "AHelper/Postgres/PgError.h"
#include "AHelper/Sqlite/ResultTable.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

struct pg_conn;
struct pg_result;

// Where and as whom to connect. The password is held in memory only, for
// the life of the connection (reconnecting after the server was away needs
// it), and wiped when the parameters are destroyed.
struct PgConnectParams
{
    QString host;  // name or address; a path starting with "/" is a socket folder
    int port = 5432;
    QString database;
    QString user;
    QByteArray password;
    // TLS: "disable", "allow", "prefer", "require", "verify-ca" or "verify-full".
    QString sslMode = QStringLiteral("require");
    QString sslRootCert;  // file of the certificate(s) that sign the server's
    int connectTimeoutSeconds = 5;

    PgConnectParams() = default;
    PgConnectParams(const PgConnectParams &) = default;
    PgConnectParams &operator=(const PgConnectParams &) = default;
    ~PgConnectParams();

    // "user@host:port/database", for messages; never the password.
    QString Describe() const;
};

// The TLS modes the connection accepts.
bool IsKnownSslMode(const QString &mode);

// One row of a streamed query; valid only inside the callback.
class PgRow
{
public:
    PgRow(const pg_result *result, int row) : m_result(result), m_row(row) {}
    bool IsNull(int column) const;
    QString Text(int column) const;
    // The text as the server sent it, without a copy: valid as long as the row.
    QByteArray RawText(int column) const;
    qint64 Int(int column) const;  // NULL and non-numbers read as 0
    bool Bool(int column) const;
    // The number of rows of the whole result, for reserving room.
    int RowCount() const;

private:
    const pg_result *m_result;
    int m_row;
};

// One connection to a PostgreSQL server through libpq, in the manner of the
// embedded Database layer: statements with bound parameters only (values
// never enter the SQL text), results fetched whole and freed at once, errors
// thrown as PgError.
//
// Parameters are sent as text and typed by the server from their place in
// the statement; QByteArray goes as bytea, QDateTime as an ISO time in UTC,
// QUuid without braces, QStringList as a text array literal.
//
// The connection opens on first use and again after it broke: a query that
// fails because the connection was lost is sent once more on a new
// connection; a statement that changes data is not (it may have landed), and
// nothing is retried inside a transaction.
class PgConnection
{
public:
    using Params = QVariantList;

    explicit PgConnection(PgConnectParams params);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Connects now (a no-op when open). Throws PgError of kind Connection or
    // Authentication.
    void Open();
    bool IsOpen() const;
    void Close();
    const PgConnectParams &ConnectParams() const { return m_params; }

    // A statement that only reads.
    ResultTable Query(const QString &sql, const Params &params = {});
    // Hands every row to the callback; for long lists that should not be
    // held twice. Returns the number of rows.
    int ForEachRow(const QString &sql, const Params &params, const std::function<void(const PgRow &)> &onRow);
    // Runs one statement; returns the number of rows it changed.
    int Exec(const QString &sql, const Params &params = {});
    // Runs one statement that changes data and returns rows (RETURNING, or
    // a call of a function that writes).
    ResultTable ExecReturning(const QString &sql, const Params &params = {});

    // The SCRAM-SHA-256 verifier of a password for a role, made here so the
    // password itself never travels to the server in a statement.
    QString EncryptPassword(const QString &role, const QString &password);

    bool InTransaction() const { return m_transactionDepth > 0; }

private:
    friend class PgTransaction;
    enum class Retry { Never, IfConnectionLost };
    pg_result *run(const QString &sql, const Params &params, Retry retry);
    pg_result *runOnce(const QString &sql, const Params &params);
    [[noreturn]] void failConnect(const QString &message, bool authentication);

    PgConnectParams m_params;
    pg_conn *m_conn = nullptr;
    int m_transactionDepth = 0;
};

// An explicit transaction: rolled back unless Commit() was called.
class PgTransaction
{
public:
    explicit PgTransaction(PgConnection &connection);
    ~PgTransaction();
    void Commit();
    PgTransaction(const PgTransaction &) = delete;
    PgTransaction &operator=(const PgTransaction &) = delete;

private:
    PgConnection &m_connection;
    bool m_open = false;
};

// Whether a server answers at all (no sign-in is attempted): empty when it
// accepts connections, otherwise a short reason.
QString PingServer(const PgConnectParams &params);
