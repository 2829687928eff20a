#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The score list as it is exported: a title, a header row and the listed
// rows, each with one text per visible column.
struct ScoreSheet
{
    QString title;
    QStringList headers;
    QVector<QStringList> rows;
};

// Each writer replaces the file at path and throws std::runtime_error when
// it cannot be written.
// HTML: well-formed XHTML in UTF-8, every text escaped.
void ExportScoresHtml(const QString &path, const ScoreSheet &sheet);
// Word: an Office Open XML document (.docx) holding the title and one table.
void ExportScoresDocx(const QString &path, const ScoreSheet &sheet);
// CSV: RFC 4180 (CRLF, quoted where needed, quotes doubled), UTF-8 with a
// byte-order mark. A text that a spreadsheet would run as a formula gets a
// leading apostrophe.
void ExportScoresCsv(const QString &path, const ScoreSheet &sheet);

// One CSV field as written.
QString CsvField(const QString &text);
