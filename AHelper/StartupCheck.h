#pragma once
#include <QString>

// The one check of the program's files at start-up, before any window
// exists: loads the SQLite library from Data/ovant.dll, sets the database key
// from Config.ini and makes sure Data/Data.dll opens with it and holds a
// question bank. Each fault gives one message for the user that says what is
// wrong with which file and what to do.
struct StartupResult
{
    enum class Outcome {
        Ready,     // everything in order
        ReadOnly,  // the bank cannot be written: the program works on a private copy
        Failed,    // the program cannot run
    };
    Outcome outcome = Outcome::Failed;
    QString message;  // empty when Ready
    QString note;     // told once the main window is up, whatever the outcome (a bank update that failed)
};

StartupResult CheckStartup();

// The same check in two steps, so that the caller can do other work while
// the key of the bank is derived: CheckStartupFiles looks at the files and
// starts opening the bank ahead; CheckStartupBank (after a Ready or ReadOnly
// first step) reads the bank and gives the outcome of both.
StartupResult CheckStartupFiles();
StartupResult CheckStartupBank(const StartupResult &files);
// The message for a bank that failed in a way the check did not foresee.
QString StartupFailedMessage(const QString &error);
