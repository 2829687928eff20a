// Answering a question and showing the next one, and filling the answer
// card with a whole group, on a bank of 1,580 questions in one group.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestEnv.h"
#include "app/Application.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"

#include <QGroupBox>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    TestEnv env({120, 1100});
    AppSettings::WriteBool(QStringLiteral("ReadTest"), false);
    CreateForms();
    frmMain->show();
    while (!frmMain->questionBox()->title().contains(QStringLiteral("题库共")))
        QCoreApplication::processEvents();
    Config.AutoNext = false;

    const double fill = MedianMs(15, [] { frmMain->setStringGridContent(QString()); });
    const int count = frmMain->testCount();
    int n = 0;
    const double answer = MedianMs(500, [&] {
        frmMain->AnswerTest((n++ % 2) ? QStringLiteral("B") : QStringLiteral("对"));
        frmMain->MoveTest(true);
    });
    const double show = MedianMs(500, [] { frmMain->ShowTest(); });
    Config.Sound = -1;
    const double silent = MedianMs(500, [&] {
        frmMain->AnswerTest((n++ % 2) ? QStringLiteral("B") : QStringLiteral("对"));
        frmMain->MoveTest(true);
    });
    std::printf("questions in the group: %d\n", count);
    std::printf("answer and next without an answer sound: median %.3f ms\n", silent);
    std::printf("show the current question alone: median %.3f ms\n", show);
    std::printf("fill the answer card with the whole group: median %.2f ms (target < 50 ms)\n", fill);
    std::printf("answer a question and show the next one: median %.3f ms (target < 5 ms)\n", answer);
    DestroyForms();
    return 0;
}
