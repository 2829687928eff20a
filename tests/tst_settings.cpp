#include "AHelper/AppSettings.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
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
        QTest::newRow("not a number") << QByteArray("[Main]\nN=abc\n") << 7;
        QTest::newRow("missing key") << QByteArray("[Main]\nM=1\n") << 7;
        QTest::newRow("other section") << QByteArray("[Other]\nN=5\n") << 7;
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
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("N"), 7, file()), -1);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("N"), QStringLiteral("d"), file()), QString());
        QCOMPARE(ReadIniBool(QStringLiteral("Main"), QStringLiteral("N"), true, file()), false);
        QVERIFY(!WriteIniString(QStringLiteral("Main"), QStringLiteral("N"), QStringLiteral("x"), file()));
        QDir(file()).removeRecursively();
    }

    void booleans()
    {
        write("[Main]\nA=2\nB=0\nC=x\n");
        QVERIFY(ReadIniBool(QStringLiteral("Main"), QStringLiteral("A"), false, file()));
        QVERIFY(!ReadIniBool(QStringLiteral("Main"), QStringLiteral("B"), true, file()));
        QVERIFY(ReadIniBool(QStringLiteral("Main"), QStringLiteral("C"), true, file()));
        QVERIFY(WriteIniBool(QStringLiteral("Main"), QStringLiteral("D"), true, file()));
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("D"), QString(), file()), QStringLiteral("1"));
    }

    void valuesRoundTripAsPlainText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("commas") << "a,b, c";
        QTest::newRow("quotes") << "\"quoted\" and 'single'";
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
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool written = WriteIniString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("2"), file());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (written)
            QSKIP("running as a user that may write read-only folders");
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("A"), QString(), file()), QStringLiteral("1"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Config.ini")});
    }

    void pathRule()
    {
        SetAppDir(dir.path());
        QCOMPARE(IniPath(QStringLiteral("Data\\Config.ini")), dir.filePath(QStringLiteral("Data/Config.ini")));
        QCOMPARE(IniPath(QStringLiteral("data\\config.ini")), QStringLiteral("data\\config.ini"));
        // Settings with their defaults when there is no file at all.
        QCOMPARE(AppSettings::ReadInt(QStringLiteral("FontSize")), 18);
        QCOMPARE(AppSettings::ReadText(QStringLiteral("Skin")), QStringLiteral("Notes Sport (internal)"));
        QCOMPARE(AppSettings::ReadText(QStringLiteral("ExamNO")), QStringLiteral("第 01 考台"));
        QVERIFY(AppSettings::ReadBool(QStringLiteral("ReadTest")));
        QVERIFY(AppSettings::WriteInt(AppSettings::LastTestIdKey(3), 57));
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("LastTestID3"), 0, dir.filePath(QStringLiteral("Data/Config.ini"))), 57);
        SetAppDir(QString());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
