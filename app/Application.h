#pragma once
#include <QApplication>
#include <functional>

// The application object: an error that escapes a user action ends that
// action and is shown in the error box; the program goes on. A request to end
// (SIGTERM, SIGINT, SIGHUP, as at the end of a desktop session) closes the
// windows as the user would, so that everything is saved on the way out.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void endRequested();
};

// Fonts, names and Qt's own Chinese texts (standard buttons and dialogs).
void SetupApplicationLook();

// The program from the start-up check to the end of the event loop; returns
// the exit code. onShown (for tests and benchmarks) runs once the main window
// is on screen and its first show step has run, before the other windows are
// made.
int RunProgram(const std::function<void()> &onShown = {});
