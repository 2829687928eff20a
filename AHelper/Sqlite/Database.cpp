#include "AHelper/Sqlite/Database.h"
#include "AHelper/Sqlite/SqliteLibrary.h"

#include <QFileInfo>
#include <limits>
#include <memory>
#include <thread>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>

namespace {

constexpr int kOk = 0;
constexpr int kNotADb = 26;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kInteger = 1, kFloat = 2, kText = 3, kBlob = 4, kNull = 5;
const auto kTransient = reinterpret_cast<void (*)(void *)>(-1);

struct Connection
{
    sqlite3 *db = nullptr;
    dev_t dev = 0;
    ino_t ino = 0;
};

std::map<QString, Connection> g_connections;
std::map<QString, int> g_transactions;  // paths inside an explicit transaction
std::map<QString, QString> g_redirects;

// A connection being opened on a thread of its own.
struct Ahead
{
    std::thread thread;
    sqlite3 *db = nullptr;
    bool ok = false;  // opened, keyed and read
    dev_t dev = 0;
    ino_t ino = 0;
};
std::map<QString, std::unique_ptr<Ahead>> g_ahead;
QByteArray g_key;
int g_openCount = 0;

const char *codeName(int code)
{
    switch (code & 0xff) {
    case 1: return "SQL error or missing database";
    case 5: return "database is locked";
    case 6: return "database table is locked";
    case 7: return "out of memory";
    case 8: return "attempt to write a readonly database";
    case 10: return "disk I/O error";
    case 11: return "database disk image is malformed";
    case 13: return "database or disk is full";
    case 14: return "unable to open database file";
    case 19: return "constraint failed";
    case 20: return "datatype mismatch";
    case 21: return "library routine called out of sequence";
    case 25: return "bind or column index out of range";
    case 26: return "file is encrypted or is not a database";
    default: return "unknown error";
    }
}

[[noreturn]] void fail(sqlite3 *db, const char *step, const QString &sql, int code)
{
    const SqliteLibrary &lib = SqliteLibrary::Get();
    QString message = db ? QString::fromUtf8(lib.errmsg(db)) : QString();
    QString text = QStringLiteral("%1 failed: SQLite error %2 (%3)")
                       .arg(QLatin1String(step))
                       .arg(code)
                       .arg(QLatin1String(codeName(code)));
    if (!sql.isEmpty())
        text += QStringLiteral("\nSQL: %1").arg(sql.trimmed());
    if (!message.isEmpty())
        text += QStringLiteral("\n%1").arg(message);
    throw SqlError(text);
}

QString resolve(const QString &path)
{
    const auto it = g_redirects.find(path);
    return it == g_redirects.end() ? path : it->second;
}

// Copies the write-ahead journal back into the file and empties it. Errors
// (a read-only file, another process reading) leave the journal for the
// next connection to fold back; nothing is lost either way.
void checkpoint(sqlite3 *db)
{
    const SqliteLibrary &lib = SqliteLibrary::Get();
    static const QString sql = QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_stmt *stmt = nullptr;
    if (lib.prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) == kOk && stmt) {
        while (lib.step(stmt) == kRow) {
        }
    }
    if (stmt)
        lib.finalize(stmt);
}

// The bank keeps a write-ahead journal: with it, syncing at checkpoints only
// keeps the file whole through a crash or a power cut, and an answer no
// longer waits for the disk. A power cut may lose the last few answers.
void tune(sqlite3 *db)
{
    const SqliteLibrary &lib = SqliteLibrary::Get();
    static const QString sql = QStringLiteral("PRAGMA synchronous = NORMAL");
    sqlite3_stmt *stmt = nullptr;
    if (lib.prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) == kOk && stmt)
        lib.step(stmt);
    if (stmt)
        lib.finalize(stmt);
}

void closeConnection(Connection &c, bool foldJournal = false)
{
    if (c.db && SqliteLibrary::IsLoaded()) {
        if (foldJournal)
            checkpoint(c.db);
        SqliteLibrary::Get().close(c.db);
    }
    c.db = nullptr;
}

