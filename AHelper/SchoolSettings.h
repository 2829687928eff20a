#pragma once
#include "AHelper/Postgres/PgConnection.h"

#include <QString>

// The section [School] of Data/Config.ini: where the school's server is.
// With no host set the program keeps everything in its own Data/Data.dll.
// No password is ever kept here; it is typed at login.
//
//   [School]
//   host=192.168.1.10
//   port=5432
//   database=trainer
//   sslmode=verify-full
//   sslrootcert=Data/school-ca.crt
struct SchoolSettings
{
    QString host;
    int port = 5432;
    QString database = QStringLiteral("trainer");
    QString sslMode = QStringLiteral("require");
    QString sslRootCert;  // as written; relative to the program's folder

    bool Configured() const { return !host.trimmed().isEmpty(); }
    // What is wrong with the settings, for the settings page; empty when
    // they can be used.
    QString Problem() const;
    // The connection as this examinee (user is the server account name).
    PgConnectParams ConnectParams(const QString &user, const QByteArray &password) const;
    // "host:port/database": names the server in the outbox.
    QString ServerId() const;
};

inline const QString kSchoolSection = QStringLiteral("School");

SchoolSettings ReadSchoolSettings();
bool WriteSchoolSettings(const SchoolSettings &settings);
