#include "users/SchoolCourier.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/Postgres/PgError.h"
#include "AHelper/Postgres/PgPing.h"
#include "users/SchoolSession.h"

#include <QTimer>

SchoolCourier::SchoolCourier(QObject *parent, QString dataPath)
    : QObject(parent), m_outbox(std::move(dataPath)), m_timer(new QTimer(this))
{
    // Cheap while no session is open: the tick then looks at nothing.
    m_timer->setInterval(kRetryMs);
    connect(m_timer, &QTimer::timeout, this, &SchoolCourier::Retry);
    m_timer->start();
}

HandInOutcome SchoolCourier::HandIn(SchoolSession &session, const HandedInPaper &paper)
{
    const HandInOutcome outcome = HandInPaper(session.Examinees(), m_outbox, paper, session.ServerId());
    if (outcome == HandInOutcome::Kept) {
        noteAway(true);
        m_awayTold = true;  // the exam window says the paper is kept
    } else
        SendKept();
    return outcome;
}

bool SchoolCourier::RecordPractice(const QString &examineeId, const QString &table, const QString &id,
                                   const QString &answer, bool right, const QDateTime &when)
{
    SchoolSession *session = CurrentSchoolSession();
    if (!session) {
        RecordPracticeAnswer(examineeId, table, id, answer, right, when);
        return true;
    }
    const AnswerEntry entry = PracticeAnswer(examineeId, table, id, answer, right, when);
    if (entry.examineeId == 0)
        return true;
    if (!serverAway()) {
        try {
            Records().RecordAnswer(entry);
            return true;
        } catch (const PgError &e) {
            if (!e.connectionFault())
                throw;
            noteAway(true);
        }
    }
    m_outbox.KeepAnswer(entry, session->ServerId());
    tellAwayOnce();
    return false;
}

bool SchoolCourier::ToggleFavourite(const QString &examineeId, const QString &table, const QString &id, bool was)
{
    if (!serverAway() || !CurrentSchoolSession()) {
        try {
            return ToggleFavouriteQuestion(examineeId, table, id, QDateTime::currentDateTime());
        } catch (const PgError &e) {
            if (!e.connectionFault() || !CurrentSchoolSession())
                throw;
            noteAway(true);
        }
    }
    // Asked for by the user there and then: said every time.
    tellLater(kFavouriteAwayMessage);
    return was;
}

bool SchoolCourier::IsFavourite(const QString &examineeId, const QString &table, const QString &id)
{
    if (!serverAway() || !CurrentSchoolSession()) {
        try {
            return IsFavouriteQuestion(examineeId, table, id);
        } catch (const PgError &e) {
            if (!e.connectionFault() || !CurrentSchoolSession())
                throw;
            noteAway(true);
        }
    }
    tellAwayOnce();
    return false;
}

bool SchoolCourier::Read(const std::function<void()> &read)
{
    if (CurrentSchoolSession() && serverAway())
        return false;
    try {
        read();
        return true;
    } catch (const PgError &e) {
        if (!e.connectionFault() || !CurrentSchoolSession())
            throw;
        noteAway(true);
        return false;
    }
}

OutboxDelivery SchoolCourier::Deliver(SchoolSession &session)
{
    const qint64 who = session.IsAdministrator() ? 0 : session.Me().id;
    const OutboxDelivery papers = SendOutbox(session.Examinees(), m_outbox, session.ServerId(), who);
    const bool away =
        papers.serverAway || SendKeptAnswers(session.Connection(), m_outbox, session.ServerId(), who).serverAway;
    noteAway(away);
    // The server is back: a new outage is told again.
    if (!away)
        m_awayTold = false;
    return papers;
}

void SchoolCourier::SendKept()
{
    SchoolSession *session = CurrentSchoolSession();
    // A message box of an earlier send lets timer ticks through.
    if (!session || m_sending)
        return;
    m_sending = true;
    struct Done { bool &flag; ~Done() { flag = false; } } done{m_sending};
    try {
        const OutboxDelivery papers = Deliver(*session);
        if (serverAway())
            return;
        if (const int delivered = papers.sent + papers.storedBefore)
            tellLater(QStringLiteral("学校服务器已恢复连接，本机保存的 %1 份考试成绩已上传。").arg(delivered));
    } catch (const SqlError &) {
        // The outbox itself could not be read: the next tick tries again.
    }
}

void SchoolCourier::Retry()
{
    SchoolSession *session = CurrentSchoolSession();
    if (!session || m_sending || m_pinging)
        return;
    const qint64 who = session->IsAdministrator() ? 0 : session->Me().id;
    try {
        if (!serverAway() && m_outbox.Pending(session->ServerId(), who).isEmpty()
            && m_outbox.PendingAnswers(session->ServerId(), who).isEmpty())
            return;
    } catch (const SqlError &) {
        return;  // the outbox could not be read: the next turn tries again
    }
    m_pinging = true;
    PgConnectParams params = session->Connection().ConnectParams();
    params.connectTimeoutSeconds = 3;
    PingServerLater(params, this, [this, session](const QString &problem) {
        m_pinging = false;
        // Only for the session that asked; one opened since has its own turn.
        if (problem.isEmpty() && CurrentSchoolSession() == session)
            SendKept();
    });
}

bool SchoolCourier::serverAway() const
{
    // A session opened since is tried afresh.
    return m_away && m_awayOf == CurrentSchoolSession();
}

void SchoolCourier::noteAway(bool away)
{
    m_away = away;
    m_awayOf = CurrentSchoolSession();
}

void SchoolCourier::tellAwayOnce()
{
    if (!m_awayTold)
        tellLater(kPracticeAwayMessage);
    m_awayTold = true;
}

void SchoolCourier::tellLater(const QString &text)
{
    // Not inside the caller's action (and its transaction): once it is over.
    QTimer::singleShot(0, this, [text] { ShowInfo(text); });
}
