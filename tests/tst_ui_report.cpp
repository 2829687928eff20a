/*
 * Qt Test suite for the learning report window TfrmReport: what it shows for the logged-in
 * examinee, how it is opened from the main window, its score chart and its keyboard path. Tests
 * seed data in one of two ways: answers go through SqliteLearnerRecord, and exam scores are
 * inserted into tb_score with Database::Exec. Each test then sets CurrentUserID and the selected
 * group and reads the report's named tables, labels, ScoreChart and accessible text. When opened
 * from the quick menu or from a group's practice tree entry, the window is expected to exist once
 * and be reused, with the tree entry turning it to that group. The weak-topic buttons start a
 * topic practice of the report's group in the main window and close the report. With no cleanup
 * slot, each test clears CurrentUserID and destroys forms itself.
 */
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "practice/CardText.h"
#include "practice/Readiness.h"
#include "practice/ScoreChart.h"
#include "practice/uframStudy.h"
#include "practice/ufrmReport.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/PracticeDriver.h"
#include "tests/support/TestEnv.h"

#include <QAccessible>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

using namespace PracticeDriver;

// Returns every cell text of one row, using an empty string for cells with no item, so the list
// always has one entry per column.
QStringList rowOf(QTableWidget *t, int row)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

// Returns null when openGroup gives no frame, so callers check before using the tree.
QTreeWidget *openGroupTree(int car)
{
    TframStudy *frame = openGroup(car);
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

// The y values of the chart's series with this name; the x values must count 1, 2, 3 …
QList<int> seriesScores(QChart *chart, const QString &name, QString *fault)
{
    for (QAbstractSeries *s : chart->series())
        if (s->name() == name) {
            QList<int> ys;
            // The static_cast assumes the named series is an XY series.
            const QList<QPointF> points = static_cast<QXYSeries *>(s)->points();
            for (int i = 0; i < points.size(); ++i) {
                if (points[i].x() != i + 1)
                    *fault = QStringLiteral("point %1 at x %2").arg(i).arg(points[i].x());
                ys << int(points[i].y());
            }
            return ys;
        }
    *fault = QStringLiteral("no series ") + name;
    return {};
}

// Maps a shown topic name back to its letter by trying each letter from A to R through TopicName;
// a null QChar means no letter matched.
QChar topicLetter(const QString &name)
{
    for (char letter = 'A'; letter <= 'R'; ++letter)
        if (TopicName(QLatin1Char(letter)) == name)
            return QLatin1Char(letter);
    return QChar();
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
        // Cleared so the first show of the report has nobody logged in.
        CurrentUserID.clear();
        SqliteLearnerRecord record;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto answer = [&](qint64 user, const char *uid, bool right) {
            record.RecordAnswer({user, QLatin1String(uid), now.addSecs(-60), QStringLiteral("A"), right, AnswerSource::Practice});
        };
        // Examinee 3 answers k1c1-0001 right twice and k1c1-0002 wrong; examinee 4's answer must
        // not count in examinee 3's report.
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
        // Group 1 has four chapter tables, one row each.
        QCOMPARE(chapters->rowCount(), 4);
        // Chapter 1: two of its four questions answered (50%, shown as 2/4), and two of the three
        // answers right, shown rounded as 67%.
        QCOMPARE(rowOf(chapters, 0), (QStringList{QStringLiteral("tb_km1_chapter1 章节"), QStringLiteral("50%（2/4）"), QStringLiteral("67%")}));
        // No answers in chapter 2: 0 of 4 questions, and a dash instead of an accuracy figure.
        QCOMPARE(rowOf(chapters, 1), (QStringList{QStringLiteral("tb_km1_chapter2 章节"), QStringLiteral("0%（0/4）"), QStringLiteral("—")}));
        // The single-choice topic holds the one wrong answer: weakest, first.
        QVERIFY(weak->rowCount() >= 1 && weak->rowCount() <= kWeakestTopics);
        QCOMPARE(rowOf(weak, 0).first(), TopicName(QLatin1Char('C')));
        QCOMPARE(rowOf(weak, 0).at(2), QStringLiteral("0%"));
        QVERIFY(pass->text().contains(QStringLiteral("通过可能")));
        QVERIFY(explain->text().contains(QStringLiteral("90分及以上")));

        // A new answer shows on the next refresh.
        answer(3, "k1c2-0003", true);
        w.Refresh();
        // One right answer in chapter 2 gives 1 of 4 questions (25%) and an accuracy of 100%.
        QCOMPARE(rowOf(chapters, 1), (QStringList{QStringLiteral("tb_km1_chapter2 章节"), QStringLiteral("25%（1/4）"), QStringLiteral("100%")}));
        CurrentUserID.clear();
    }

    void openedFromTheMainWindowsMenu()
    {
        TestEnv env;
        // Builds the forms and loads the default user directly rather than going through
        // startProgram.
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
        // A second trigger must not create another window; the count check below holds it to one.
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
        // One chapter row for each table of group 6.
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

    void scoresChartShowsTheExamineesScoresOfTheGroupAndThePassLine_data()
    {
        QTest::addColumn<qint64>("examinee");
        QTest::addColumn<int>("car");
        QTest::addColumn<QList<int>>("scores");
        // Examinee 3 in group 1 expects 60, 81, 92, ordered by CreateTime (08:00 and 18:30 on one
        // day, then the next day), although 92 is inserted first.
        QTest::newRow("hand-in order, not insertion order") << qint64(3) << 1 << QList<int>{60, 81, 92};
        QTest::newRow("another group of the same examinee") << qint64(3) << 6 << QList<int>{70};
        QTest::newRow("another examinee") << qint64(4) << 1 << QList<int>{99};
        QTest::newRow("no scores") << qint64(5) << 1 << QList<int>{};
    }
    void scoresChartShowsTheExamineesScoresOfTheGroupAndThePassLine()
    {
        QFETCH(qint64, examinee);
        QFETCH(int, car);
        QFETCH(QList<int>, scores);
        TestEnv env;
        // Only UserID, Car, Score and CreateTime vary; the counts and the percent are filler
        // values.
        const QString insert = QStringLiteral("INSERT INTO tb_score (UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                              "VALUES (?, ?, ?, 0, 0, '', ?)");
        Database::Exec(env.dataFile(), insert, {3, 1, 92, QStringLiteral("2024-03-02 09:00:00")});
        Database::Exec(env.dataFile(), insert, {3, 1, 60, QStringLiteral("2024-03-01 08:00:00")});
        Database::Exec(env.dataFile(), insert, {3, 1, 81, QStringLiteral("2024-03-01 18:30:05")});
        Database::Exec(env.dataFile(), insert, {3, 6, 70, QStringLiteral("2024-03-01 10:00:00")});
        Database::Exec(env.dataFile(), insert, {4, 1, 99, QStringLiteral("2024-03-01 10:00:00")});
        SelectCar(car);
        CurrentUserID = QString::number(examinee);
        TfrmReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(env.dialogs.errors.isEmpty());
        auto *chart = w.findChild<ScoreChart *>();
        QVERIFY(chart);
        // Either the chart view or the no-scores label is shown, never both.
        QCOMPARE(chart->view()->isVisibleTo(&w), !scores.isEmpty());
        QCOMPARE(chart->noScores()->isVisibleTo(&w), scores.isEmpty());
        if (scores.isEmpty()) {
            QVERIFY(chart->noScores()->text().startsWith(QStringLiteral("还没有模拟考试成绩")));
            QVERIFY(chart->view()->chart()->series().isEmpty());
            CurrentUserID.clear();
            return;
        }
        QString fault;
        QCOMPARE(seriesScores(chart->view()->chart(), QStringLiteral("成绩"), &fault), scores);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The pass line runs at 90 across every score.
        auto *pass = qobject_cast<QLineSeries *>(chart->view()->chart()->series().constFirst());
        QVERIFY(pass);
        QCOMPARE(pass->name(), QStringLiteral("及格线 90"));
        QCOMPARE(pass->count(), 2);
        QCOMPARE(pass->at(0).y(), 90.0);
        QCOMPARE(pass->at(1).y(), 90.0);
        // The pass line must span every score; with three scores it starts at x ≤ 1 and ends at x
        // ≥ 3.
        QVERIFY(pass->at(0).x() <= 1 && pass->at(1).x() >= scores.size());
        // A screen reader hears the scores.
        QStringList spoken;
        for (int s : scores)
            spoken << QString::number(s);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(chart->view());
        QVERIFY(view);
        QVERIFY(view->text(QAccessible::Name).startsWith(QStringLiteral("模拟考试成绩：")));
        // The scores are spoken joined with 、 and followed by " 分", for example "60、81、92 分".
        QVERIFY2(view->text(QAccessible::Name).contains(spoken.join(QStringLiteral("、")) + QStringLiteral(" 分")),
                 qPrintable(view->text(QAccessible::Name)));
        QVERIFY(view->text(QAccessible::Name).contains(QStringLiteral("及格线 90")));
        QVERIFY(chart->view()->focusPolicy() & Qt::TabFocus);
        CurrentUserID.clear();
    }

    void tabWalksEveryControlOnceAndReachesClose()
    {
        TestEnv env;
        startProgram();
        openGroup(1)->RunEntry(QStringLiteral("学习报告"));
        TfrmReport *w = openReport();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *chapters = w->findChild<QTableWidget *>(QStringLiteral("tblChapters"));
        chapters->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(chapters));
        // From the first table, Tab visits each control once on its way to
        // 关闭: no table keeps the keyboard walking its cells.
        QList<QWidget *> visited{chapters};
        auto *close = w->findChild<QPushButton *>(QStringLiteral("btnClose"));
        QVERIFY(close);
        // The cap of 40 ends the loop if Tab never reaches 关闭; any cycle fails the duplicate check
        // first.
        while (QApplication::focusWidget() != close && visited.size() < 40) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!visited.contains(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->objectName() + QStringLiteral(" twice")));
            visited << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(close));
        // The weak-topic table must lie on the path to the close button.
        QVERIFY(visited.contains(w->findChild<QTableWidget *>(QStringLiteral("tblWeak"))));
        w->close();
        DestroyForms();
        CurrentUserID.clear();
    }

    void eachWeakTopicsButtonPractisesThatTopicOfTheReportsGroup_data()
    {
        QTest::addColumn<int>("car");
        QTest::newRow("the group in practice") << 1;
        QTest::newRow("another group than the one in practice") << 6;
    }
    void eachWeakTopicsButtonPractisesThatTopicOfTheReportsGroup()
    {
        QFETCH(int, car);
        TestEnv env;
        startProgram();
        // The report is opened for the row's group before group 1 is put in practice, so the
        // report's group can differ from the practised one.
        TframStudy *frame = openGroup(car);
        QVERIFY(frame);
        frame->RunEntry(QStringLiteral("学习报告"));
        TfrmReport *w = openReport();
        // Group 1 is the one in practice when the button is pressed.
        frame = openGroup(1);
        frame->RunEntry(QStringLiteral("顺序练习"));
        QCOMPARE(frmMain->cardCar(), 1);

        auto *weak = w->findChild<QTableWidget *>(QStringLiteral("tblWeak"));
        // At least three rows are needed because the Tab walk below reaches the third button.
        QVERIFY(weak->rowCount() >= 3);
        QList<QPushButton *> buttons;
        for (int r = 0; r < weak->rowCount(); ++r) {
            // Column 3 of each weak-topic row holds the practise button as a cell widget.
            auto *b = qobject_cast<QPushButton *>(weak->cellWidget(r, 3));
            QVERIFY(b);
            QCOMPARE(b->text(), QStringLiteral("练习"));
            QCOMPARE(b->accessibleName(), QStringLiteral("练习：") + weak->item(r, 0)->text());
            buttons << b;
        }
        // The keyboard alone: Tab from the table walks the buttons row by row; Space presses one.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        weak->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(weak));
        // Three Tabs from the table land on buttons 0, 1 and 2 in row order.
        for (int r = 0; r <= 2; ++r) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(buttons[r]));
        }
        const QChar letter = topicLetter(weak->item(2, 0)->text());
        QVERIFY(!letter.isNull());
        QTest::keyClick(buttons[2], Qt::Key_Space);

        // Exactly the topic's questions of the report's group, in the main window; the report is gone.
        QStringList expected;
        // Expected questions: every id from 1 to perChapter in each table of the report's group
        // whose SpecialID contains the topic letter.
        for (const QString &table : FindCar(car)->tables)
            for (int id = 1; id <= BankFixture().perChapter; ++id)
                if (env.value(QStringLiteral("select SpecialID from %1 where id = %2").arg(table).arg(id)).contains(letter))
                    expected << table + QLatin1Char(':') + QString::number(id);
        QVERIFY(!expected.isEmpty());
        QStringList shown = cardQuestions();
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        // Pressing the button moves practice from group 1 to the report's group.
        QCOMPARE(frmMain->cardCar(), car);
        QCOMPARE(CurrentCar, car);
        QCOMPARE(frmMain->navBar()->openTag(), car);
        QVERIFY(frmMain->questionBox()->title().contains(FindCar(car)->title));
        QVERIFY(frmMain->questionBox()->title().endsWith(QStringLiteral("［专项练习 - 顺序练习］")));
        // Polls until the main window has no report child left.
        QTRY_VERIFY(frmMain->findChildren<TfrmReport *>().isEmpty());
        QVERIFY(env.dialogs.errors.isEmpty());
        DestroyForms();
        CurrentUserID.clear();
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_ui_report.moc"
