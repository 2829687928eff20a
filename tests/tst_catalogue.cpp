#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "tests/support/TestEnv.h"
#include "users/PasswordHash.h"

#include <QtTest>

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void selectCar_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<QString>("pic");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("exam");
        QTest::newRow("small car") << 1 << "tb_km1_pic" << "vb_km1_1xiaoche" << "vb_km1_1xiaoche_exam";
        QTest::newRow("reinstatement") << 5 << "tb_km1_pic" << "vb_km1_5huifu" << "vb_km1_5huifu_exam";
        QTest::newRow("subject four") << 6 << "tb_km4_pic" << "vb_km4" << "vb_km4_exam";
        QTest::newRow("motorcycle subject four uses km1 pictures") << 7 << "tb_km1_pic" << "vb_km4_4motuo" << "vb_km4_4motuo_exam";
    }
    void selectCar()
    {
        QFETCH(int, car);
        QFETCH(QString, pic);
        QFETCH(QString, main);
        QFETCH(QString, exam);
        SelectCar(car);
        QCOMPARE(CurrentCar, car);
        QCOMPARE(PicTable, pic);
        QCOMPARE(MainView, main);
        QCOMPARE(ExamView, exam);
        QCOMPARE(ChapterView, main + QStringLiteral("_chapter"));
        QCOMPARE(SpecialView, main + QStringLiteral("_special"));
    }

    void selectCarOutsideCatalogueKeepsNames()
    {
        SelectCar(3);
        SelectCar(0);
        QCOMPARE(CurrentCar, 0);
        QCOMPARE(MainView, QStringLiteral("vb_km1_3huoche"));
        SelectCar(9);
        QCOMPARE(PicTable, QStringLiteral("tb_km1_pic"));
    }

    void flagUpdatesAddressOneTable()
    {
        TestEnv env;
        AddWrongTimes(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        AddWrongTimes(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        SetWrongFlag(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        SetWrongFlag(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        SetDidFlag(QStringLiteral("2"), QStringLiteral("tb_km1_chapter1"));
        QCOMPARE(env.value(QStringLiteral("select WrongTimes from tb_km1_chapter1 where id = 1")), QStringLiteral("2"));
        QCOMPARE(env.value(QStringLiteral("select isWrong from tb_km1_chapter1 where id = 1")), QStringLiteral("1"));
        QCOMPARE(env.value(QStringLiteral("select isDid from tb_km1_chapter1 where id = 2")), QStringLiteral("1"));
        // The same id in the next chapter table is untouched.
        QCOMPARE(env.value(QStringLiteral("select WrongTimes || isWrong from tb_km1_chapter2 where id = 1")), QStringLiteral("00"));
        ClearWrongFlag(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        QCOMPARE(env.value(QStringLiteral("select isWrong from tb_km1_chapter1 where id = 1")), QStringLiteral("0"));
        // A missing row changes nothing and reports nothing.
        SetWrongFlag(QStringLiteral("999"), QStringLiteral("tb_km1_chapter1"));
        QVERIFY(env.dialogs.errors.isEmpty());
        // A table outside the catalogue never reaches SQL.
        SetWrongFlag(QStringLiteral("1"), QStringLiteral("tb_user; drop table tb_score"));
        QCOMPARE(env.dialogs.errors.size(), 1);
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_score")), QStringLiteral("0"));
    }

    void loginTimeIsStampedSortably()
    {
        TestEnv env;
        CurrentUserID = QStringLiteral("1");
        UpdateLoginTime();
        const QString stamp = env.value(QStringLiteral("select LoginTime from tb_user where id = 1"));
        QVERIFY(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
        QVERIFY(IsAdministrator());
        CurrentUserID = QStringLiteral("2");
        QVERIFY(!IsAdministrator());
    }

    void passwordsAreHashed()
    {
        const QString hash = HashPassword(QStringLiteral("秘密123"));
        QVERIFY(!hash.contains(QStringLiteral("秘密123")));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(VerifyPassword(hash, QStringLiteral("秘密123")));
        QVERIFY(!VerifyPassword(hash, QStringLiteral("秘密124")));
        QVERIFY(!VerifyPassword(QString(), QString()));
        QVERIFY(HashPassword(QStringLiteral("x")) != HashPassword(QStringLiteral("x")));  // salted
    }

    void onlyTestsMakeCheapHashes()
    {
        // The program's hashes keep their strength; the cheap cost is a test's choice.
        SetPasswordHashCost(PasswordHashCost::Interactive);
        QVERIFY(HashPassword(QStringLiteral("x")).contains(QStringLiteral("$m=65536,t=2,")));
        SetPasswordHashCost(PasswordHashCost::Minimum);
        const QString cheap = HashPassword(QStringLiteral("x"));
        QVERIFY(cheap.contains(QStringLiteral("$m=8,t=1,")));
        QVERIFY(VerifyPassword(cheap, QStringLiteral("x")));
    }

    void suppliedAccounts()
    {
        TestEnv env;
        QCOMPARE(env.value(QStringLiteral("select RealName from tb_user where id = 1")), QStringLiteral("管理员"));
        QVERIFY(VerifyPassword(env.value(QStringLiteral("select PWD from tb_user where id = 1")), QStringLiteral("admin-secret")));
        QCOMPARE(env.value(QStringLiteral("select count(*) from tb_user where RealName = '未登录' and PWD = ''")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
