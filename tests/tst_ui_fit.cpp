// The main window and the practice dialogs on small screens and at large
// scale factors. The screen size and the scale factor are fixed when the
// program starts, so each case runs this binary again as a child process
// with the screen it describes; the child checks the windows.
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmReport.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmWrong.h"
#include "tests/support/TestEnv.h"

#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// main runs FitChild instead of TestFit only when this environment variable is set, so the parent
// sets it on every child it starts and a plain run of the binary never sees it.
const char kChildVariable[] = "TRAINER_FIT_CHILD";

// Every visible button inside `window` lies inside it, or inside a scroll
// area's content that the scroll bars can bring into view.
void checkButtonsReachable(QWidget *window)
{
    // findChildren also returns buttons of child dialogs, whose window differs, so those are
    // skipped, as is any button hidden relative to the window; only buttons a user could see here
    // must fit.
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->window() != window->window() || !b->isVisibleTo(window))
            continue;
        // The first scroll area on the way up decides the limit: its content widget can be larger
        // than its viewport, so a button inside it only has to lie within that content, which the
        // scroll bars can reach. With no scroll area the window's own rectangle is the limit.
        QWidget *clip = window;
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                clip = area->widget();
                break;
            }
        // The button's rectangle in the clip's coordinates. For example, a button at 10,500 sized
        // 80x30 in a content widget 400x520 fails, since its bottom at 530 passes 520.
        const QRect r(b->mapTo(clip, QPoint()), b->size());
        QVERIFY2(clip->rect().contains(r), qPrintable(b->objectName() + QLatin1String(" lies outside its window")));
        // One pixel short of the size hint is still accepted: a hint of 75 passes at a width of 74
        // and fails at 73.
        QVERIFY2(b->width() >= b->minimumSizeHint().width() - 1,
                 qPrintable(b->objectName() + QLatin1String(" is squeezed below its text")));
    }
}

// The rectangle of `widget` (in its own coordinates) is on screen inside
// every scroll area around it, as they stand.
void checkInView(QWidget *widget, const QRect &rect, const QString &what)
{
    // The rectangle is mapped to global coordinates once, so the screen and every viewport above
    // can be compared in the same space.
    const QRect global(widget->mapToGlobal(rect.topLeft()), rect.size());
    QVERIFY2(widget->screen()->availableGeometry().contains(global), qPrintable(what + QLatin1String(" is off the screen")));
    // Walks from the widget itself up to its top-level window. Each scroll area passed, such as
    // the tree and then the main window's scroll area, must show the rectangle at its current
    // scroll position; nothing is scrolled into view here.
    for (QWidget *p = widget; p; p = p->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
            const QRect shown(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
            QVERIFY2(shown.contains(global), qPrintable(what + QLatin1String(" is scrolled out of ") + area->objectName()));
        }
}

// The failure message carries the window's frame size and position and the available screen size,
// for example "frmMain at 1040x620+0+0 on 1024x600". The frame geometry is compared, not the
// client area.
void checkInsideScreen(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QString what = window->objectName() + QStringLiteral(" at %1x%2+%3+%4 on %5x%6")
                                                    .arg(window->frameGeometry().width())
                                                    .arg(window->frameGeometry().height())
                                                    .arg(window->frameGeometry().x())
                                                    .arg(window->frameGeometry().y())
                                                    .arg(area.width())
                                                    .arg(area.height());
    QVERIFY2(area.contains(window->frameGeometry()), qPrintable(what));
}

}  // namespace

