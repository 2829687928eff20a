/*
 * Writes the score list as XHTML, as a minimal .docx package or as CSV. Each format builds its
 * whole content in memory first. HTML and CSV go through saveFile, which replaces the target only
 * after every byte is written. The .docx goes through ZipWriter, which collects four parts and
 * writes the archive only on close. Text passes through xmlText before reaching XML and through
 * CsvField before reaching CSV, and each write failure reaches cannotWrite, which throws
 * std::runtime_error carrying the path and the underlying reason.
 */
#include "users/ScoreExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <list>
#include <stdexcept>
#include <zip.h>

namespace {

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw std::runtime_error(QStringLiteral("无法写入文件：%1\r\r%2").arg(path, reason).toStdString());
}

void saveFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over path only on commit, so a failed
    // write leaves any earlier file at path unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    file.write(bytes);
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

// XML 1.0 forbids most control characters even when escaped; they cannot
// come from a name typed into an edit, but a damaged row must not break the file.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Tab, LF and CR are the only characters below 0x20 that are kept; for example "A\x01B"
        // becomes "AB". U+FFFE and U+FFFF are also dropped. Surrogate halves are copied as they
        // are, so pairs stay intact.
        if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D)
            if (u != 0xFFFE && u != 0xFFFF)
                out += c;
    }
    return out;
}

QByteArray htmlDocument(const ScoreSheet &sheet)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    // writeDTD writes its text unchanged, which gives the HTML5 doctype ahead of the XHTML root.
    x.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    x.writeStartElement(QStringLiteral("html"));
    x.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    x.writeAttribute(QStringLiteral("lang"), QStringLiteral("zh-CN"));
    x.writeStartElement(QStringLiteral("head"));
    x.writeEmptyElement(QStringLiteral("meta"));
    x.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    x.writeTextElement(QStringLiteral("title"), xmlText(sheet.title));
    x.writeTextElement(QStringLiteral("style"),
                       QStringLiteral("table{border-collapse:collapse}th,td{border:1px solid #888;padding:4px 8px}"));
    x.writeEndElement();  // head
    x.writeStartElement(QStringLiteral("body"));
    x.writeTextElement(QStringLiteral("h1"), xmlText(sheet.title));
    x.writeStartElement(QStringLiteral("table"));
    x.writeStartElement(QStringLiteral("thead"));
    x.writeStartElement(QStringLiteral("tr"));
    for (const QString &h : sheet.headers)
        x.writeTextElement(QStringLiteral("th"), xmlText(h));
    x.writeEndElement();  // tr
    x.writeEndElement();  // thead
    x.writeStartElement(QStringLiteral("tbody"));
    for (const QStringList &row : sheet.rows) {
        x.writeStartElement(QStringLiteral("tr"));
        for (const QString &cell : row)
            x.writeTextElement(QStringLiteral("td"), xmlText(cell));
        x.writeEndElement();
    }
    // writeEndDocument closes every element still open, here tbody, table, body and html, so they
    // need no explicit writeEndElement.
    x.writeEndDocument();
    return bytes;
}

// The WordprocessingML main namespace. Every element and attribute of document.xml is written in
// it, under the prefix w.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

void wordParagraph(QXmlStreamWriter &x, const QString &text, bool bold)
{
    x.writeStartElement(kW, QStringLiteral("p"));
    x.writeStartElement(kW, QStringLiteral("r"));
    if (bold) {
        x.writeStartElement(kW, QStringLiteral("rPr"));
        x.writeEmptyElement(kW, QStringLiteral("b"));
        x.writeEndElement();
    }
    // Line breaks inside a cell become w:br between text runs.
    const QStringList lines = xmlText(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            x.writeEmptyElement(kW, QStringLiteral("br"));
        x.writeStartElement(kW, QStringLiteral("t"));
        // Without xml:space="preserve", Word drops leading and trailing spaces in a w:t.
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(lines[i]);
        x.writeEndElement();
    }
    x.writeEndElement();  // r
    x.writeEndElement();  // p
}

// Writes one table row with one cell per text and one paragraph per cell. Header cells are bold.
void wordRow(QXmlStreamWriter &x, const QStringList &cells, bool header)
{
    x.writeStartElement(kW, QStringLiteral("tr"));
    for (const QString &cell : cells) {
        x.writeStartElement(kW, QStringLiteral("tc"));
        wordParagraph(x, cell, header);
        x.writeEndElement();
    }
    x.writeEndElement();
}

