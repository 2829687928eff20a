/*
 * Tests the main window's start-up, navigation bar, hidden tools item, saved vehicle group, error
 * on a damaged group setting, memory-trim timer and skins. Each test builds a TestEnv, writes any
 * settings it needs with AppSettings, then creates the global forms with CreateForms. startProgram
 * also shows the main window and waits until the question box title carries its count, which marks
 * the end of the first show. cleanup calls DestroyForms after every test, so each test starts from
 * freshly created globals and a test that fails half-way leaves no window behind.
 */
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"
#include "settings/Skins.h"
#include "settings/uframTheme.h"
#include "settings/ufrmSetting.h"
#include "tests/support/TestEnv.h"

#include <QAccessible>
#include <QGroupBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Writes one setting for the program to read at start-up and fails the calling test if the write
// fails.
void setSetting(const QString &key, const QString &value)
{
    QVERIFY(AppSettings::WriteText(key, value));
}

// Creates the windows and runs the main window's first show.
void startProgram()
{
    CreateForms();
    frmMain->show();
    // QTRY_VERIFY polls because the count appears in the title only once the first show has loaded
    // the list.
    QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
}

}  // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, so forms created by one test never carry
    // over into the next.
    void cleanup() { DestroyForms(); }

    void startShowsTitleLineAndPlaceholderExaminee()
    {
        TestEnv env;
        // Group 3 is chosen so the title, view name and question count below can be checked
        // against a group other than the default.
        setSetting(QStringLiteral("CurrentCar"), QStringLiteral("3"));
        startProgram();
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("澄川驾考语音版 V16.03.11"));
        QCOMPARE(CurrentCar, 3);
        QCOMPARE(MainView, QStringLiteral("vb_km1_3huoche"));
        QCOMPARE(frmMain->questionBox()->title(), QStringLiteral("【货车类科目一 A2/B2】题库共 20 题"));
        QCOMPARE(CurrentRealName, QStringLiteral("未登录"));
        QCOMPARE(CurrentUserID, QStringLiteral("2"));
        QCOMPARE(frmMain->findChild<QToolButton *>(QStringLiteral("btnUser"))->text(), QStringLiteral("未登录"));
        // Start-up loads the group's sequential list, so the order-practice flag is set and the
        // card holds all 20 questions of the view.
        QVERIFY(IsOrderPractice);
        QCOMPARE(frmMain->testCount(), 20);
        QVERIFY(env.dialogs.errors.isEmpty());
    }

    void navigationBarItems()
    {
        TestEnv env;
        startProgram();
        NavBar *bar = frmMain->navBar();
        // Thirteen items, of which item 13 stays hidden unless the setting checked in
        // hiddenToolsItem allows it.
        QCOMPARE(bar->itemCount(), 13);
        QCOMPARE(bar->openTag(), 0);
        QVERIFY(!bar->isItemVisible(13));
        QCOMPARE(bar->titleButton(1)->text(), QStringLiteral("小车类科目一\n[C1  C2  C3 C4]"));
        // The accessible name joins the title's two lines with one space and reduces the double
        // space, so "[C1  C2" is read as "[C1 C2".
        QCOMPARE(bar->titleButton(1)->accessibleName(), QStringLiteral("小车类科目一 [C1 C2 C3 C4]"));
        // Opening an item creates its frame; clicking its title again closes it.
        QTest::mouseClick(bar->titleButton(11), Qt::LeftButton);
        QCOMPARE(bar->openTag(), 11);
        QCOMPARE(CurrentBarTag, 11);
        QVERIFY(qobject_cast<TframTheme *>(bar->openFrame()));
        // Item 11 opens the theme frame, not a group, so CurrentCar keeps its start-up value of 1.
        QCOMPARE(CurrentCar, 1);  // opening an item does not change the group
        QTest::mouseClick(bar->titleButton(12), Qt::LeftButton);
        QCOMPARE(bar->openTag(), 12);
        QTest::mouseClick(bar->titleButton(12), Qt::LeftButton);
        QCOMPARE(bar->openTag(), 0);
        // The bar and its items are visible to assistive technology by caption.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar->titleButton(9));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("成绩统计"));
    }

    void navItemsOpenAndCloseByAccessibleActionKeysAndPointer()
    {
        TestEnv env;
        startProgram();
        NavBar *bar = frmMain->navBar();
        QToolButton *title = bar->titleButton(3);
        // What a screen reader's "activate" does.
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(title)->actionInterface();
        QVERIFY(actions);
        QVERIFY(!actions->actionNames().isEmpty());
        const QString activate = actions->actionNames().first();
        actions->doAction(activate);
        QCOMPARE(bar->openTag(), 3);
        QVERIFY(bar->openFrame());
        actions->doAction(activate);
        QCOMPARE(bar->openTag(), 0);
        // Space and Enter on the focused title.
        frmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        title->setFocus(Qt::TabFocusReason);
        // QTRY_COMPARE because the focus change arrives through the event loop once the window is
        // active.
        QTRY_COMPARE(QApplication::focusWidget(), title);
        QTest::keyClick(title, Qt::Key_Space);
        QCOMPARE(bar->openTag(), 3);
        // Return and Enter toggle the item as Space does: open, closed, then open again.
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(bar->openTag(), 0);
        QTest::keyClick(title, Qt::Key_Enter);
        QCOMPARE(bar->openTag(), 3);
        QVERIFY(title->isChecked());
        // The open frame's entries come right after its title in the Tab order.
        QTest::keyClick(title, Qt::Key_Tab);
        // Tab from the open title lands in its frame's tree, and the next Tab leaves the tree for
        // title 4, so the frame sits between its title and the next title in the focus chain.
        QCOMPARE(QApplication::focusWidget(), bar->openFrame()->findChild<QTreeWidget *>());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bar->titleButton(4));
        // The pointer opens another item, closing this one.
        QTest::mouseClick(bar->titleButton(5), Qt::LeftButton);
        QCOMPARE(bar->openTag(), 5);
        QVERIFY(!title->isChecked());
    }

    void hiddenToolsItem_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("visible");
        // The value must match whole and regardless of case: a leading blank, extra text or a
        // different word hides the item, and so does a key never written.
        QTest::newRow("exact") << "TARV" << true;
        QTest::newRow("lower case") << "tarv" << true;
        QTest::newRow("leading blank") << " TARV" << false;
        QTest::newRow("blank and other text") << " x TARV" << false;
        QTest::newRow("other") << "TAR" << false;
        QTest::newRow("missing") << QString() << false;
    }
    void hiddenToolsItem()
    {
        QFETCH(QString, value);
        QFETCH(bool, visible);
        TestEnv env;
        // A null row writes nothing, so the key is absent rather than empty.
        if (!value.isNull())
            setSetting(QStringLiteral("Fuck"), value);
        // Only CreateForms is called: the item's visibility is already set before any show.
        CreateForms();
        QCOMPARE(frmMain->navBar()->isItemVisible(13), visible);
    }

    void closingSavesTheGroupAndTheNextStartUsesIt()
    {
        TestEnv env;
        startProgram();
        // Closing the window writes the selected group to the Main section of the config file;
        // after DestroyForms the next start-up reads it back and selects group 6's view and title.
        SelectCar(6);
        frmMain->close();
        QCOMPARE(ReadIniInteger(QStringLiteral("Main"), QStringLiteral("CurrentCar"), 0, env.configFile()), 6);
        DestroyForms();
        startProgram();
        QCOMPARE(MainView, QStringLiteral("vb_km4"));
        QVERIFY(frmMain->questionBox()->title().startsWith(QStringLiteral("【安全文明驾驶常识 科目四】")));
    }

    void damagedGroupSettingShowsTheErrorAndStops()
    {
        TestEnv env;
        // 42 matches no group; TestEnv collects the error message instead of showing a dialog, and
        // QTRY_COMPARE waits for exactly one.
        setSetting(QStringLiteral("CurrentCar"), QStringLiteral("42"));
        CreateForms();
        frmMain->show();
        QTRY_COMPARE(env.dialogs.errors.size(), 1);
        QCOMPARE(CurrentRealName, QString());  // the show step stopped before the examinee
    }

    void workingSetTrimEveryTenTicksAfterFive()
    {
        TestEnv env;
        CreateForms();
        int firstTrim = 0, secondTrim = 0;
        // Drives the trim timer by hand for 15 ticks and notes each tick on which trimCount rose,
        // the first in firstTrim and the next in secondTrim. Trims at ticks 5 and 15 mean the
        // first trim comes on the fifth tick and the next ten ticks later.
        for (int tick = 1; tick <= 15; ++tick) {
            const int before = frmMain->trimCount();
            frmMain->tmClearMemoryTimer();
            if (frmMain->trimCount() > before)
                (firstTrim ? secondTrim : firstTrim) = tick;
        }
        QCOMPARE(firstTrim, 5);
        QCOMPARE(secondTrim, 15);
    }

    void skinsSwitchAtOnceAndPersist()
    {
        TestEnv env;
        CreateForms();
        // The skin in use before any has been chosen.
        QCOMPARE(ActiveSkin(), QStringLiteral("Notes Sport (internal)"));
        QCOMPARE(SkinNames().size(), 10);
        frmMain->navBar()->openItem(11);
        auto *frame = qobject_cast<TframTheme *>(frmMain->navBar()->openFrame());
        QVERIFY(frame);
        // Entry 6 of the theme tree must be "The Frog". tvGuideClick applies the current entry at
        // once, changing the application palette, and stores the name with its "(internal)" suffix
        // under Skin in the config file.
        QTreeWidgetItem *frog = frame->tree()->topLevelItem(6);
        QCOMPARE(frog->text(0), QStringLiteral("The Frog"));
        const QColor before = qApp->palette().color(QPalette::Window);
        frame->tree()->setCurrentItem(frog);
        frame->tvGuideClick();
        QCOMPARE(ActiveSkin(), QStringLiteral("The Frog (internal)"));
        QVERIFY(qApp->palette().color(QPalette::Window) != before);
        QCOMPARE(ReadIniString(QStringLiteral("Main"), QStringLiteral("Skin"), QString(), env.configFile()), QStringLiteral("The Frog (internal)"));
        DestroyForms();
        // Recreating the forms restores the stored skin.
        CreateForms();
        QCOMPARE(ActiveSkin(), QStringLiteral("The Frog (internal)"));
        // Every skin looks different.
        QSet<QString> windows;
        // Each skin's window and highlight colours are joined into one string; ten different
        // strings for the ten skins means no two skins share both colours.
        for (const QString &name : SkinNames()) {
            QVERIFY(ApplySkin(name));
            windows.insert(qApp->palette().color(QPalette::Window).name() + qApp->palette().color(QPalette::Highlight).name());
        }
        QCOMPARE(windows.size(), 10);
        // ApplySkin refuses a name that is not in the list.
        QVERIFY(!ApplySkin(QStringLiteral("Nonexistent (internal)")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_ui_main.moc"
