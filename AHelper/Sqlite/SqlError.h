#pragma once
#include <QString>
#include <stdexcept>

// An error of the database layer. The text names the failed step, the SQLite
// result code with its description, the statement and SQLite's own message;
// it never carries the database key.
class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
