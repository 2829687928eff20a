#pragma once
#include <QByteArray>
#include <QString>

// Bringing a newer supplied bank into a data file in use, keeping what the
// learners made of it.
//
// The merged file is the new bank with, from the data file: the examinees,
// scores, answer records, favourites and any other table of theirs; the
// practice flags (isWrong, WrongTimes, isDid) of every supplied question the
// new bank still has, found by uid wherever it now lives; the questions
// added locally (local uids), appended to their chapter tables, and the
// pictures the bank does not have. For a supplied uid the bank's content
// wins. Supplied questions the new bank no longer has go to
// tb_question_retired with their flags, out of every view. Rows of a file
// made before questions had uids are matched to the bank by their text.
//
// The merged file is built beside the data file in one transaction and then
// put in its place with one rename; until then the data file is not
// written, so a merge that fails leaves it as it was. The data file must
// not be open elsewhere (merge before the program opens it); every cached
// connection of this process is closed.
struct MergeReport
{
    bool ok = false;        // the data file holds the new bank now (merged or already)
    bool upToDate = false;  // it already held this bank: nothing was done
    QString error;          // why it failed; the data file is untouched
    int added = 0;          // supplied questions new to the file
    int changed = 0;        // supplied questions whose content changed
    int unchanged = 0;
    int retired = 0;        // supplied questions the new bank no longer has
    int local = 0;          // locally added questions kept
    int legacyMatched = 0;  // rows of an older file matched to the bank by text
};

// Both files are opened with the key set in the storage layer
// (Database::SetKey); key is that same key, which the merge passes on to
// the second file it reads.
MergeReport MergeBank(const QString &dataFile, const QString &bankFile, const QByteArray &key);

// The identity of the supplied bank a file holds (empty when none).
// Throws SqlError.
QString BankHashOf(const QString &path);

// A newer bank dropped beside the data file for the program to take in at
// start-up.
inline const QString kUpdateFile = QStringLiteral("Data\\Update.dll");

// Runs at start-up before anything opens the data file. When updateFile is
// there it is merged into dataFile and removed once that succeeded. A merge
// that fails leaves dataFile as it was and sets the update aside as
// updateFile + ".failed", so the failure is told once and not retried at
// every start; while another program holds dataFile open the update waits
// for a later start. Then dataFile is brought to the current layout
// (EnsureLearnerSchema). Returns what the user should be told, empty when
// nothing.
QString PrepareDataFile(const QString &dataFile, const QString &updateFile, const QByteArray &key);
