/*
 * Runs SQL on a PostgreSQL server through libpq, with every value bound as a parameter. encode
 * turns each QVariant into the text or bytes that PQexecParams takes. runOnce sends one statement
 * and turns a failed status into a PgError that tells a lost connection from a refused statement.
 * run sends a read a second time on a fresh connection after the connection was lost. Results come
 * back in text form and become a ResultTable through valueOf, or are handed out row by row as
 * PgRow. PgTransaction and PgConnection share m_transactionDepth, which turns retries off inside a
 * transaction, and Keywords builds the settings that both Open and PingServer pass to libpq.
 */
#include "AHelper/Postgres/PgConnection.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QUuid>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

// The object IDs of PostgreSQL's built-in types as PQftype reports them for a result column;
// valueOf picks its conversion by these, and encode tags byte parameters with kByteaOid.
constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kOidOid = 26;
constexpr Oid kFloat4Oid = 700, kFloat8Oid = 701, kNumericOid = 1700;

// Lets ResultPtr free a result with PQclear whenever it leaves scope, including when a PgError is
// thrown past it.
struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Overwrites the bytes with zeros before dropping them, so a password or connection text does not
// stay in released memory; an empty array has nothing to overwrite.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        bytes.fill('\0');
    bytes.clear();
}

// A text array literal: every element quoted, quotes and backslashes escaped.
QByteArray arrayLiteral(const QStringList &items)
{
    QByteArray out("{");
    for (int i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        // A null QString becomes an unquoted NULL element, while an empty one stays a quoted empty
        // element: the items a"b, a null string and an empty string give {"a\"b",NULL,""}.
        if (items[i].isNull()) {
            out += "NULL";
            continue;
        }
        out += '"';
        // Escaping byte by byte is enough because the quote and the backslash are single bytes
        // that never occur inside a multibyte UTF-8 sequence.
        for (char c : items[i].toUtf8()) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

// The text (or bytes) a parameter is sent as; null for SQL NULL.
struct Encoded
{
    // The encoded texts; pointers holds their data pointers, so an Encoded must stay alive until
    // PQexecParams has returned.
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    // The libpq format per parameter: 0 for text, 1 for binary.
    std::vector<int> formats;
    std::vector<Oid> types;
};

// Builds the parallel arrays that PQexecParams takes, one slot per parameter; a null QVariant
// keeps a null pointer, which libpq sends as SQL NULL.
Encoded encode(const PgConnection::Params &params)
{
    Encoded e;
    const size_t n = size_t(params.size());
    // Every vector is sized before the loop and never grows later, so the pointers stored in
    // e.pointers keep referring to the arrays in e.values.
    e.values.resize(n);
    e.pointers.assign(n, nullptr);
    e.lengths.assign(n, 0);
    e.formats.assign(n, 0);
    e.types.assign(n, 0);  // typed by the server from the statement
    for (size_t i = 0; i < n; ++i) {
        const QVariant &v = params[qsizetype(i)];
        if (v.isNull())
            continue;
        QByteArray &text = e.values[i];
        switch (v.typeId()) {
        case QMetaType::Bool:
            text = v.toBool() ? "true" : "false";
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Signed and unsigned integers all go through qint64 and are sent as decimal text.
            text = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
            // Seventeen significant digits let the server read back the same double; 0.1, for
            // example, is sent as 0.10000000000000001.
            text = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            text = v.toByteArray();
            // Byte arrays go in binary format with the bytea type fixed, so the server takes the
            // bytes as they are and does not parse them as text escapes.
            e.formats[i] = 1;
            e.types[i] = kByteaOid;
            break;
        case QMetaType::QDateTime:
            text = v.toDateTime().toUTC().toString(Qt::ISODateWithMs).toUtf8();
            break;
        case QMetaType::QDate:
            text = v.toDate().toString(Qt::ISODate).toUtf8();
            break;
        case QMetaType::QUuid:
            text = v.toUuid().toString(QUuid::WithoutBraces).toUtf8();
            break;
        case QMetaType::QStringList:
            text = arrayLiteral(v.toStringList());
            break;
        default:
            // Everything else, QString included, is sent as its string form in UTF-8.
            text = v.toString().toUtf8();
        }
        e.pointers[i] = text.constData();
        e.lengths[i] = int(text.size());
    }
    return e;
}

// Converts one cell of a text-format result by its column type. NULL becomes an invalid QVariant,
// and types not listed here, such as text, dates and uuid, come back as QString.
QVariant valueOf(const PGresult *r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return QVariant();
    const char *data = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (PQftype(r, column)) {
    case kBoolOid:
        // Booleans arrive as "t" or "f" and are returned as the integers 1 and 0.
        return qint64(data[0] == 't' ? 1 : 0);
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        return QByteArray::fromRawData(data, length).toLongLong();
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        return QByteArray::fromRawData(data, length).toDouble();
    case kByteaOid: {
        size_t size = 0;
        // A bytea value arrives escaped in text format; PQunescapeBytea turns it back into raw
        // bytes, which are copied into out and then freed with PQfreemem.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &size);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(data, length);
    }
}

bool isConnectionState(const QString &sqlState)
{
    // Class 08 (connection exception) and the shutdown states of class 57.
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03");
}

// Reads one diagnostic field of a failed result; a missing result, or a field the server did not
// send, gives an empty string.
QString field(const PGresult *r, int code)
{
    const char *text = r ? PQresultErrorField(r, code) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

// A notice processor that drops server notices, so libpq does not print them to standard error.
void ignoreNotice(void *, const char *) {}

}  // namespace

PgConnectParams::~PgConnectParams()
{
    wipe(password);
}

QString PgConnectParams::Describe() const
{
    // For user exam, host db, port 5432 and database drv this gives exam@db:5432/drv.
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

bool IsKnownSslMode(const QString &mode)
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

bool PgRow::IsNull(int column) const
{
    return PQgetisnull(m_result, m_row, column);
}

QString PgRow::Text(int column) const
{
    return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

int PgRow::RowCount() const
{
    return PQntuples(m_result);
}

QByteArray PgRow::RawText(int column) const
{
    // fromRawData copies nothing: the array points into the PGresult and must not be used after
    // the callback returns.
    return QByteArray::fromRawData(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

qint64 PgRow::Int(int column) const
{
    // A NULL cell reads as empty text, and so as 0, as does text that is not a number.
    return QByteArray::fromRawData(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column)).toLongLong();
}

bool PgRow::Bool(int column) const
{
    // Only the text-format spelling "t" counts as true; "f" and NULL both give false.
    return PQgetvalue(m_result, m_row, column)[0] == 't';
}

namespace {

// The libpq keyword/value lists of a connection; the texts live as long as this.
struct Keywords
{
    // Copies every setting into texts, so the pointers handed to libpq do not depend on the
    // lifetime of p.
    explicit Keywords(const PgConnectParams &p)
    {
        add("host", p.host.toUtf8());
        add("port", QByteArray::number(p.port));
        add("dbname", p.database.toUtf8());
        add("user", p.user.toUtf8());
        add("password", p.password);
        add("sslmode", p.sslMode.toUtf8());
        if (!p.sslRootCert.isEmpty())
            add("sslrootcert", p.sslRootCert.toUtf8());
        // Over TLS the SCRAM exchange is bound to the TLS channel, so a
        // machine in the middle cannot pass itself off as the server.
        const bool tls = p.sslMode == QLatin1String("require") || p.sslMode.startsWith(QLatin1String("verify"));
        add("channel_binding", tls ? "require" : "prefer");
        // A timeout of 0 or below is raised to 1 second; a setting of 0, for example, is sent as
        // "1".
        add("connect_timeout", QByteArray::number(qMax(1, p.connectTimeoutSeconds)));
        add("application_name", "DriverTrainer");
        add("client_encoding", "UTF8");
        // Only what is given here counts: no password file, no service file.
        add("passfile", "/dev/null/none");
        // The key list ends in a null pointer, as PQconnectdbParams requires; keyArray adds the
        // matching null pointer to values.
        keys.push_back(nullptr);
    }
    ~Keywords()
    {
        for (QByteArray &t : texts)
            wipe(t);
    }
    // Keys are string literals; values are copied into texts and wiped when the Keywords is
    // destroyed.
    void add(const char *key, const QByteArray &value)
    {
        texts.push_back(value);
        keys.push_back(key);
    }
    // Rebuilds values from texts on each call, so its pointers refer to the stored copies. It must
    // run before values.data() is passed to libpq, which is why Open and PingServer call it on a
    // line of its own.
    const char *const *keyArray()
    {
        values.clear();
        for (const QByteArray &t : texts)
            values.push_back(t.constData());
        values.push_back(nullptr);
        return keys.data();
    }
    std::vector<QByteArray> texts;
    std::vector<const char *> keys;
    std::vector<const char *> values;
};

}  // namespace

PgConnection::PgConnection(PgConnectParams params) : m_params(std::move(params)) {}

PgConnection::~PgConnection()
{
    Close();
}

// Frees the failed handle through Close before throwing, because libpq returns a handle even when
// the connection failed.
void PgConnection::failConnect(const QString &message, bool authentication)
{
    Close();
    throw PgError(QStringLiteral("Connecting to %1 failed: %2").arg(m_params.Describe(), message.trimmed()),
                  authentication ? PgError::Kind::Authentication : PgError::Kind::Connection);
}

void PgConnection::Open()
{
    if (IsOpen())
        return;
    // Discards a handle whose connection broke, so that a fresh connection replaces it.
    Close();
    if (!IsKnownSslMode(m_params.sslMode))
        throw PgError(QStringLiteral("Unknown TLS mode \"%1\"").arg(m_params.sslMode), PgError::Kind::Connection);
    Keywords k(m_params);
    const char *const *keys = k.keyArray();
    // The last argument 0 makes libpq take dbname as a plain name and not parse it as a connection
    // string.
    m_conn = PQconnectdbParams(keys, k.values.data(), 0);
    if (!m_conn)
        failConnect(QStringLiteral("out of memory"), false);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The server asked for the password and then refused: the name or
        // password is wrong, or the account may not log in. Anything else
        // means the server was not reached or the channel failed.
        const bool authentication = PQconnectionUsedPassword(m_conn) != 0;
        failConnect(QString::fromUtf8(PQerrorMessage(m_conn)), authentication);
    }
    // The notice processor belongs to one connection, so each new connection made by Open gets it
    // again.
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
}

bool PgConnection::IsOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PgConnection::Close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    // A transaction cannot outlive its connection, so InTransaction is false once the connection
    // is gone.
    m_transactionDepth = 0;
}

// On success, ownership of the returned result passes to the caller, which wraps it in a ResultPtr
// at once.
pg_result *PgConnection::runOnce(const QString &sql, const Params &params)
{
    Open();
    const Encoded e = encode(params);
    const QByteArray text = sql.toUtf8();
    // Result format 0 asks for every column as text, which is the form valueOf and PgRow read.
    ResultPtr r(PQexecParams(m_conn, text.constData(), int(params.size()), e.types.data(), e.pointers.data(),
                             e.lengths.data(), e.formats.data(), 0));
    // A null result from libpq is treated as a fatal error, so it takes the error path below.
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return r.release();

    const QString sqlState = field(r.get(), PG_DIAG_SQLSTATE);
    // The connection counts as lost when libpq says so, or when the SQLSTATE is a connection or
    // shutdown state: 57P01, for example, gives a Connection error even if the handle still
    // reports OK.
    const bool lost = PQstatus(m_conn) != CONNECTION_OK || isConnectionState(sqlState);
    QString message = field(r.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    const QString detail = field(r.get(), PG_DIAG_MESSAGE_DETAIL);
    // A refused statement with SQLSTATE 23505, for example, reads "Statement failed: SQLSTATE
    // 23505", followed by the SQL, the server's message and any detail on lines of their own.
    QString errorText = QStringLiteral("%1 failed: SQLSTATE %2\nSQL: %3\n%4")
                            .arg(lost ? QStringLiteral("Sending the statement") : QStringLiteral("Statement"),
                                 sqlState.isEmpty() ? QStringLiteral("none") : sqlState, sql.trimmed(), message);
    if (!detail.isEmpty())
        errorText += QLatin1Char('\n') + detail;
    // Closing here makes the next call's Open connect anew and not reuse the broken handle.
    if (lost)
        Close();
    throw PgError(errorText, lost ? PgError::Kind::Connection : PgError::Kind::Statement, sqlState,
                  field(r.get(), PG_DIAG_MESSAGE_PRIMARY));
}

// Makes at most two tries. The second happens only for a connection fault when retry allows it and
// no transaction is open.
pg_result *PgConnection::run(const QString &sql, const Params &params, Retry retry)
{
    try {
        return runOnce(sql, params);
    } catch (const PgError &e) {
        // The connection may have died while idle (the server restarted):
        // a read is safe to send again on a fresh one.
        if (!e.connectionFault() || retry == Retry::Never || InTransaction())
            throw;
    }
    // runOnce closed the lost connection before throwing, so this call's Open connects anew.
    return runOnce(sql, params);
}

namespace {

// Copies the whole result into a ResultTable, with column names and one converted QVariant per
// cell.
ResultTable tableOf(const PGresult *r)
{
    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(PQfname(r, c));
    std::vector<std::vector<QVariant>> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        values[size_t(i)].reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            values[size_t(i)].push_back(valueOf(r, i, c));
    }
    return ResultTable(names, std::move(values));
}

}  // namespace

// Reads may be resent after a lost connection, but only outside a transaction.
ResultTable PgConnection::Query(const QString &sql, const Params &params)
{
    ResultPtr r(run(sql, params, InTransaction() ? Retry::Never : Retry::IfConnectionLost));
    return tableOf(r.get());
}

// Never retried: the write may already have been applied before the connection broke.
ResultTable PgConnection::ExecReturning(const QString &sql, const Params &params)
{
    ResultPtr r(run(sql, params, Retry::Never));
    return tableOf(r.get());
}

// The whole result is fetched first. Each PgRow is a view into it that stays valid only during its
// callback, and the result is freed when this function returns.
int PgConnection::ForEachRow(const QString &sql, const Params &params, const std::function<void(const PgRow &)> &onRow)
{
    ResultPtr r(run(sql, params, InTransaction() ? Retry::Never : Retry::IfConnectionLost));
    const int rows = PQntuples(r.get());
    for (int i = 0; i < rows; ++i)
        onRow(PgRow(r.get(), i));
    return rows;
}

// PQcmdTuples gives the count as text, and an empty text for statements that report no count,
// which toInt reads as 0.
int PgConnection::Exec(const QString &sql, const Params &params)
{
    ResultPtr r(run(sql, params, Retry::Never));
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

// libpq builds the verifier on the client, so the password is not sent in SQL; an open connection
// is needed, hence Open.
QString PgConnection::EncryptPassword(const QString &role, const QString &password)
{
    Open();
    QByteArray secret = password.toUtf8();
    char *verifier = PQencryptPasswordConn(m_conn, secret.constData(), role.toUtf8().constData(), "scram-sha-256");
    // The UTF-8 copy of the password is wiped as soon as libpq has used it, whether or not a
    // verifier was made.
    wipe(secret);
    if (!verifier)
        throw PgError(QStringLiteral("Making the password verifier failed: %1").arg(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()),
                      PgError::Kind::Statement);
    const QString out = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return out;
}

PgTransaction::PgTransaction(PgConnection &connection) : m_connection(connection)
{
    if (m_connection.InTransaction())
        throw PgError(QStringLiteral("A transaction is already open on %1").arg(m_connection.ConnectParams().Describe()),
                      PgError::Kind::Statement);
    // Nothing has happened yet, so a connection that died while idle may be
    // replaced here.
    ResultPtr begin(m_connection.run(QStringLiteral("BEGIN"), {}, PgConnection::Retry::IfConnectionLost));
    // The depth is set only after BEGIN succeeded; if BEGIN throws, the object is never built and
    // no rollback runs.
    m_connection.m_transactionDepth = 1;
    m_open = true;
}

PgTransaction::~PgTransaction()
{
    if (!m_open)
        return;
    // Cleared first, so the connection leaves the transaction state even when the rollback fails.
    m_connection.m_transactionDepth = 0;
    try {
        // No rollback is sent on a closed connection: Exec would open a new one, where there is
        // nothing to roll back.
        if (m_connection.IsOpen())
            m_connection.Exec(QStringLiteral("ROLLBACK"));
    } catch (const PgError &) {
        // The connection is gone, and with it everything not committed.
    }
}

void PgTransaction::Commit()
{
    if (!m_open)
        return;
    // Cleared before COMMIT is sent, so a failed COMMIT leaves the destructor with nothing to roll
    // back.
    m_open = false;
    m_connection.m_transactionDepth = 0;
    ResultPtr r(m_connection.run(QStringLiteral("COMMIT"), {}, PgConnection::Retry::Never));
    // A transaction in which a statement failed ends in ROLLBACK, silently.
    if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
        throw PgError(QStringLiteral("Committing on %1 failed: the transaction was rolled back").arg(m_connection.ConnectParams().Describe()),
                      PgError::Kind::Statement);
}

// Uses the same Keywords as Open, so the check covers the same host, port, TLS mode and timeout.
QString PingServer(const PgConnectParams &params)
{
    if (!IsKnownSslMode(params.sslMode))
        return QStringLiteral("Unknown TLS mode \"%1\"").arg(params.sslMode);
    Keywords k(params);
    const char *const *keys = k.keyArray();
    switch (PQpingParams(keys, k.values.data(), 0)) {
    case PQPING_OK:
        return QString();
    case PQPING_REJECT:
        return QStringLiteral("the server is starting up or shutting down");
    case PQPING_NO_RESPONSE:
        return QStringLiteral("no answer from %1:%2").arg(params.host).arg(params.port);
    case PQPING_NO_ATTEMPT:
    default:
        return QStringLiteral("the connection settings are not valid");
    }
}
