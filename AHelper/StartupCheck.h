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
};

StartupResult CheckStartup();
