#pragma once
#include <QFile>
#include <QList>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

// Screens of the sizes a learner's desktop offers, for checking that windows
// fit. A scaled screen is described by its size in device-independent
// pixels: 1366×768 at 150% is 911×512 of them.
struct TestScreen
{
    const char *name;
    QSize logicalSize;
    double scale;
};
const QList<TestScreen> &TestScreens();

// Gives the offscreen platform the test screens, side by side, the first of
// them the primary one. Call before the application object exists; without
// the offscreen platform it does nothing. Returns the file that describes
// them, which the platform has read once the application object exists.
QString UseTestScreens();
// The screen of that name, or nullptr when the platform did not take them.
QScreen *FindTestScreen(const char *name);

// What keeps a window from being usable on its screen, or an empty text:
// the window (with its frame) leaves the screen's available area, or one of
// the controls is hidden or cannot be brought fully into view by scrolling.
QString FitProblem(QWidget *window, const QList<QWidget *> &controls);

// The test main of a window test that places windows on the test screens.
#define TEST_SCREENS_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const QString screens = UseTestScreens();                                                                      \
        QApplication app(argc, argv);                                                                                  \
        QFile::remove(screens);                                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
