#pragma once
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QVector>

// Reads an exported score file back with readers that share no code with
// the writers: Python's html.parser (after an XML well-formedness check),
// its csv module and python-docx. Returns the rows of the file's table,
// header first; on failure the rows are empty and error says why.
inline QVector<QStringList> ReadExportedTable(const QString &format, const QString &path, QString *error)
{
    static const char *const html = R"(
import json, sys, xml.etree.ElementTree as ET
from html.parser import HTMLParser
ET.parse(sys.argv[1])  # well-formed XHTML, or an exception
class Table(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag in ('td', 'th'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            self.rows[-1].append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
t = Table()
t.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(t.rows))
)";
    static const char *const csv = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)";
    static const char *const docx = R"(
import docx, json, sys
d = docx.Document(sys.argv[1])
print(json.dumps([[c.text for c in r.cells] for r in d.tables[0].rows]))
)";
    const char *script = format == QLatin1String("html") ? html : format == QLatin1String("csv") ? csv : docx;
    // Debian's interpreter carries python3-docx; a private one on PATH may not.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    QVector<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}
