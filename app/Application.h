#pragma once
#include <QApplication>

// The application object: an error that escapes a user action ends that
// action and is shown in the error box; the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Fonts and names the program uses everywhere.
void SetupApplicationLook();
