#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// All rows of one query, fetched before the database is let go, so the table
// outlives the connection. A cursor starts on the first row.
class ResultTable
{
public:
    ResultTable() = default;
    ResultTable(QStringList columns, std::vector<std::vector<QVariant>> rows);

    int RowCount() const { return int(m_rows.size()); }
    int ColumnCount() const { return int(m_columns.size()); }
    const QStringList &Columns() const { return m_columns; }
    bool Eof() const { return m_row >= m_rows.size(); }
    void Next();
    void First() { m_row = 0; }

    bool HasField(const QString &name) const { return columnIndex(name) >= 0; }
    // Field of the current row, the column named case-insensitively. Integers
    // read as decimal digits, NULL as the empty text, blobs decoded as UTF-8.
    QString FieldAsString(const QString &name) const;
    QByteArray FieldAsBlob(const QString &name) const;
    int FieldAsInteger(const QString &name) const;  // text that is no number reads as 0

private:
    int columnIndex(const QString &name) const;
    const QVariant &field(const QString &name) const;

    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    size_t m_row = 0;
};
