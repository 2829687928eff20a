#pragma once
#include "AHelper/Postgres/PgConnection.h"
#include "users/ExamineeStore.h"
#include "users/PgExamineeStore.h"
#include "users/PgLearnerRecord.h"
#include "AHelper/SchoolSettings.h"

#include <memory>

// An examinee logged in to the school's server: their own connection, and
// the examinee store and learner record that work through it.
class SchoolSession
{
public:
    // Connects as the examinee of that name (the server checks the
    // password) and stamps the login time. Throws PgError: kind
    // Authentication for a wrong name or password or an account that may not
    // log in, Connection when the server cannot be reached.
    static std::unique_ptr<SchoolSession> Login(const SchoolSettings &settings, const QString &name, const QString &password);

    const Examinee &Me() const { return m_me; }
    bool IsAdministrator() const { return m_me.administrator; }
    QString ServerId() const { return m_serverId; }
    PgConnection &Connection() { return m_connection; }
    ExamineeStore &Examinees() { return m_examinees; }
    LearnerRecord &Record() { return m_record; }

    // The examinee's own new password; the server receives only its verifier.
    void ChangeOwnPassword(const QString &password);

private:
    SchoolSession(PgConnectParams params, QString serverId);

    PgConnection m_connection;
    PgExamineeStore m_examinees;
    PgLearnerRecord m_record;
    Examinee m_me;
    QString m_serverId;
};

// Reads the examinee row of the connected account (with whether it is an
// administrator). Throws PgError when the account is no examinee.
Examinee ConnectedExaminee(PgConnection &connection);

// The examinee logged in to the school's server, nullptr while the program
// keeps its examinee data in its own Data/Data.dll (no [School] host, or
// nobody logged in to the server). Opening a session makes its learner
// record the one the program records into; closing it (nullptr) restores
// the embedded record. The session is owned here.
SchoolSession *CurrentSchoolSession();
void SetCurrentSchoolSession(std::unique_ptr<SchoolSession> session);
