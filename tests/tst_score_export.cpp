/*
 * Checks the HTML, DOCX and CSV score writers. Each writes one sheet whose cells hold markup
 * characters, quotes, commas, a newline, an empty cell and a leading equals sign. The file is then
 * read back through ReadExportedTable and compared cell by cell with the headers followed by the
 * rows. One data table drives both the read-back test and the unwritable-path test, so every
 * writer goes through both. A byte-exact CSV check pins the quoting, the CRLF line ends and the
 * leading UTF-8 byte order mark.
 */
#include "users/ScoreExport.h"
#include "tests/support/ExportReaders.h"

#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using Writer = void (*)(const QString &, const ScoreSheet &);
// Registers the function-pointer type so a QTest data column can carry a writer and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Writer)

namespace {

// Seven column titles for the tricky sheet; the read-back expects them as its first row.
const QStringList kHeaders = {QStringLiteral("考生姓名"), QStringLiteral("考试科目"), QStringLiteral("考试分数"),
                              QStringLiteral("回答正确数"), QStringLiteral("回答错误数"), QStringLiteral("正确率"),
                              QStringLiteral("考试时间")};

// Rows that break a writer which forgets to escape or quote.
ScoreSheet trickySheet()
{
    ScoreSheet s;
    // The title also holds markup characters, but the read-back compares only the headers and the
    // rows.
    s.title = QStringLiteral("全真模拟成绩 <&>");
    s.headers = kHeaders;
    s.rows = {
        {QStringLiteral("张三"), QStringLiteral("【小车类科目一 C1/C2/C3/C4】"), QStringLiteral("95"), QStringLiteral("95"),
         QStringLiteral("5"), QStringLiteral("95.00%"), QStringLiteral("2024-03-10 08:00:00")},
        {QStringLiteral("O'Brien, \"Jr\""), QStringLiteral("<b>&amp;</b> & </td>"), QStringLiteral("88"),
         QStringLiteral("44"), QStringLiteral("6"), QStringLiteral("88.00%"), QStringLiteral("2024-03-11 00:00:00")},
        {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("第一行\n第二行"), QStringLiteral("0"),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00%"), QString()},
    };
    return s;
}

}  // namespace

class TestScoreExport : public QObject
{
    Q_OBJECT
private slots:
    void readBackHoldsEveryRow_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("html") << "html" << Writer(&ExportScoresHtml);
        QTest::newRow("docx") << "docx" << Writer(&ExportScoresDocx);
        QTest::newRow("csv") << "csv" << Writer(&ExportScoresCsv);
    }
    void readBackHoldsEveryRow()
    {
        QFETCH(QString, format);
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("成绩.") + format);
        // An older file of the same name is replaced, not appended to.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 4096 filler bytes: if a writer appended, or overwrote only the start, leftover bytes
        // would reach the reader and the comparison would fail.
        old.write(QByteArray(4096, 'x'));
        old.close();

        const ScoreSheet sheet = trickySheet();
        writer(path, sheet);

        QString error;
        const QVector<QStringList> rows = ReadExportedTable(format, path, &error);
        QVERIFY2(!rows.isEmpty(), qPrintable(error));
        // Index 0 of expected is the header row, so expected[3] below is the third data row, the
        // one whose name starts with an equals sign; only the CSV writer prefixes it with an
        // apostrophe.
        QVector<QStringList> expected = {sheet.headers};
        expected << sheet.rows;
        // A spreadsheet must not run an exported name as a formula.
        if (format == QLatin1String("csv"))
            expected[3][0].prepend(QLatin1Char('\''));
        QCOMPARE(rows, expected);
    }

    void csvIsRfc4180WithByteOrderMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.csv"));
        ScoreSheet sheet;
        sheet.headers = {QStringLiteral("a"), QStringLiteral("b")};
        sheet.rows = {{QStringLiteral("x,y"), QStringLiteral("say \"hi\"")}, {QStringLiteral("-3"), QStringLiteral("1\r\n2")}};
        ExportScoresCsv(path, sheet);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Fields holding a comma, a quote or CR LF are wrapped in quotes with inner quotes
        // doubled, while -3 is not quoted but gets the same apostrophe guard as a formula.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "a,b\r\n"
                                         "\"x,y\",\"say \"\"hi\"\"\"\r\n"
                                         "'-3,\"1\r\n2\"\r\n"));
    }

    void unwritablePathThrows_data() { readBackHoldsEveryRow_data(); }
    void unwritablePathThrows()
    {
        QFETCH(QString, format);
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        // Two missing folder levels make the open fail for every format, and the writer must throw
        // rather than create them.
        const QString path = dir.filePath(QStringLiteral("missing/folder/s.") + format);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer(path, trickySheet()));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestScoreExport)
#include "tst_score_export.moc"
