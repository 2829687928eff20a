/*
 * Checks the string helpers used by the practice and bank code. These cut text between, before or
 * around markers, build and parse the card cell text number{id}[answer]【state】《table》, work out a
 * question's kind from its topic letters, toggle answer letters, and format question text and
 * percentages.
 */
#include "AHelper/StringHelper.h"
#include "practice/CardText.h"

#include <QtTest>

class TestStrings : public QObject
{
    Q_OBJECT
private slots:
    void copyBetween_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("expected");
        // One cell holds all four marker pairs, including the full-width ones; each pair picks out
        // its own field.
        const QString cell = QStringLiteral("12{345}[]【-1】《tb_x》");
        QTest::newRow("id") << cell << "{" << "}" << "345";
        QTest::newRow("empty answer") << cell << "[" << "]" << "";
        QTest::newRow("state") << cell << QStringLiteral("【") << QStringLiteral("】") << "-1";
        QTest::newRow("table") << cell << QStringLiteral("《") << QStringLiteral("》") << "tb_x";
        // A closer found before the opener gives an empty result, as does a missing closer.
        QTest::newRow("close before open") << "a]b[c]" << "[" << "]" << "";
        // With no opener, the results match a start at -1 plus the opener's length: -1 + 1 = 0
        // gives 'abc', and -1 + 2 = 1 gives 'bcd'.
        QTest::newRow("missing one-char open") << "abc]d" << "[" << "]" << "abc";
        QTest::newRow("missing two-char open") << "abcd>>e" << "<<" << ">>" << "bcd";
        QTest::newRow("missing close") << "a[bc" << "[" << "]" << "";
    }
    void copyBetween()
    {
        QFETCH(QString, text);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, expected);
        QCOMPARE(CopyBetween(text, open, close), expected);
    }

    void copyBeforeAndEnclosed()
    {
        // CopyBefore starts at the index given and stops before the marker: from 2 in 'abcdef' up
        // to 'e' gives 'cd'. A marker that is not found gives an empty string. CopyEnclosed keeps
        // the markers themselves.
        QCOMPARE(CopyBefore(QStringLiteral("12{345}[]"), 0, QStringLiteral("{")), QStringLiteral("12"));
        QCOMPARE(CopyBefore(QStringLiteral("abcdef"), 2, QStringLiteral("e")), QStringLiteral("cd"));
        QCOMPARE(CopyBefore(QStringLiteral("abc"), 0, QStringLiteral("x")), QString());
        QCOMPARE(CopyEnclosed(QStringLiteral("x<<a>>y"), QStringLiteral("<<"), QStringLiteral(">>")), QStringLiteral("<<a>>"));
    }

    void cardCellRoundTrip()
    {
        const QString cell = BuildCardCell(1, QStringLiteral("17"), QStringLiteral("tb_km1_chapter2"));
        QCOMPARE(cell, QStringLiteral("1{17}[]【-1】《tb_km1_chapter2》"));
        CardCell c = ParseCardCell(cell);
        QCOMPARE(c.number, 1);
        QCOMPARE(c.id, QStringLiteral("17"));
        QCOMPARE(c.answer, QString());
        QCOMPARE(c.state, QStringLiteral("-1"));
        QCOMPARE(c.table, QStringLiteral("tb_km1_chapter2"));

        // State 0 counts as wrong and state 2 as right, worth 2 points; the unanswered state -1 is
        // worth 0.
        const QString answered = ReplaceCardAnswer(cell, QString(), QStringLiteral("-1"), QStringLiteral("对"), QStringLiteral("0"));
        QCOMPARE(answered, QStringLiteral("1{17}[对]【0】《tb_km1_chapter2》"));
        QCOMPARE(ParseCardCell(answered).answer, QStringLiteral("对"));
        QVERIFY(CardIsWrong(answered));
        const QString right = ReplaceCardAnswer(answered, QStringLiteral("对"), QStringLiteral("0"), QStringLiteral("错"), QStringLiteral("2"));
        QVERIFY(CardIsRight(right));
        QCOMPARE(CardPoints(right), 2);
        QCOMPARE(CardPoints(cell), 0);
    }

    void kindsAndChoices_data()
    {
        QTest::addColumn<QString>("special");
        QTest::addColumn<int>("kind");
        // C gives 1, D gives 2 and E gives 3. When several are present, the last one decides;
        // lower case counts too.
        QTest::newRow("single") << "AC" << 1;
        QTest::newRow("multiple") << "BDO" << 2;
        QTest::newRow("true/false") << "AEM" << 3;
        QTest::newRow("last found wins") << "CDE" << 3;
        QTest::newRow("lower case") << "ad" << 2;
        QTest::newRow("none") << "ABO" << 0;
    }
    void kindsAndChoices()
    {
        QFETCH(QString, special);
        QFETCH(int, kind);
        QCOMPARE(QuestionKind(special), kind);
    }

    void toggleChoiceKeepsOrder()
    {
        QString s;
        // Letters come back sorted whatever the click order: B, D, A gives 'ABD'. Toggling a
        // letter again removes it, and the key 'OK' changes nothing.
        for (const char *key : {"B", "D", "A"})
            s = ToggleChoice(s, QLatin1String(key));
        QCOMPARE(s, QStringLiteral("ABD"));
        QCOMPARE(ToggleChoice(s, QStringLiteral("D")), QStringLiteral("AB"));
        QCOMPARE(ToggleChoice(s, QStringLiteral("OK")), QStringLiteral("ABD"));
        QCOMPARE(ToggleChoice(QString(), QStringLiteral("OK")), QString());
    }

    void questionTextAndPercent()
    {
        // A true/false question (E) prints no options; other kinds add one option per line,
        // separated by carriage returns.
        QCOMPARE(QuestionText(3, QStringLiteral("问"), QStringLiteral("E"), QStringLiteral("a"), QString(), QString(), QString()),
                 QStringLiteral("3. 问\r\r"));
        QCOMPARE(QuestionText(4, QStringLiteral("问"), QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")),
                 QStringLiteral("4. 问\r\rA. a\rB. b\rC. c\rD. d"));
        QCOMPARE(RightPercent(90, 100), QStringLiteral("90.00%"));
        QCOMPARE(RightPercent(1, 3), QStringLiteral("33.33%"));
        // Zero answered gives 0.00% rather than dividing by zero.
        QCOMPARE(RightPercent(0, 0), QStringLiteral("0.00%"));
    }
};

QTEST_APPLESS_MAIN(TestStrings)
#include "tst_strings.moc"
