#pragma once
#include <QPair>
#include <QString>
#include <QVector>

// The per-examinee tables of Data/Data.dll and the stable identity of the
// questions.
//
// Every chapter table carries a text column Uid, unique in its table: the
// supplied questions keep the uid of the bank sources ("k1c1-0001"),
// questions added in the program get a local one ("local-" + 32 hex
// digits) that never collides with a supplied one. A database made before
// the column existed gets it here, its rows marked "legacy-…" until a bank
// merge matches them to the supplied questions.
//
//   tb_answer   one row per judged answer: UserID, QuestionUid, AnsweredAt
//               (ms since the epoch, UTC), Answer, IsRight (0/1), Source
//               ('practice' or 'exam')
//   tb_favorite UserID, QuestionUid, AddedAt; one row per pair
//   tb_meta     Key, Value: facts about the file, such as the hash of the
//               supplied bank it holds
//   tb_question_retired  supplied questions a newer bank no longer has,
//               kept with their flags, out of every view
//   tb_score    gains PaperKey: the key of a handed-in paper, unique, empty
//               (NULL) for scores stored without one

inline const QString kLocalUidPrefix = QStringLiteral("local-");
inline const QString kLegacyUidPrefix = QStringLiteral("legacy-");
inline const QString kMetaBankHash = QStringLiteral("BankHash");

// A new local uid: "local-" and 128 random bits in hex.
QString NewLocalUid();
bool IsLocalUid(const QString &uid);
bool IsLegacyUid(const QString &uid);

// The SQL fragment that gives a new chapter-table row a local uid when the
// insert names none (a column default of CREATE TABLE).
QString LocalUidDefault();

// Brings the database file to the current layout, creating what is
// missing: the learner tables and their indexes, the Uid column of every
// chapter table (filling it and keeping later inserts supplied with a local
// uid). Idempotent; a file that already has everything is not written.
// Throws SqlError.
void EnsureLearnerSchema(const QString &path);

// The indexes of tb_answer, as (name, CREATE INDEX statement) pairs: a
// bulk copy drops and rebuilds them.
QVector<QPair<QString, QString>> AnswerIndexes();

// The uid of question (table, id), or an empty text when the table is not
// a chapter table or has no such row. Throws SqlError.
QString QuestionUid(const QString &path, const QString &table, qint64 id);
