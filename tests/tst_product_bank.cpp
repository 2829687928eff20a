// Checks of the supplied question bank as the build produced it.
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QtTest>

class TestProductBank : public QObject
{
    Q_OBJECT
    const QString bank = QStringLiteral(PRODUCT_BANK);

    int count(const QString &sql)
    {
        return Database::Query(bank, sql).FieldAsInteger(QStringLiteral("n"));
    }

private slots:
    void cleanupTestCase() { Database::CloseAll(); }
    void initTestCase()
    {
        SqliteLibrary::Load(SqlcipherLibrary());
        QFile key(QStringLiteral(PRODUCT_KEY_FILE));
        QVERIFY(key.open(QIODevice::ReadOnly));
        Database::SetKey(key.readAll().trimmed());
    }

    void everyExamViewDrawsFreshFullPapers()
    {
        try {
            drawPapers();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void drawPapers()
    {
        for (const CarEntry &car : Cars()) {
            const bool km4 = IsSubjectFour(car.car);
            QStringList first;
            for (int read = 0; read < 2; ++read) {
                ResultTable paper = Database::Query(bank,
                    QStringLiteral("select e.id as id, e.TableName as TableName, m.SpecialID as SpecialID from %1 e join %2 m on m.id = e.id and m.TableName = e.TableName")
                        .arg(car.examView, car.mainView));
                QCOMPARE(paper.RowCount(), km4 ? 50 : 100);
                QCOMPARE(Database::Query(bank, QStringLiteral(" select *  \r\n from %1\r\n").arg(car.examView)).RowCount(),
                         km4 ? 50 : 100);
                int e = 0, c = 0, d = 0;
                QStringList ids;
                for (; !paper.Eof(); paper.Next()) {
                    const QString special = paper.FieldAsString(QStringLiteral("SpecialID"));
                    e += special.contains(QLatin1Char('E'));
                    d += special.contains(QLatin1Char('D'));
                    c += special.contains(QLatin1Char('C'));
                    ids << paper.FieldAsString(QStringLiteral("TableName")) + paper.FieldAsString(QStringLiteral("id"));
                }
                QCOMPARE(e, km4 ? 20 : 40);
                QCOMPARE(c, km4 ? 20 : 60);
                QCOMPARE(d, km4 ? 10 : 0);
                if (read == 0)
                    first = ids;
                else
                    QVERIFY2(first != ids, qPrintable(car.examView));
            }
        }
    }

private slots:
    void everyPictureIsStoredAndDecodes()
    {
        for (const ChapterTable &t : ChapterTables()) {
            QCOMPARE(count(QStringLiteral("select count(*) as n from %1 q left join %2 p on p.PicName = q.PicName "
                                          "where q.PicName <> '' and p.Pic is null").arg(t.table, t.picTable)), 0);
        }
        for (const QString &table : {QStringLiteral("tb_km1_pic"), QStringLiteral("tb_km4_pic")}) {
            for (ResultTable t = Database::Query(bank, QStringLiteral("select PicName, Pic from ") + table); !t.Eof(); t.Next()) {
                QImage image;
                const QString name = t.FieldAsString(QStringLiteral("PicName"));
                QVERIFY2(image.loadFromData(t.FieldAsBlob(QStringLiteral("Pic")), name.endsWith(QLatin1String(".gif")) ? "GIF" : "JPEG"),
                         qPrintable(name));
                QVERIFY(image.width() >= 320 && image.height() >= 180);
            }
        }
    }

    void minimumsAndAnalyses()
    {
        QVERIFY(count(QStringLiteral("select count(*) as n from vb_km1_1xiaoche")) >= 900);
        QVERIFY(count(QStringLiteral("select count(*) as n from vb_km4")) >= 500);
        QVERIFY(count(QStringLiteral("select count(*) as n from vb_km4 where SpecialID like '%D%'")) >= 100);
        QVERIFY(count(QStringLiteral("select count(*) as n from vb_km4_4motuo where SpecialID like '%D%'")) >= 30);
        QVERIFY(count(QStringLiteral("select count(*) as n from tb_km1_chapter2 where PicName <> ''")) >= 150);
        int all = 0, cited = 0;
        for (const ChapterTable &t : ChapterTables()) {
            all += count(QStringLiteral("select count(*) as n from ") + t.table);
            cited += count(QStringLiteral("select count(*) as n from %1 where Analysis like '%《%》%第%条%' or Analysis like '%GB%'").arg(t.table));
            QCOMPARE(count(QStringLiteral("select count(*) as n from %1 where trim(Analysis) = ''").arg(t.table)), 0);
        }
        QVERIFY(all >= 2000);
        QVERIFY2(cited * 100 >= all * 80, qPrintable(QStringLiteral("%1 of %2 analyses name an article or a standard").arg(cited).arg(all)));
    }
};

QTEST_MAIN(TestProductBank)
#include "tst_product_bank.moc"
