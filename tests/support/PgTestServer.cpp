#include "tests/support/PgTestServer.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// An unprivileged account for the server when this process is root.
QString serverAccount()
{
    if (::geteuid() != 0)
        return QString();
    for (const char *name : {"postgres", "nobody"})
        if (::getpwnam(name))
            return QString::fromLatin1(name);
    return QString();
}

bool giveTo(const QString &path, const QString &account)
{
    if (account.isEmpty())
        return true;
    const passwd *pw = ::getpwnam(account.toLatin1().constData());
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

}  // namespace

QString PgTestServer::BinDir()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &v : versions) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo::exists(dir + QStringLiteral("/initdb")) && QFileInfo::exists(dir + QStringLiteral("/pg_ctl")))
            return dir;
    }
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
        return QFileInfo(initdb).absolutePath();
    return QString();
}

PgTestServer::~PgTestServer()
{
    if (m_running)
        Stop();
}

bool PgTestServer::run(const QString &program, const QStringList &args, QString *error, int timeoutMs) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (m_user.isEmpty())
        p.start(program, args);
    else
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_user, QStringLiteral("--"), program} + args);
    const bool finished = p.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(p.readAll());
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (!finished)
        p.kill();
    if (error)
        *error = QStringLiteral("%1 failed: %2").arg(QFileInfo(program).fileName(), output.trimmed().isEmpty() ? p.errorString() : output.trimmed());
    return false;
}

QString PgTestServer::LogFile() const
{
    return m_dir.filePath(QStringLiteral("server.log"));
}

bool PgTestServer::Start(QString *error, const QStringList &extraOptions)
{
    m_bin = BinDir();
    if (m_bin.isEmpty()) {
        *error = QString::fromLatin1(kNoPostgresMessage);
        return false;
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    m_user = serverAccount();
    if (::geteuid() == 0 && m_user.isEmpty()) {
        *error = QStringLiteral("running as root, and no unprivileged account to run the server as");
        return false;
    }
    if (!giveTo(m_dir.path(), m_user)) {
        *error = QStringLiteral("cannot hand the temporary folder to %1").arg(m_user);
        return false;
    }
    m_options = extraOptions;
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"), QStringLiteral("su"),
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             error))
        return false;
    m_created = true;
    m_port = freePort();
    if (!Resume(error))
        return false;
    if (Psql({QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"), QStringLiteral("CREATE DATABASE trainer")}) != 0
        || Psql({QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral(SCHOOL_SCHEMA_FILE)}) != 0) {
        *error = QStringLiteral("creating the database or loading the schema failed, see %1").arg(LogFile());
        return false;
    }
    return true;
}

bool PgTestServer::Resume(QString *error)
{
    if (!m_created || m_running)
        return m_running;
    QStringList settings{QStringLiteral("-p %1").arg(m_port), QStringLiteral("-k %1").arg(m_dir.path()),
                         QStringLiteral("-c listen_addresses=127.0.0.1"), QStringLiteral("-c fsync=off"),
                         QStringLiteral("-c max_connections=60")};
    for (const QString &o : m_options)
        settings << QStringLiteral("-c ") + o;
    QString reason;
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"), LogFile(),
                     QStringLiteral("-o"), settings.join(QLatin1Char(' ')), QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("60"), QStringLiteral("start")},
                    &reason);
    if (!m_running && error)
        *error = reason;
    return m_running;
}

bool PgTestServer::Stop(QString *error)
{
    if (!m_running)
        return true;
    const bool ok = run(m_bin + QStringLiteral("/pg_ctl"),
                        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("stop")},
                        error);
    if (ok)
        m_running = false;
    return ok;
}

SchoolSettings PgTestServer::Settings() const
{
    SchoolSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.database = QStringLiteral("trainer");
    s.sslMode = QStringLiteral("disable");
    return s;
}

PgConnectParams PgTestServer::SuperuserParams(const QString &database) const
{
    PgConnectParams p;
    p.host = m_dir.path();
    p.port = m_port;
    p.database = database;
    p.user = QStringLiteral("su");
    p.sslMode = QStringLiteral("disable");
    return p;
}

int PgTestServer::Psql(const QStringList &args, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_bin + QStringLiteral("/psql"),
            QStringList{QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_dir.path(),
                        QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"), QStringLiteral("su"),
                        QStringLiteral("-d"), QStringLiteral("trainer")}
                + args);
    p.waitForFinished(120000);
    const QString text = QString::fromUtf8(p.readAll());
    if (output)
        *output = text;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("psql %s: %s", qPrintable(args.join(QLatin1Char(' '))), qPrintable(text));
        return p.exitCode() == 0 ? -1 : p.exitCode();
    }
    return 0;
}

void PgTestServer::CreateAdministrator(const QString &name, const QString &password)
{
    PgConnection su(SuperuserParams());
    const QString role = su.ExecReturning(QStringLiteral("SELECT trainer.create_administrator($1) AS role"), {name})
                             .FieldAsString(QStringLiteral("role"));
    su.Exec(QStringLiteral("SELECT trainer.create_administrator($1, $2)"), {name, su.EncryptPassword(role, password)});
}

void PgTestServer::Reset()
{
    PgConnection su(SuperuserParams());
    su.Exec(QStringLiteral(
        "DO $$ DECLARE r text; BEGIN "
        "  TRUNCATE trainer.tb_answer, trainer.tb_favorite, trainer.tb_score, trainer.tb_user RESTART IDENTITY; "
        "  FOR r IN SELECT rolname FROM pg_roles WHERE rolname LIKE 'examinee\\_%' LOOP "
        "    EXECUTE format('DROP ROLE %I', r); "
        "  END LOOP; "
        "END $$"));
}
