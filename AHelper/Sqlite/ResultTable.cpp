/*
 * Holds the rows of one query, fetched in full, and reads fields of the row under a cursor by
 * column name. Next moves the cursor up to one past the last row, where Eof turns true. field()
 * finds the column case-insensitively and throws SqlError on an empty table, an unknown name or a
 * cursor at the end; the FieldAs readers convert the QVariant it returns.
 */
#include "AHelper/Sqlite/ResultTable.h"
#include "AHelper/Sqlite/SqlError.h"

ResultTable::ResultTable(QStringList columns, std::vector<std::vector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

void ResultTable::Next()
{
    // The cursor stops at one past the last row, so calling Next again at the end keeps Eof true.
    if (m_row < m_rows.size())
        ++m_row;
}

int ResultTable::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant &ResultTable::field(const QString &name) const
{
    // The empty table is checked first, so an unknown name on an empty table reports the empty
    // dataset.
    if (m_rows.empty())
        throw SqlError(QStringLiteral("Field %1 Not found. Empty dataset").arg(name));
    const int col = columnIndex(name);
    if (col < 0)
        throw SqlError(QStringLiteral("Field not found in dataset: %1").arg(name));
    if (Eof())
        throw SqlError(QStringLiteral("Table is at End of File"));
    return m_rows[m_row][size_t(col)];
}

QString ResultTable::FieldAsString(const QString &name) const
{
    const QVariant &v = field(name);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QByteArray ResultTable::FieldAsBlob(const QString &name) const
{
    const QVariant &v = field(name);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // A NULL field becomes an empty QString here, and so an empty byte array.
    return v.toString().toUtf8();
}

int ResultTable::FieldAsInteger(const QString &name) const
{
    // " 42 " reads as 42, while "4x" fails toInt and reads as 0.
    return FieldAsString(name).trimmed().toInt();
}
