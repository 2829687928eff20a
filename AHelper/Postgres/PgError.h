#pragma once
#include "AHelper/Sqlite/SqlError.h"

#include <QString>

// An error of the server connection. The text names the failed step, the
// server's SQLSTATE and its message; it never carries a password. Derived
// from SqlError so that callers of either store catch one kind of error.
class PgError : public SqlError
{
public:
    enum class Kind {
        Statement,       // the server refused or failed one statement
        Connection,      // the server could not be reached, or the connection broke
        Authentication,  // the server answered but did not accept the name and password
    };

    PgError(const QString &text, Kind kind, QString sqlState = QString(), QString serverMessage = QString())
        : SqlError(text), m_kind(kind), m_sqlState(std::move(sqlState)), m_serverMessage(std::move(serverMessage))
    {
    }
    Kind kind() const { return m_kind; }
    // Five characters ("23505"), empty when the server sent none.
    QString sqlState() const { return m_sqlState; }
    // The server's own primary message of a refused statement (the schema's
    // refusals are written for the examinee), empty when it sent none.
    QString serverMessage() const { return m_serverMessage; }
    // The work may succeed later, unchanged, once the server answers again.
    bool connectionFault() const { return m_kind == Kind::Connection; }
    // The server refused the action for lack of a right.
    bool refused() const { return m_sqlState == QLatin1String("42501"); }
    bool uniqueViolation() const { return m_sqlState == QLatin1String("23505"); }

private:
    Kind m_kind;
    QString m_sqlState;
    QString m_serverMessage;
};
