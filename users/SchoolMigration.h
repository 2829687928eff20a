#pragma once
#include <QString>
#include <QStringList>

class PgConnection;

// What a copy of one computer's examinee data to the school's server did.
struct MigrationReport
{
    int examineesCreated = 0;  // new on the server
    int examineesMerged = 0;   // joined to the server's examinee of the same name
    int examineesSkipped = 0;  // left out, see conflicts
    int scoresCopied = 0;
    int scoresPresent = 0;     // the server had them already (an earlier copy)
    int answersCopied = 0;
    int favouritesCopied = 0;
    QStringList conflicts;        // one line each, for the administrator
    QStringList withoutPassword;  // new accounts that need a password before they can log in

    // The report as the administrator reads it.
    QString Text() const;
};

// Copies the examinees, scores, answer records and favourites of the
// embedded database file into the server, through an administrator's
// connection (anyone else is refused before anything is read).
//
// Examinees are merged by name. One whose identity number differs from the
// server's examinee of that name is left out (with everything of theirs) and
// reported; so is the local administrator when the server has no examinee
// of its name, and the placeholder's records stay local. New accounts are
// created without a password (the local ones are kept as one-way hashes).
// Each examinee is copied in one transaction; copying again adds nothing
// twice (scores carry a key made from their content, answers are matched by
// question and time).
MigrationReport MigrateToServer(const QString &dataPath, PgConnection &administrator);
