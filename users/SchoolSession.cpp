/*
 * Logs an examinee in to the school's PostgreSQL server and keeps the program's one current
 * session. Login checks the settings and the name, then builds a session whose examinee store and
 * learner record both work through its single PgConnection. It opens that connection, reads the
 * connected account's row and stamps the login time, in that order. SetCurrentSchoolSession hands
 * the session's record to SetLearnerRecord and keeps ownership in a file-level pointer, which
 * CurrentSchoolSession returns.
 */
#include "users/SchoolSession.h"
#include "users/SchoolAccount.h"

SchoolSession::SchoolSession(PgConnectParams params, QString serverId)
    : m_connection(std::move(params)), m_examinees(m_connection), m_record(m_connection), m_serverId(std::move(serverId))
{
}

std::unique_ptr<SchoolSession> SchoolSession::Login(const SchoolSettings &settings, const QString &name, const QString &password)
{
    const QString problem = settings.Problem();
    // Settings that are not configured, or that report a problem, fail as a Connection error
    // before any connection is attempted.
    if (!settings.Configured() || !problem.isEmpty())
        throw PgError(QStringLiteral("The school server settings cannot be used: %1").arg(problem), PgError::Kind::Connection);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw PgError(QStringLiteral("No examinee name given"), PgError::Kind::Authentication);
    std::unique_ptr<SchoolSession> session(
        new SchoolSession(settings.ConnectParams(SchoolRoleName(trimmed), password.toUtf8()), settings.ServerId()));
    session->m_connection.Open();
    // The row is read right after Open. If ConnectedExaminee throws, the half-built session is
    // destroyed by its unique_ptr and stamp_login never runs.
    session->m_me = ConnectedExaminee(session->m_connection);
    session->m_connection.Exec(QStringLiteral("SELECT trainer.stamp_login()"));
    return session;
}

void SchoolSession::ChangeOwnPassword(const QString &password)
{
    // The verifier is computed for the connection's own user, which is the role name and not the
    // real name, so it belongs to the role the server checks at login.
    const QString verifier = m_connection.EncryptPassword(m_connection.ConnectParams().user, password);
    m_connection.Exec(QStringLiteral("SELECT trainer.change_own_password($1)"), {verifier});
}

Examinee ConnectedExaminee(PgConnection &connection)
{
    const ResultTable t = connection.Query(
        QStringLiteral("SELECT id, RealName, IDNumber, Status, (extract(epoch FROM LoginTime) * 1000)::bigint AS LoginMs, "
                       "       pg_has_role('trainer_admin', 'MEMBER') AS Administrator "
                       "FROM trainer.tb_user WHERE RoleName = current_user"));
    // Zero rows (a role with no examinee row) and more than one row fail alike, as an
    // Authentication error.
    if (t.RowCount() != 1)
        throw PgError(QStringLiteral("The account %1 is no examinee of this server").arg(connection.ConnectParams().user),
                      PgError::Kind::Authentication);
    Examinee e;
    e.id = t.FieldAsString(QStringLiteral("id")).toLongLong();
    e.realName = t.FieldAsString(QStringLiteral("RealName"));
    e.idNumber = t.FieldAsString(QStringLiteral("IDNumber"));
    e.valid = t.FieldAsInteger(QStringLiteral("Status")) == 1;
    const QString loginMs = t.FieldAsString(QStringLiteral("LoginMs"));
    // A null LoginTime arrives as empty text and leaves lastLogin as it is.
    if (!loginMs.isEmpty())
        e.lastLogin = QDateTime::fromMSecsSinceEpoch(loginMs.toLongLong());
    // pg_has_role with MEMBER also counts membership gained indirectly through other roles.
    e.administrator = t.FieldAsInteger(QStringLiteral("Administrator")) != 0;
    return e;
}

namespace {
// Empty until SetCurrentSchoolSession stores a session; replacing it destroys the previous one.
std::unique_ptr<SchoolSession> g_session;
}

SchoolSession *CurrentSchoolSession()
{
    return g_session.get();
}

void SetCurrentSchoolSession(std::unique_ptr<SchoolSession> session)
{
    // The record switches before the old session (and its connection) goes.
    SetLearnerRecord(session ? &session->Record() : nullptr);
    g_session = std::move(session);
}