// Runs in the child, on the screen the parent chose.
class FitChild : public QObject
{
    Q_OBJECT
private slots:
    // Runs once in each child process, on the screen and scale factor the parent chose. Any failed
    // check here makes the child exit with a non-zero code, which the parent reports together with
    // the child's output.
    void windowsFitAndStayUsable()
    {
        TestEnv env;
        QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), false));
        CreateForms();
        frmMain->show();
        // The title gets its count text only when the first show has loaded the question list;
        // QTRY_VERIFY polls until then, so the layout checks below see the finished window.
        QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
        checkInsideScreen(frmMain);
        // The content keeps its own minimum size; what does not fit scrolls.
        auto *scroll = frmMain->findChild<QScrollArea *>(QStringLiteral("scrMain"));
        QVERIFY(scroll);
        QWidget *content = scroll->widget();
        // The content must not be squeezed below its minimum size hint to fit the viewport; any
        // overflow is left to the scroll bars.
        QVERIFY(content->width() >= content->minimumSizeHint().width());
        QVERIFY(content->height() >= content->minimumSizeHint().height());
        // When the content is taller than the viewport, the scroll range must equal the overflow
        // exactly: content 900 high in a viewport 540 high gives a maximum of 360.
        if (content->height() > scroll->viewport()->height())
            QCOMPARE(scroll->verticalScrollBar()->maximum(), content->height() - scroll->viewport()->height());
        if (content->width() > scroll->viewport()->width())
            QCOMPARE(scroll->horizontalScrollBar()->maximum(), content->width() - scroll->viewport()->width());
        checkButtonsReachable(frmMain);
        // On a screen 768 high, an open group's practice tree shows every
        // entry without scrolling, down to the last.
        if (frmMain->screen()->availableGeometry().height() >= 768) {
            // Items 1 and 6 are opened in turn; for each, the last entry of its tree must be on
            // screen and the tree must have no vertical scroll range.
            for (int group : {1, 6}) {
                frmMain->navBar()->openItem(group);
                auto *tree = frmMain->navBar()->openFrame()->findChild<QTreeWidget *>();
                QVERIFY(tree);
                // Lets the layout after opening settle, so visualItemRect and the scroll bar range
                // reflect the opened frame.
                QCoreApplication::processEvents();
                QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
                checkInView(tree->viewport(), tree->visualItemRect(last), last->text(0));
                QCOMPARE(tree->verticalScrollBar()->maximum(), 0);
            }
        }
        // The settings and theme frames open inside the bar, which scrolls.
        for (int tag : {11, 12}) {
            frmMain->navBar()->openItem(tag);
            QWidget *frame = frmMain->navBar()->openFrame();
            QVERIFY(frame);
            checkButtonsReachable(frame);
        }
        // The report of the group with the most chapters.
        ShowReportWindow(6);
        // The report is looked up among the main window's children after ShowReportWindow, then
        // checked for fit like the other windows.
        auto *report = frmMain->findChild<TfrmReport *>();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        checkInsideScreen(report);
        checkButtonsReachable(report);
        report->close();
        // The four practice dialogs are shown one at a time and each is closed before the next, so
        // only one is checked against the screen at once.
        for (QDialog *dialog : std::initializer_list<QDialog *>{frmChapter, frmSpecial, frmWrong, frmUndo}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            checkInsideScreen(dialog);
            checkButtonsReachable(dialog);
            dialog->close();
        }
        DestroyForms();
    }
};

class TestFit : public QObject
{
    Q_OBJECT
private slots:
    // Each row describes one screen: its width and height in pixels at 96 DPI and the
    // QT_SCALE_FACTOR text for the child. At scale 2 the 1024x600 screen leaves the windows 512 by
    // 300 logical pixels.
    void windowsFitTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("scale");
        QTest::newRow("1024x600 at 100%") << 1024 << 600 << "1";
        QTest::newRow("1024x600 at 150%") << 1024 << 600 << "1.5";
        QTest::newRow("1024x600 at 200%") << 1024 << 600 << "2";
        QTest::newRow("1024x768 at 100%") << 1024 << 768 << "1";
        QTest::newRow("1366x768 at 100%") << 1366 << 768 << "1";
        QTest::newRow("1366x768 at 150%") << 1366 << 768 << "1.5";
        QTest::newRow("1920x1080 at 200%") << 1920 << 1080 << "2";
    }
    void windowsFitTheScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, scale);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The offscreen platform's config file describes a single screen at the origin with the
        // row's size; dpr 1 and 96 DPI leave the scale factor as the only enlargement.
        f.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
        f.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The platform config and the scale factor are environment variables taken when the
        // child's QApplication starts, which is why each row needs its own process.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same executable with no arguments, so it runs every slot of FitChild.
        child.start(QCoreApplication::applicationFilePath(), {});
        // Waits up to 120000 ms; a child that has not finished by then fails the row.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // A zero exit code alone is not enough: the output must also report the FitChild slot as
        // passed, so a child that ran no FitChild slot fails as well.
        QVERIFY2(output.contains("PASS   : FitChild::windowsFitAndStayUsable()"), output.constData());
    }
};

int main(int argc, char **argv)
{
    // The QApplication is built before choosing which test object runs, since both need it; in a
    // child it reads the platform and scale variables the parent set.
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        FitChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TestFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_fit.moc"
