/*
 * Tests the INI helpers and AppSettings against a Config.ini in a temporary folder, which init
 * deletes before each test. The cases cover integer parsing with defaults and fixed fall-backs,
 * booleans, values kept as plain text, and in-place edits that keep comments and other sections.
 * They also cover whole-file replacement with removal of stale temporaries, GB18030 files kept in
 * their encoding, and undecodable files left untouched. For the concurrency case the binary starts
 * itself twice with --write-keys; main sends such a call to writeKeys before any QCoreApplication
 * exists, so both children write one file while the parent waits.
 */
#include "AHelper/AppSettings.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"
#include "tests/support/FilePermissions.h"

#include <QStringEncoder>
#include <QtTest>

namespace {
// A child process of this test: writes count keys named prefix1, prefix2, ...
int writeKeys(const QString &file, const QString &prefix, int count)
{
    // Keys run from prefix1 to prefix<count>. The first failed write ends the child with exit code
    // 1, which the parent's exitCode check catches.
    for (int i = 1; i <= count; ++i)
        if (!WriteIniInteger(QStringLiteral("Main"), prefix + QString::number(i), i, file))
            return 1;
    return 0;
}

QByteArray gb18030(const QString &text)
{
    // Gives the exact GB18030 bytes, so the test can write a file in that encoding and search the
    // rewritten file for them.
    QStringEncoder encoder("GB18030");
    return encoder(text);
}
}  // namespace

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Every test uses the same path in the one folder owned by the test object; init clears the
    // file between tests.
    QString file() const { return dir.filePath(QStringLiteral("Config.ini")); }
    void write(const QByteArray &text)
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void init() { QFile::remove(file()); }

    void integers_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("[Main]\nN=42\n") << 42;
        QTest::newRow("hex") << QByteArray("[Main]\nN=0x1F\n") << 31;
        // Text that is not a number, a missing key and a key in another section all yield the
        // caller's default of 7.
        QTest::newRow("not a number") << QByteArray("[Main]\nN=abc\n") << 7;
        QTest::newRow("missing key") << QByteArray("[Main]\nM=1\n") << 7;
        QTest::newRow("other section") << QByteArray("[Other]\nN=5\n") << 7;
        // Section and key names match regardless of case.
        QTest::newRow("case-insensitive names") << QByteArray("[main]\nn=9\n") << 9;
    }
    void integers()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        write(content);
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("N"), 7, file()), expected);
    }

    void fallbacksWhenTheFileCannotBeRead()
    {
        // A missing file reads as defaults; a file that can't be read gives the fixed fall-backs.
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("N"), 7, file()), 7);
        QDir().mkpath(file());  // a folder where the file should be
        // With a folder in the file's place, the reads return -1, an empty string and false
        // instead of the given defaults, and the write fails.
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("N"), 7, file()), -1);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("N"), QStringLiteral("d"), file()), QString());
        QCOMPARE(ReadIniBool(QStringLiteral("Main"), QStringLiteral("N"), true, file()), false);
        QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("N"), QStringLiteral("x"), file()));
        // Removes the folder so later tests can create the file again.
        QDir(file()).removeRecursively();
    }

    void booleans()
    {
        // A=2 reads as true and B=0 as false; C=x is not a number, so the default true comes back.
        write("[Main]\nA=2\nB=0\nC=x\n");
        QVERIFY(ReadIniBool(QStringLiteral("Main"), QStringLiteral("A"), false, file()));
        QVERIFY(!ReadIniBool(QStringLiteral("Main"), QStringLiteral("B"), true, file()));
        QVERIFY(ReadIniBool(QStringLiteral("Main"), QStringLiteral("C"), true, file()));
        QVERIFY(WriteIniBool(QStringLiteral("Main"), QStringLiteral("D"), true, file()));
        // A boolean is stored as the text 1.
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("D"), QString(), file()), QStringLiteral("1"));
    }

    void valuesRoundTripAsPlainText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("commas") << "a,b, c";
        QTest::newRow("quotes") << "\"quoted\" and 'single'";
        // Text that looks like a QSettings variant must come back unchanged, not decoded.
        QTest::newRow("at sign") << "@Variant(abc)";
        QTest::newRow("chinese") << QStringLiteral("澄川考场 第 01 考台");
        QTest::newRow("equals and brackets") << "x=[y]";
        QTest::newRow("skin name") << "The Frog (internal)";
    }
    void valuesRoundTripAsPlainText()
    {
        QFETCH(QString, value);
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("K"), value, file()));
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("K"), QString(), file()), value);
    }

    void writesKeepOtherLinesAndReplaceInPlace()
    {
        // The expected text shows A rewritten on its own line, B placed after the section's last
        // key and before the blank line, and a new section appended after a blank line.
        write("; comment\n[Main]\nA=1\n\n[Other]\nA=2\n");
        QVERIFY(WriteIniInteger(QStringLiteral("Main"), QStringLiteral("A"), 5, file()));
        QVERIFY(WriteIniInteger(QStringLiteral("Main"), QStringLiteral("B"), 6, file()));
        QVERIFY(WriteIniInteger(QStringLiteral("New"), QStringLiteral("C"), 7, file()));
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("; comment\n[Main]\nA=5\nB=6\n\n[Other]\nA=2\n\n[New]\nC=7\n"));
    }

    void writeIsAtomic()
    {
        // The file is replaced whole: no temporary file stays behind and a
        // read-only folder leaves the old content untouched.
        write("[Main]\nA=1\n");
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("2"), file()));
        // Only Config.ini is in the folder after a successful write, so no temporary file was left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Config.ini")});
        // The folder loses write permission only around this one write. Permissions come back
        // before any QVERIFY can leave the test, so a failure still leaves a folder that can be
        // deleted.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        bool written;
        {
            FilePermissionsEnforced enforced;
            written = WriteIniString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("3"), file());
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("A"), QString(), file()), QStringLiteral("2"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Config.ini")});
    }

    void staleTemporariesOfKilledWritesAreRemovedByTheNextWrite()
    {
        write("[Main]\nA=1\n");
        // The stale names imitate leftovers of interrupted writes. The kept names include a
        // six-letter word, a seven-digit suffix and another file's name, and all must survive.
        const QStringList stale = {QStringLiteral("Config.ini.tmp-aB3dE9"), QStringLiteral("Config.ini.Xk29Qa"),
                                   QStringLiteral("Config.ini.q7w2e1")};
        const QStringList kept = {QStringLiteral("Config.ini.backup"), QStringLiteral("Config.ini.bak"),
                                  QStringLiteral("Config.ini.1234567"), QStringLiteral("Other.ini.Xk29Qa")};
        for (const QString &name : stale + kept) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Main]\nA=half");
        }
        QVERIFY(WriteIniInteger(QStringLiteral("Main"), QStringLiteral("A"), 2, file()));
        QStringList expected = kept;
        expected << QStringLiteral("Config.ini");
        // QDir lists entries by name, so the expected list is sorted to match.
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
    }

    void concurrentWritersLoseNoKey()
    {
        // Two processes write 40 keys each, one key per call, at the same time.
        constexpr int perWriter = 40;
        QProcess first, second;
        for (QProcess *p : {&first, &second})
            p->setProgram(QCoreApplication::applicationFilePath());
        first.setArguments({QStringLiteral("--write-keys"), file(), QStringLiteral("First"), QString::number(perWriter)});
        second.setArguments({QStringLiteral("--write-keys"), file(), QStringLiteral("Second"), QString::number(perWriter)});
        first.start();
        second.start();
        // Each child gets up to two minutes. A key lost by either writer reads back as the default
        // 0 in the loop below.
        QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        for (int i = 1; i <= perWriter; ++i) {
            QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("First%1").arg(i), 0, file()), i);
            QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("Second%1").arg(i), 0, file()), i);
        }
    }

    void fileInGb18030IsReadAndKeptInItsEncoding()
    {
        const QString room = QStringLiteral("澄川考场 第二考场");
        // CRLF line ends and a GB18030 body, written to the file as raw bytes.
        const QByteArray original = gb18030(QStringLiteral("[Main]\r\nExamRoom=") + room + QStringLiteral("\r\n"));
        write(original);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("ExamRoom"), QString(), file()), room);
        // An unrelated write keeps the Chinese text, in the file's own encoding.
        QVERIFY(WriteIniString(QStringLiteral("Main"), QStringLiteral("SoftName"), QStringLiteral("驾考𠀀"), file()));
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Finding the room's GB18030 bytes shows the untouched line was not re-encoded by the
        // write.
        QVERIFY(bytes.contains(gb18030(room)));
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("ExamRoom"), QString(), file()), room);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("SoftName"), QString(), file()), QStringLiteral("驾考𠀀"));
    }

    void undecodableFileIsNeverRewritten()
    {
        // Bytes that do not decode as text; the refused write must leave them exactly as they
        // were.
        const QByteArray original("[Main]\nExamRoom=\xff\xfe\xff\n");
        write(original);
        QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("1"), file()));
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }

    void blanksAfterTheEqualsSignBelongToTheValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("leading blank") << QByteArray("K= TARV") << " TARV" << 7;
        // A trailing blank, tab and CR are dropped, while a blank right after the equals sign
        // stays in the text.
        QTest::newRow("blanks at the line end") << QByteArray("K=TARV \t\r") << "TARV" << 7;
        // A blank before the equals sign does not become part of the key, and the integer read
        // still gets 42 from " 42".
        QTest::newRow("number with blanks") << QByteArray("K = 42 ") << " 42" << 42;
        // An empty value reads as an empty string rather than the default, but as an integer it
        // gives the default 7.
        QTest::newRow("empty") << QByteArray("K=") << "" << 7;
    }
    void blanksAfterTheEqualsSignBelongToTheValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(int, number);
        write("[Main]\n" + line + "\n");
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("K"), QStringLiteral("none"), file()), text);
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("K"), 7, file()), number);
    }

    void pathRule()
    {
        // IniPath resolves against the folder set here; the reset at the end keeps later tests
        // from inheriting it.
        SetAppDir(dir.path());
        QCOMPARE(IniPath(QStringLiteral("Data\\Config.ini")), dir.filePath(QStringLiteral("Data/Config.ini")));
        // The lower-case spelling comes back unchanged, so the mapping depends on the exact case.
        QCOMPARE(IniPath(QStringLiteral("data\\config.ini")), QStringLiteral("data\\config.ini"));
        // Settings with their defaults when there is no file at all.
        QCOMPARE(AppSettings::ReadInt(QStringLiteral("FontSize")), 18);
        QCOMPARE(AppSettings::ReadText(QStringLiteral("Skin")), QStringLiteral("Notes Sport (internal)"));
        QCOMPARE(AppSettings::ReadText(QStringLiteral("ExamNO")), QStringLiteral("第 01 考台"));
        QVERIFY(AppSettings::ReadBool(QStringLiteral("ReadTest")));
        // LastTestIdKey(3) names the key LastTestID3 in [Main] of Data/Config.ini, as the next
        // line reads back.
        QVERIFY(AppSettings::WriteInt(AppSettings::LastTestIdKey(3), 57));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID3"), 0, dir.filePath(QStringLiteral("Data/Config.ini"))), 57);
        SetAppDir(QString());
    }
};

int main(int argc, char **argv)
{
    // Child mode needs exactly four arguments after the program name and is checked before any
    // QCoreApplication is made.
    if (argc == 5 && qstrcmp(argv[1], "--write-keys") == 0)
        return writeKeys(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