// SQLite takes lengths as int; anything near that is refused with a clear text.
int boundLength(qint64 size, qint64 limit, const char *what, const QString &sql)
{
    if (size > limit)
        throw SqlError(QStringLiteral("Bind failed: the %1 is %2 bytes, more than the %3 bytes allowed\nSQL: %4")
                           .arg(QLatin1String(what))
                           .arg(size)
                           .arg(limit)
                           .arg(sql.trimmed()));
    return int(size);
}

// Waits for a connection opened ahead; it is kept when it worked on the file
// that is there now, and closed otherwise.
void takeAhead(const QString &path)
{
    auto it = g_ahead.find(path);
    if (it == g_ahead.end())
        return;
    std::unique_ptr<Ahead> a = std::move(it->second);
    g_ahead.erase(it);
    a->thread.join();
    struct stat st {};
    const bool same = ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == a->dev && st.st_ino == a->ino;
    if (a->ok && same && !g_connections.count(path)) {
        SqliteLibrary::Get().busy_timeout(a->db, 5000);
        tune(a->db);
        g_connections[path] = Connection{a->db, a->dev, a->ino};
        if (!g_key.isEmpty())
            ++g_openCount;
    } else if (a->db) {
        SqliteLibrary::Get().close(a->db);
    }
}

void dropAhead()
{
    while (!g_ahead.empty())
        takeAhead(g_ahead.begin()->first);
}

void drop(const QString &path)
{
    takeAhead(path);
    auto it = g_connections.find(path);
    if (it != g_connections.end()) {
        closeConnection(it->second);
        g_connections.erase(it);
    }
}

sqlite3 *connectionFor(const QString &path)
{
    takeAhead(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        drop(path);
        throw SqlError(QStringLiteral("Cannot open database file %1: the file does not exist").arg(path));
    }
    auto it = g_connections.find(path);
    if (it != g_connections.end()) {
        if (it->second.dev == st.st_dev && it->second.ino == st.st_ino)
            return it->second.db;
        drop(path);  // the file was replaced
    }
    const SqliteLibrary &lib = SqliteLibrary::Get();
    Connection c;
    c.dev = st.st_dev;
    c.ino = st.st_ino;
    int rc = lib.open(path.toUtf8().constData(), &c.db);
    if (rc != kOk) {
        const QString message = c.db ? QString::fromUtf8(lib.errmsg(c.db)) : QString();
        closeConnection(c);
        throw SqlError(QStringLiteral("Cannot open database file %1: %2").arg(path, message));
    }
    if (!g_key.isEmpty()) {
        if (!lib.key) {
            closeConnection(c);
            throw SqlError(QStringLiteral("Loaded SQLite library does not support database encryption"));
        }
        rc = lib.key(c.db, g_key.constData(), int(g_key.size()));
        if (rc != kOk) {
            closeConnection(c);
            throw SqlError(QStringLiteral("Setting the key of database file %1 failed (SQLite error %2)")
                               .arg(path)
                               .arg(rc));
        }
        ++g_openCount;
    }
    lib.busy_timeout(c.db, 5000);
    tune(c.db);
    g_connections[path] = c;
    return c.db;
}

