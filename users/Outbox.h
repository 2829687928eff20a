#pragma once
#include "users/ExamineeStore.h"

class PgConnection;

#include <QString>
#include <QStringList>
#include <QVector>

// A practice answer kept for the server; rowId names it in the outbox.
struct KeptAnswer
{
    qint64 rowId = 0;
    AnswerEntry entry;
};

// Exam papers handed in for the school's server, kept in the table
// tb_outbox of this computer's Data/Data.dll until the server has them. A
// paper is written here before it is sent and taken out only after the
// server confirmed it; since the server stores a paper key once, sending
// again after a lost confirmation is harmless.
//
// Practice answers that could not reach the server wait beside them, in
// tb_outbox_answer.
class Outbox
{
public:
    // An empty path means Data/Data.dll beside the executable, looked up at
    // every call. The table is created on first use.
    explicit Outbox(QString dataPath = QString());

    // server: the server the paper is for (SchoolSettings::ServerId).
    void Keep(const HandedInPaper &paper, const QString &server);
    // The papers kept for that server, oldest first; examineeId 0: everybody's.
    QVector<HandedInPaper> Pending(const QString &server, qint64 examineeId = 0) const;
    void Remove(const QUuid &paperKey);
    int Count() const;  // papers

    void KeepAnswer(const AnswerEntry &answer, const QString &server);
    // Oldest first; examineeId 0: everybody's.
    QVector<KeptAnswer> PendingAnswers(const QString &server, qint64 examineeId = 0) const;
    void RemoveAnswers(const QVector<qint64> &rowIds);
    int AnswerCount() const;

private:
    QString path() const;
    void ensureTable() const;
    QString m_path;
};

enum class HandInOutcome {
    Stored,        // the server has the paper now
    StoredBefore,  // the server had it already (a resend)
    Kept,          // the server is away; the paper waits in the outbox
};

// Hands a paper in: keeps it in the outbox, sends it, and takes it out once
// the server has it. A server that cannot be reached leaves it kept. Any
// other error of the server is thrown, and the paper stays kept. When the
// local file cannot keep it, the paper is still sent, and a server that is
// away is then an error too.
HandInOutcome HandInPaper(ExamineeStore &server, Outbox &outbox, const HandedInPaper &paper, const QString &serverId);

struct OutboxDelivery
{
    int sent = 0;          // stored by this call
    int storedBefore = 0;  // the server had them already
    int left = 0;          // still kept
    bool serverAway = false;
    QStringList errors;    // papers the server refused, with its reasons
};

// Sends the papers kept for the server, oldest first: an examinee's own
// (examineeId), or everybody's for an administrator (0). Stops when the
// server goes away; a paper the server refuses stays kept and the next one
// is tried.
OutboxDelivery SendOutbox(ExamineeStore &server, Outbox &outbox, const QString &serverId, qint64 examineeId);

// Sends the practice answers kept for the server (an examinee's own, or
// everybody's for an administrator: 0), each examinee's in one statement.
// An answer the server holds already (same question and time, as after a
// lost confirmation) is not stored again. Counts are answers.
OutboxDelivery SendKeptAnswers(PgConnection &server, Outbox &outbox, const QString &serverId, qint64 examineeId);
