// Answering a question and showing the next one, filling the answer card,
// and resident memory over many answers: on the fixture bank (1,580
// questions in one group) and on the supplied bank as the build made it.
//
// The timed step is what the learner waits for after a key: the answer is
// judged and stored and the next question is shown (its picture decoded).
// Between steps the event loop runs untimed, as it does while the learner
// reads: the window repaints and the next picture is decoded ahead.
#include "tests/bench/BenchUtil.h"
#include "tests/support/TestEnv.h"
#include "app/Application.h"
#include "app/Forms.h"
#include "app/PictureBox.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "practice/CardText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <ctime>
#include <unistd.h>

namespace {

struct Timing
{
    double median = 0, p90 = 0, pictureP90 = 0;  // wall time
    double cpuMedian = 0, cpuP90 = 0;              // this thread's processor time
    int steps = 0, pictureSteps = 0, decodesInSteps = 0;
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double share)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void idle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The answer a learner might give to the question shown.
QString someAnswer(int n)
{
    switch (frmMain->testType()) {
    case 3:
        return n % 2 ? QStringLiteral("对") : QStringLiteral("错");
    case 2:
        return QStringLiteral("OK");
    default:
        return n % 2 ? QStringLiteral("A") : QStringLiteral("B");
    }
}

bool showsPicture()
{
    return frmMain->pictureBox()->HasPicture();
}

// Answers and moves on `steps` times, timing each step.
Timing answerAndNext(int steps)
{
    Timing t;
    std::vector<double> all, pictures, cpu;
    for (int i = 0; i < steps; ++i) {
        const int decodes = PictureBox::DecodeCount();
        const double cpuStart = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        frmMain->AnswerTest(someAnswer(i));
        frmMain->MoveTest(true);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        cpu.push_back(threadCpuMs() - cpuStart);
        t.decodesInSteps += PictureBox::DecodeCount() - decodes;
        all.push_back(ms);
        if (showsPicture())
            pictures.push_back(ms);
        idle();
    }
    t.median = percentile(all, 0.5);
    t.p90 = percentile(all, 0.9);
    t.pictureP90 = percentile(pictures, 0.9);
    t.cpuMedian = percentile(cpu, 0.5);
    t.cpuP90 = percentile(cpu, 0.9);
    t.steps = int(all.size());
    t.pictureSteps = int(pictures.size());
    return t;
}

void startWindows()
{
    AppSettings::WriteBool(QStringLiteral("ReadTest"), false);
    CreateForms();
    frmMain->show();
    while (!frmMain->questionBox()->title().contains(QStringLiteral("题库共")))
        QCoreApplication::processEvents();
    Config.AutoNext = false;
    Config.Sound = -1;  // no answer sound: the bench measures the program, not the audio stack
}

void report(const char *bank, const Timing &t)
{
    std::printf("%s: answer and next, %d steps (%d showing a picture): median %.3f ms, 90th percentile %.3f ms, "
                "picture questions 90th percentile %.3f ms (target: 90th percentile < 5 ms)\n",
                bank, t.steps, t.pictureSteps, t.median, t.p90, t.pictureP90);
    std::printf("%s: the same steps in processor time: median %.3f ms, 90th percentile %.3f ms; still pictures decoded "
                "inside the steps (not ahead): %d\n",
                bank, t.cpuMedian, t.cpuP90, t.decodesInSteps);
}

void fixtureBank()
{
    TestEnv env({120, 1100});
    startWindows();
    const double fill = MedianMs(15, [] { frmMain->setStringGridContent(QString()); });
    std::printf("fixture bank: %d questions in the group; fill the answer card: median %.2f ms (target < 50 ms)\n",
                frmMain->testCount(), fill);
    report("fixture bank", answerAndNext(600));
    DestroyForms();
}

void suppliedBank()
{
    QFile keyFile(QStringLiteral(PRODUCT_KEY_FILE));
    if (!QFile::exists(QStringLiteral(PRODUCT_BANK)) || !keyFile.open(QIODevice::ReadOnly)) {
        std::printf("supplied bank: not built (%s), skipped\n", PRODUCT_BANK);
        return;
    }
    TestEnv env;
    const QByteArray key = keyFile.readAll().trimmed();
    Database::CloseAll();
    QFile::remove(env.dataFile());
    QFile::copy(QStringLiteral(PRODUCT_BANK), env.dataFile());
    QFile::setPermissions(env.dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    Database::SetKey(key);
    AppSettings::WriteText(QStringLiteral("DbKey"), QString::fromUtf8(key));
    startWindows();
    std::printf("supplied bank: %d questions in the small-car group\n", frmMain->testCount());
    report("supplied bank", answerAndNext(1200));

    // Memory, with the default answer sound: the first 1,000 answers settle
    // caches; the next 5,000 must not grow.
    Config.Sound = 0;
    frmMain->setStringGridContent(QString());
    auto answer = [](int i) {
        frmMain->AnswerTest(someAnswer(i));
        frmMain->MoveTest(true);
        idle();
    };
    for (int i = 0; i < 1000; ++i)
        answer(i);
    const long settled = residentKb();
    // The database's page cache fills until every question has been read
    // once: with more than 1,000 questions in the group, part of the growth
    // below is that, which the figure after one whole pass leaves out.
    long afterPass = settled;
    const int pass = std::max(1000, frmMain->testCount());
    for (int i = 0; i < 5000; ++i) {
        answer(i);
        if (1000 + i + 1 == pass)
            afterPass = residentKb();
    }
    const long after = residentKb();
    std::printf("supplied bank: resident memory after 1,000 answers %ld KB, after 6,000 %ld KB: growth %+ld KB over 5,000 "
                "answers (target < 1024 KB)\n",
                settled, after, after - settled);
    std::printf("supplied bank: resident memory after one pass over the group (%d answers) %ld KB: growth %+ld KB over "
                "the next %d answers\n",
                pass, afterPass, after - afterPass, 6000 - pass);
    DestroyForms();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average at start: %s", load.readLine().constData());
    fixtureBank();
    suppliedBank();
    return 0;
}
