#pragma once
#include "AHelper/Sqlite/ResultTable.h"
#include "AHelper/Sqlite/SqlError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3_stmt;

// Access to SQLite database files through the run-time loaded library.
//
// Keying a connection costs one key derivation (tens of milliseconds), so one
// keyed connection per file is kept for the life of the process instead of
// opening the file for every statement. There is no transaction across
// calls: every statement runs in autocommit mode and is committed before the
// call returns. The connection is dropped and opened again when the file at
// the path is replaced, and after an error that says the file or key is bad.
namespace Database {

using Params = QVariantList;

// The key set on every connection opened from now on. Empty means "no key".
void SetKey(const QByteArray &key);
bool HasKey();

// Runs a query and returns all of its rows.
ResultTable Query(const QString &path, const QString &sql, const Params &params = {});
// One row of a query being stepped; valid only inside the callback of
// QueryEach. Columns are counted from 0 in the order of the select list.
class RowReader
{
public:
    explicit RowReader(sqlite3_stmt *statement) : m_statement(statement) {}
    QString Text(int column) const;      // NULL reads as the empty text
    // The column's UTF-8 bytes, without a copy: valid until the next row.
    QByteArrayView Utf8(int column) const;
    qint64 Integer(int column) const;    // text that is no number reads as 0
private:
    sqlite3_stmt *m_statement;
};

// Runs a query and hands every row to `row` as it is stepped, keeping none:
// for lists too long to hold once as a ResultTable and again as the caller's
// own rows.
void QueryEach(const QString &path, const QString &sql, const Params &params,
               const std::function<void(const RowReader &)> &row);

// Runs one statement; returns the number of rows it changed.
int Exec(const QString &path, const QString &sql, const Params &params = {});

// An explicit transaction on one file, for work that must land whole (and
// is faster in one piece). Rolled back unless Commit() was called.
class Transaction
{
public:
    explicit Transaction(const QString &path);
    ~Transaction();
    void Commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QString m_path;
    bool m_open = false;
};

// Closes every cached connection, first folding the write-ahead journal back
// into its file, so that no -wal holds committed data once the program ends
// (the files may then be copied, replaced or deleted on their own).
void CloseAll();

// The largest blob a statement takes. Larger values are refused before
// SQLite sees them (its length argument is an int).
constexpr qint64 kMaxBlobBytes = 20 * 1024 * 1024;

// Opens and keys the file on a thread of its own, so that the key derivation
// runs while the caller goes on with other work. The first call on the file
// waits for it and keeps the connection (or, if it failed, opens the file
// itself and reports the error).
void OpenAhead(const QString &path);

// From now on every call naming `path` works on `replacement` instead (an
// empty replacement ends the redirection).
void Redirect(const QString &path, const QString &replacement);
// Number of keyed opens (key derivations) since start; for tests and benchmarks.
int OpenCount();

}  // namespace Database