QByteArray wordDocument(const ScoreSheet &sheet)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    // The prefix is declared before the root element, so the root carries the declaration and
    // every nested element can use w:.
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("document"));
    x.writeStartElement(kW, QStringLiteral("body"));
    wordParagraph(x, sheet.title, true);
    x.writeStartElement(kW, QStringLiteral("tbl"));
    x.writeStartElement(kW, QStringLiteral("tblPr"));
    x.writeEmptyElement(kW, QStringLiteral("tblW"));
    // A width of 0 with type auto lets Word size the table to its content.
    x.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("0"));
    x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("auto"));
    x.writeStartElement(kW, QStringLiteral("tblBorders"));
    for (const char *edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        x.writeEmptyElement(kW, QLatin1String(edge));
        x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("single"));
        // sz is in eighths of a point, so 4 gives half-point grey (808080) lines on all four edges
        // and between rows and columns.
        x.writeAttribute(kW, QStringLiteral("sz"), QStringLiteral("4"));
        x.writeAttribute(kW, QStringLiteral("space"), QStringLiteral("0"));
        x.writeAttribute(kW, QStringLiteral("color"), QStringLiteral("808080"));
    }
    x.writeEndElement();  // tblBorders
    x.writeEndElement();  // tblPr
    x.writeStartElement(kW, QStringLiteral("tblGrid"));
    // The grid has one gridCol per header, each without a width, so the column count follows the
    // header row.
    for (int i = 0; i < sheet.headers.size(); ++i)
        x.writeEmptyElement(kW, QStringLiteral("gridCol"));
    x.writeEndElement();
    wordRow(x, sheet.headers, true);
    for (const QStringList &row : sheet.rows)
        wordRow(x, row, false);
    x.writeEndElement();  // tbl
    // A body ends with a paragraph and the section properties.
    wordParagraph(x, QString(), false);
    x.writeStartElement(kW, QStringLiteral("sectPr"));
    x.writeEmptyElement(kW, QStringLiteral("pgSz"));
    // Page sizes are in twentieths of a point: 16838 by 11906 is 297 by 210 mm.
    x.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("16838"));  // A4 landscape
    x.writeAttribute(kW, QStringLiteral("h"), QStringLiteral("11906"));
    x.writeAttribute(kW, QStringLiteral("orient"), QStringLiteral("landscape"));
    x.writeEmptyElement(kW, QStringLiteral("pgMar"));
    for (const char *side : {"top", "right", "bottom", "left"})
        x.writeAttribute(kW, QLatin1String(side), QStringLiteral("1134"));
    x.writeEndElement();  // sectPr
    x.writeEndDocument();
    return bytes;
}

// Declares the types of the package's parts: a default for .rels and .xml files, and an override
// that marks word/document.xml as the main document.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// The package's root relationship, which points to word/document.xml as the office document.
const char kPackageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// The document has no images, styles or other linked parts, so its relationships list is empty.
const char kDocumentRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";

// A zip archive written by libzip; the parts' bytes must live until close.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path) : m_path(path)
    {
        int error = 0;
        // ZIP_TRUNCATE starts an empty archive even when a file already exists at path.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip) {
            zip_error_t ze;
            // zip_open reports failure only as an integer code, so it is wrapped in a zip_error_t
            // to get readable text.
            zip_error_init_with_code(&ze, error);
            const QString reason = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            cannotWrite(path, reason);
        }
    }
    ~ZipWriter()
    {
        // An archive that was never closed successfully is dropped without being written.
        if (m_zip)
            zip_discard(m_zip);
    }
    void add(const char *name, const QByteArray &bytes)
    {
        // zip_source_buffer with freep 0 neither copies nor frees the bytes, and libzip reads them
        // only at zip_close. std::list keeps each element at a fixed address as more are added, so
        // the pointer stays valid.
        m_parts.push_back(bytes);
        const QByteArray &kept = m_parts.back();
        zip_source_t *source = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
        if (!source)
            fail();
        if (zip_file_add(m_zip, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes ownership of the source only when it succeeds, so on failure the
            // source is freed here.
            zip_source_free(source);
            fail();
        }
    }
    void close()
    {
        if (zip_close(m_zip) != 0)
            fail();
        // Cleared only after zip_close succeeds, so the destructor does not discard an archive
        // that is already written. After a failed close, fail reads the error from the still-open
        // archive.
        m_zip = nullptr;
    }

private:
    [[noreturn]] void fail() { cannotWrite(m_path, QString::fromUtf8(zip_strerror(m_zip))); }

    QString m_path;
    zip_t *m_zip = nullptr;
    std::list<QByteArray> m_parts;
};

}  // namespace

void ExportScoresHtml(const QString &path, const ScoreSheet &sheet)
{
    saveFile(path, htmlDocument(sheet));
}

void ExportScoresDocx(const QString &path, const ScoreSheet &sheet)
{
    ZipWriter zip(path);
    // The content types part and the package relationships are what make the zip readable as a
    // .docx; the document relationships and the document itself follow.
    zip.add("[Content_Types].xml", QByteArray(kContentTypes));
    zip.add("_rels/.rels", QByteArray(kPackageRels));
    zip.add("word/_rels/document.xml.rels", QByteArray(kDocumentRels));
    zip.add("word/document.xml", wordDocument(sheet));
    zip.close();
}

QString CsvField(const QString &text)
{
    QString field = text;
    // Spreadsheets run a cell that starts with one of these as a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe is added before the quoting check. For example "=1+1" becomes "'=1+1", and a
    // text starting with CR gets the apostrophe and is then quoted as well.
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char('"')) || field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('\r'))
        || field.contains(QLatin1Char('\n'))) {
        // For example say "hi" becomes "say ""hi""" wrapped in quotes, and a,b becomes "a,b"
        // wrapped in quotes.
        field.replace(QLatin1String("\""), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

void ExportScoresCsv(const QString &path, const ScoreSheet &sheet)
{
    QString text;
    auto addRow = [&text](const QStringList &cells) {
        QStringList fields;
        for (const QString &c : cells)
            fields << CsvField(c);
        // Each row, the header row included, ends with CRLF.
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    addRow(sheet.headers);
    for (const QStringList &row : sheet.rows)
        addRow(row);
    // These three bytes are the UTF-8 byte-order mark, which lets spreadsheet programs detect
    // UTF-8 instead of assuming a local code page.
    saveFile(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}
