#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "practice/Readiness.h"
#include "practice/uframStudy.h"
#include "practice/ufrmReport.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

QStringList rowOf(QTableWidget *t, int row)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

void startProgram()
{
    QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), 1));
    QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), false));
    CreateForms();
    frmMain->show();
    QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
    QTRY_VERIFY(!CurrentUserID.isEmpty());
}

QTreeWidget *openGroupTree(int car)
{
    frmMain->navBar()->openItem(car);
    auto *frame = qobject_cast<TframStudy *>(frmMain->navBar()->openFrame());
    return frame ? frame->tree() : nullptr;
}

// The report window of the main window; a test cannot go on without exactly one.
TfrmReport *openReport()
{
    const auto reports = frmMain->findChildren<TfrmReport *>();
    if (reports.size() != 1)
        qFatal("%d report windows", int(reports.size()));
    return reports.first();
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

    void openedFromEachGroupsPracticeTree()
    {
        TestEnv env;
        startProgram();
        // Enter on the entry of group 6 opens group 6's report, with its chapters.
        QTreeWidget *tree = openGroupTree(6);
        QVERIFY(tree);
        const auto entries = tree->findItems(QStringLiteral("学习报告"), Qt::MatchExactly);
        QCOMPARE(entries.size(), 1);
        tree->setCurrentItem(entries.first());
        QTest::keyClick(tree, Qt::Key_Return);
        TfrmReport *w = openReport();
        QVERIFY(w->isVisible());
        QCOMPARE(w->car(), 6);
        QCOMPARE(w->windowTitle(), QStringLiteral("学习报告 - 安全文明驾驶常识"));
        auto *chapters = w->findChild<QTableWidget *>(QStringLiteral("tblChapters"));
        QCOMPARE(chapters->rowCount(), int(FindCar(6)->tables.size()));
        QCOMPARE(chapters->item(0, 0)->text(), QStringLiteral("tb_km4_chapter1 章节"));

        // Enter again: the one window, still group 6.
        QTest::keyClick(tree, Qt::Key_Enter);
        QCOMPARE(openReport(), w);
        QCOMPARE(w->car(), 6);

        // Another group's entry turns the open report to that group.
        tree = openGroupTree(1);
        tree->setCurrentItem(tree->findItems(QStringLiteral("学习报告"), Qt::MatchExactly).first());
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(openReport(), w);
        QCOMPARE(w->car(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("学习报告 - 小车类科目一"));
        QCOMPARE(chapters->rowCount(), int(FindCar(1)->tables.size()));
        QCOMPARE(chapters->item(0, 0)->text(), QStringLiteral("tb_km1_chapter1 章节"));
        QVERIFY(env.dialogs.errors.isEmpty());
        w->close();
        DestroyForms();
        CurrentUserID.clear();
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_ui_report.moc"
