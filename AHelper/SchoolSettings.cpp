#include "AHelper/SchoolSettings.h"
#include "AHelper/IniHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDir>

namespace {

const QString kHost = QStringLiteral("host");
const QString kPort = QStringLiteral("port");
const QString kDatabase = QStringLiteral("database");
const QString kSslMode = QStringLiteral("sslmode");
const QString kSslRootCert = QStringLiteral("sslrootcert");

}  // namespace

QString SchoolSettings::Problem() const
{
    if (!Configured())
        return QString();
    if (port < 1 || port > 65535)
        return QStringLiteral("端口应为 1 到 65535 之间的数字。");
    if (database.trimmed().isEmpty())
        return QStringLiteral("请填写数据库名称。");
    if (!IsKnownSslMode(sslMode))
        return QStringLiteral("加密方式应为 disable、allow、prefer、require、verify-ca 或 verify-full 之一。");
    if (sslMode.startsWith(QLatin1String("verify")) && sslRootCert.trimmed().isEmpty())
        return QStringLiteral("加密方式 %1 需要服务器证书文件。").arg(sslMode);
    return QString();
}

PgConnectParams SchoolSettings::ConnectParams(const QString &user, const QByteArray &password) const
{
    PgConnectParams p;
    p.host = host.trimmed();
    p.port = port;
    p.database = database.trimmed();
    p.user = user;
    p.password = password;
    p.sslMode = sslMode.trimmed();
    if (!sslRootCert.trimmed().isEmpty())
        p.sslRootCert = QDir(AppDir()).absoluteFilePath(sslRootCert.trimmed());
    return p;
}

QString SchoolSettings::ServerId() const
{
    return QStringLiteral("%1:%2/%3").arg(host.trimmed()).arg(port).arg(database.trimmed());
}

SchoolSettings ReadSchoolSettings()
{
    SchoolSettings s;
    s.host = ReadIniString(kSchoolSection, kHost, QString(), kConfigFile);
    s.port = ReadIniInteger(kSchoolSection, kPort, s.port, kConfigFile);
    s.database = ReadIniString(kSchoolSection, kDatabase, s.database, kConfigFile);
    s.sslMode = ReadIniString(kSchoolSection, kSslMode, s.sslMode, kConfigFile);
    s.sslRootCert = ReadIniString(kSchoolSection, kSslRootCert, QString(), kConfigFile);
    return s;
}

bool WriteSchoolSettings(const SchoolSettings &s)
{
    return WriteIniString(kSchoolSection, kHost, s.host.trimmed(), kConfigFile)
        && WriteIniInteger(kSchoolSection, kPort, s.port, kConfigFile)
        && WriteIniString(kSchoolSection, kDatabase, s.database.trimmed(), kConfigFile)
        && WriteIniString(kSchoolSection, kSslMode, s.sslMode.trimmed(), kConfigFile)
        && WriteIniString(kSchoolSection, kSslRootCert, s.sslRootCert.trimmed(), kConfigFile);
}
