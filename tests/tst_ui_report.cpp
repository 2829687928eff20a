#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "practice/Readiness.h"
#include "practice/ufrmReport.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

namespace {

QStringList rowOf(QTableWidget *t, int row)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

}  // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void showsTheLoggedInExamineesReadiness()
    {
        TestEnv env;
        SelectCar(1);
        CurrentUserID.clear();
        SqliteLearnerRecord record;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto answer = [&](qint64 user, const char *uid, bool right) {
            record.RecordAnswer({user, QLatin1String(uid), now.addSecs(-60), QStringLiteral("A"), right, AnswerSource::Practice});
        };
        answer(3, "k1c1-0001", true);
        answer(3, "k1c1-0001", true);
        answer(3, "k1c1-0002", false);
        answer(4, "k1c2-0001", true);  // someone else's

        TfrmReport w;
        auto *pass = w.findChild<QLabel *>(QStringLiteral("lblPass"));
        auto *explain = w.findChild<QLabel *>(QStringLiteral("lblExplain"));
        auto *chapters = w.findChild<QTableWidget *>(QStringLiteral("tblChapters"));
        auto *weak = w.findChild<QTableWidget *>(QStringLiteral("tblWeak"));
        QVERIFY(pass && explain && chapters && weak);

        // Nobody logged in: no one's record to show.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(pass->text().contains(QStringLiteral("请先登录")));
        QCOMPARE(chapters->rowCount(), 0);
        QCOMPARE(weak->rowCount(), 0);

        CurrentUserID = QStringLiteral("3");
        w.Refresh();
        QVERIFY(env.dialogs.errors.isEmpty());
        QCOMPARE(chapters->rowCount(), 4);
        QCOMPARE(rowOf(chapters, 0), (QStringList{QStringLiteral("tb_km1_chapter1 章节"), QStringLiteral("50%（2/4）"), QStringLiteral("67%")}));
        QCOMPARE(rowOf(chapters, 1), (QStringList{QStringLiteral("tb_km1_chapter2 章节"), QStringLiteral("0%（0/4）"), QStringLiteral("—")}));
        // The single-choice topic holds the one wrong answer: weakest, first.
        QVERIFY(weak->rowCount() >= 1 && weak->rowCount() <= kWeakestTopics);
        QCOMPARE(rowOf(weak, 0).first(), TopicName(QLatin1Char('C')));
        QCOMPARE(rowOf(weak, 0).last(), QStringLiteral("0%"));
        QVERIFY(pass->text().contains(QStringLiteral("通过可能")));
        QVERIFY(explain->text().contains(QStringLiteral("90分及以上")));

        // A new answer shows on the next refresh.
        answer(3, "k1c2-0003", true);
        w.Refresh();
        QCOMPARE(rowOf(chapters, 1), (QStringList{QStringLiteral("tb_km1_chapter2 章节"), QStringLiteral("25%（1/4）"), QStringLiteral("100%")}));
        CurrentUserID.clear();
    }

    void openedFromTheMainWindowsMenu()
    {
        TestEnv env;
        CreateForms();
        frmMain->LoadDefaultUser();
        SelectCar(1);
        auto *menu = frmMain->findChild<QMenu *>(QStringLiteral("pmQuickMenu"));
        QVERIFY(menu);
        QAction *report = menu->findChild<QAction *>(QStringLiteral("mniQuickReport"));
        QVERIFY(report);
        QCOMPARE(report->text(), QStringLiteral("学习报告"));
        report->trigger();
        auto *w = frmMain->findChild<TfrmReport *>();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->findChild<QTableWidget *>(QStringLiteral("tblChapters"))->rowCount(), 4);  // the default examinee's report
        QVERIFY(env.dialogs.errors.isEmpty());
        report->trigger();  // once, in front
        QCOMPARE(frmMain->findChildren<TfrmReport *>().size(), 1);
        w->close();
        DestroyForms();
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_ui_report.moc"