// One prepared statement; finalized whatever happens.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &path, const QString &sql) : m_db(db), m_path(path), m_sql(sql)
    {
        const SqliteLibrary &lib = SqliteLibrary::Get();
        const int rc = lib.prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr);
        if (rc != kOk)
            raise("Prepare", rc);
        if (!m_stmt)
            throw SqlError(QStringLiteral("Prepare failed: the text holds no statement\nSQL: %1").arg(sql.trimmed()));
    }
    ~Statement()
    {
        if (m_stmt)
            SqliteLibrary::Get().finalize(m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bindAll(const Database::Params &params)
    {
        const SqliteLibrary &lib = SqliteLibrary::Get();
        const int expected = lib.bind_parameter_count(m_stmt);
        if (expected != params.size())
            throw SqlError(QStringLiteral("Bind failed: the statement takes %1 parameters, %2 given\nSQL: %3")
                               .arg(expected)
                               .arg(params.size())
                               .arg(m_sql.trimmed()));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            const int index = i + 1;
            int rc = kOk;
            if (v.isNull()) {
                rc = lib.bind_null(m_stmt, index);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::Bool:
                    rc = lib.bind_int64(m_stmt, index, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = lib.bind_double(m_stmt, index, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = v.toByteArray();
                    const int length = boundLength(bytes.size(), Database::kMaxBlobBytes, "blob", m_sql);
                    rc = lib.bind_blob(m_stmt, index, bytes.constData(), length, kTransient);
                    break;
                }
                default: {
                    const QByteArray utf8 = v.toString().toUtf8();
                    const int length = boundLength(utf8.size(), std::numeric_limits<int>::max() / 2, "text", m_sql);
                    rc = lib.bind_text(m_stmt, index, utf8.constData(), length, kTransient);
                }
                }
            }
            if (rc != kOk)
                raise("Bind", rc);
        }
    }

    // Steps once: true for a row, false when done; throws on error.
    bool step()
    {
        const int rc = SqliteLibrary::Get().step(m_stmt);
        if (rc == kRow)
            return true;
        if (rc == kDone)
            return false;
        raise("Step", rc);
    }

    sqlite3_stmt *handle() const { return m_stmt; }

    QStringList columns() const
    {
        const SqliteLibrary &lib = SqliteLibrary::Get();
        QStringList names;
        const int n = lib.column_count(m_stmt);
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(lib.column_name(m_stmt, i));
        return names;
    }

    std::vector<QVariant> row(int columnCount) const
    {
        const SqliteLibrary &lib = SqliteLibrary::Get();
        std::vector<QVariant> values;
        values.reserve(size_t(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            switch (lib.column_type(m_stmt, i)) {
            case kInteger:
                values.emplace_back(qint64(lib.column_int64(m_stmt, i)));
                break;
            case kFloat:
                values.emplace_back(lib.column_double(m_stmt, i));
                break;
            case kNull:
                values.emplace_back();
                break;
            case kBlob: {
                const void *data = lib.column_blob(m_stmt, i);
                values.emplace_back(QByteArray(static_cast<const char *>(data), lib.column_bytes(m_stmt, i)));
                break;
            }
            case kText:
            default: {
                const void *data = lib.column_blob(m_stmt, i);
                values.emplace_back(QString::fromUtf8(static_cast<const char *>(data), lib.column_bytes(m_stmt, i)));
            }
            }
        }
        return values;
    }

private:
    [[noreturn]] void raise(const char *step, int rc)
    {
        if ((rc & 0xff) == kNotADb) {
            // Wrong key or not a database: do not keep the connection.
            sqlite3 *db = m_db;
            QString text;
            try {
                fail(db, step, m_sql, rc);
            } catch (const SqlError &e) {
                text = e.text();
            }
            if (m_stmt) {
                SqliteLibrary::Get().finalize(m_stmt);
                m_stmt = nullptr;
            }
            drop(m_path);
            throw SqlError(text);
        }
        fail(m_db, step, m_sql, rc);
    }

    sqlite3 *m_db;
    QString m_path;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

void commitIfOpen(sqlite3 *db, const QString &path)
{
    if (g_transactions.count(path))
        return;
    const SqliteLibrary &lib = SqliteLibrary::Get();
    if (lib.get_autocommit && lib.get_autocommit(db) == 0) {
        Statement commit(db, path, QStringLiteral("COMMIT"));
        commit.step();
    }
}

}  // namespace

namespace Database {

void SetKey(const QByteArray &key)
{
    if (key != g_key)
        CloseAll();
    g_key = key;
}

bool HasKey()
{
    return !g_key.isEmpty();
}

ResultTable Query(const QString &requested, const QString &sql, const Params &params)
{
    const QString path = resolve(requested);
    sqlite3 *db = connectionFor(path);
    std::vector<std::vector<QVariant>> rows;
    QStringList names;
    {
        Statement st(db, path, sql);
        st.bindAll(params);
        names = st.columns();
        while (st.step())
            rows.push_back(st.row(int(names.size())));
    }
    commitIfOpen(db, path);
    return ResultTable(names, std::move(rows));
}

QString RowReader::Text(int column) const
{
    const SqliteLibrary &lib = SqliteLibrary::Get();
    const void *data = lib.column_blob(m_statement, column);
    return QString::fromUtf8(static_cast<const char *>(data), lib.column_bytes(m_statement, column));
}

QByteArrayView RowReader::Utf8(int column) const
{
    const SqliteLibrary &lib = SqliteLibrary::Get();
    const void *data = lib.column_blob(m_statement, column);
    return QByteArrayView(static_cast<const char *>(data), lib.column_bytes(m_statement, column));
}

qint64 RowReader::Integer(int column) const
{
    return SqliteLibrary::Get().column_int64(m_statement, column);
}

void QueryEach(const QString &requested, const QString &sql, const Params &params,
               const std::function<void(const RowReader &)> &row)
{
    const QString path = resolve(requested);
    sqlite3 *db = connectionFor(path);
    {
        Statement st(db, path, sql);
        st.bindAll(params);
        const RowReader reader(st.handle());
        while (st.step())
            row(reader);
    }
    commitIfOpen(db, path);
}

int Exec(const QString &requested, const QString &sql, const Params &params)
{
    const QString path = resolve(requested);
    sqlite3 *db = connectionFor(path);
    int changed = 0;
    {
        Statement st(db, path, sql);
        st.bindAll(params);
        while (st.step()) {
        }
        changed = SqliteLibrary::Get().changes(db);
    }
    commitIfOpen(db, path);
    return changed;
}

Transaction::Transaction(const QString &path) : m_path(resolve(path))
{
    if (g_transactions.count(m_path))
        throw SqlError(QStringLiteral("A transaction is already open on %1").arg(m_path));
    g_transactions[m_path] = 1;
    try {
        Exec(m_path, QStringLiteral("BEGIN"));
    } catch (const SqlError &) {
        g_transactions.erase(m_path);
        throw;
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    g_transactions.erase(m_path);
    try {
        Exec(m_path, QStringLiteral("ROLLBACK"));
    } catch (const SqlError &) {
        // The connection is gone; nothing was committed.
    }
}

void Transaction::Commit()
{
    if (!m_open)
        return;
    g_transactions.erase(m_path);
    m_open = false;
    Exec(m_path, QStringLiteral("COMMIT"));
}

void CloseAll()
{
    dropAhead();
    g_transactions.clear();
    for (auto &entry : g_connections)
        closeConnection(entry.second, true);
    g_connections.clear();
}

void OpenAhead(const QString &requested)
{
    const QString path = resolve(requested);
    struct stat st {};
    if (g_connections.count(path) || g_ahead.count(path) || ::stat(QFile::encodeName(path).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return;
    auto a = std::make_unique<Ahead>();
    a->dev = st.st_dev;
    a->ino = st.st_ino;
    a->thread = std::thread([a = a.get(), file = path.toUtf8(), key = g_key] {
        const SqliteLibrary &lib = SqliteLibrary::Get();
        if (lib.open(file.constData(), &a->db) != kOk)
            return;
        if (!key.isEmpty() && (!lib.key || lib.key(a->db, key.constData(), int(key.size())) != kOk))
            return;
        // The first read derives the key from the passphrase.
        static const QString sql = QStringLiteral("select count(*) from sqlite_master");
        sqlite3_stmt *stmt = nullptr;
        if (lib.prepare16_v2(a->db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) == kOk && stmt)
            a->ok = lib.step(stmt) == kRow;
        if (stmt)
            lib.finalize(stmt);
    });
    g_ahead[path] = std::move(a);
}

void Redirect(const QString &path, const QString &replacement)
{
    drop(path);
    if (replacement.isEmpty())
        g_redirects.erase(path);
    else
        g_redirects[path] = replacement;
}

int OpenCount()
{
    return g_openCount;
}

}  // namespace Database
