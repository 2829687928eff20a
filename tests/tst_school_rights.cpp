// The rights on the school server are the server's: what an examinee can do
// with their own account from any client, the login, and passwords that
// never reach the server in clear.
#include "users/SchoolAccount.h"
#include "users/SchoolSession.h"
#include "tests/support/PgTestServer.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {

// Later also searched for in the server's log.
const QString kAdminPassword = QStringLiteral("Adm1n-pass-7f3a");
const QString kZhangPassword = QStringLiteral("Zh@ng-pass-91c2");
const QString kLiPassword = QStringLiteral("Li-pass-5d0e");

// A paper for car 1 at the given time, with one right answer to k1c1-0001. A score of 88 gives 88
// right and 12 wrong.
HandedInPaper paper(qint64 examinee, int score, const QDateTime &when)
{
    HandedInPaper p;
    p.paperKey = QUuid::createUuid();
    p.examineeId = examinee;
    p.car = 1;
    p.score = {score, score, 100 - score, QStringLiteral("%1.00%").arg(score)};
    p.handedInAt = when;
    p.answers = {{examinee, QStringLiteral("k1c1-0001"), when, QStringLiteral("A"), true, AnswerSource::Exam}};
    return p;
}

// What one examinee owns, as the administrator sees it.
struct Holdings
{
    // Scores of the examinee's papers, in the order Scores returns them.
    QList<int> scores;
    int answers = 0;
    QStringList favourites;
    QString name, idNumber;
    bool valid = false;
    // Invalid until the examinee first logs in.
    QDateTime lastLogin;
    // Field-by-field equality, which QCOMPARE needs to compare two Holdings.
    bool operator==(const Holdings &o) const
    {
        return scores == o.scores && answers == o.answers && favourites == o.favourites && name == o.name && idNumber == o.idNumber
            && valid == o.valid && lastLogin == o.lastLogin;
    }
};

// QTest prints Holdings with this when a QCOMPARE fails. It finds the function by
// argument-dependent lookup in Holdings' namespace and frees the qstrdup copy with delete[].
char *toString(const Holdings &h)
{
    QStringList scores;
    for (int s : h.scores)
        scores << QString::number(s);
    // arg(name, idNumber) fills %1 and %2; the later calls fill %3 to %7 in turn.
    return qstrdup(qPrintable(QStringLiteral("%1/%2 valid=%3 scores=[%4] answers=%5 favourites=[%6] login=%7")
                                  .arg(h.name, h.idNumber)
                                  .arg(h.valid)
                                  .arg(scores.join(QLatin1Char(',')))
                                  .arg(h.answers)
                                  .arg(h.favourites.join(QLatin1Char(',')), h.lastLogin.toString(Qt::ISODateWithMs))));
}

}  // namespace

class TestSchoolRights : public QObject
{
    Q_OBJECT

    PgTestServer m_server;
    // The administrator session, used to set up each test and to read holdings.
    std::unique_ptr<SchoolSession> m_admin;
    qint64 m_zhang = 0, m_li = 0;
    // Key of m_li's paper, substituted for :BKEY.
    QUuid m_liPaper;

    std::unique_ptr<SchoolSession> login(const QString &name, const QString &password)
    {
        return SchoolSession::Login(m_server.Settings(), name, password);
    }

    // Collects everything the administrator sees of one examinee; the row fields stay empty if no
    // examinee has that id.
    Holdings holdingsOf(qint64 id)
    {
        Holdings h;
        for (const StoredScore &s : m_admin->Examinees().Scores({false, {}, {}, 0, false, {}, id}))
            h.scores << s.score;
        h.answers = int(m_admin->Record().AnswersOf(id).size());
        h.favourites = m_admin->Record().FavouritesOf(id);
        for (const Examinee &e : m_admin->Examinees().Examinees())
            if (e.id == id) {
                h.name = e.realName;
                h.idNumber = e.idNumber;
                h.valid = e.valid;
                h.lastLogin = e.lastLogin;
            }
        return h;
    }

    // The administrator's password and the two examinees' own passwords
    // differ in every test, so that the log check finds any of them.
    QStringList m_passwordsUsed;

private slots:
    void initTestCase()
    {
        if (PgTestServer::BinDir().isEmpty())
            QSKIP(kNoPostgresMessage);
        QString error;
        // Every statement with its parameters goes to the server's log.
        QVERIFY2(m_server.Start(&error, {QStringLiteral("log_statement=all")}), qPrintable(error));
    }

    // Each test starts from an empty server with the administrator and two examinees, each holding
    // one paper (88 and 96) and one favourite.
    void init()
    {
        m_admin.reset();
        m_server.Reset();
        m_server.CreateAdministrator(QStringLiteral("管理员"), kAdminPassword);
        m_admin = login(QStringLiteral("管理员"), kAdminPassword);
        ExamineeStore &store = m_admin->Examinees();
        m_zhang = store.AddExaminee({QStringLiteral("张三"), QStringLiteral("110"), kZhangPassword, true});
        m_li = store.AddExaminee({QStringLiteral("李四"), QStringLiteral("220"), kLiPassword, true});
        const QDateTime when = QDateTime::fromString(QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(store.StorePaper(paper(m_zhang, 88, when)));
        const HandedInPaper liPaper = paper(m_li, 96, when);
        m_liPaper = liPaper.paperKey;
        QVERIFY(store.StorePaper(liPaper));
        m_admin->Record().ToggleFavourite(m_li, QStringLiteral("k1c1-0007"), when);
        m_admin->Record().ToggleFavourite(m_zhang, QStringLiteral("k1c1-0008"), when);
        // Appended by every init; repeats are harmless, since the log check only searches for
        // each.
        m_passwordsUsed << kAdminPassword << kZhangPassword << kLiPassword;
    }

    void cleanupTestCase() { m_admin.reset(); }

    void anExamineesOwnConnectionReachesNothingOfOthers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");  // rows read or changed; -1: the server refuses
        const int refused = -1;
        // :A is 张三's id (the connected examinee), :B 李四's, :BROLE 李四's
        // account, :AROLE 张三's, :BKEY the key of 李四's paper.
        QTest::newRow("read examinees") << "SELECT * FROM trainer.tb_user" << 1;
        QTest::newRow("read other's examinee row") << "SELECT * FROM trainer.tb_user WHERE id = :B" << 0;
        // Full-table reads on the examinee's connection see only its own rows: one examinee row
        // above and one score here.
        QTest::newRow("read scores") << "SELECT * FROM trainer.tb_score" << 1;
        QTest::newRow("read other's scores") << "SELECT * FROM trainer.tb_score WHERE UserID = :B" << 0;
        // Asking for m_li's paper by its key still returns nothing.
        QTest::newRow("read other's paper by key") << "SELECT * FROM trainer.tb_score WHERE PaperKey = ':BKEY'" << 0;
        QTest::newRow("read other's answers") << "SELECT * FROM trainer.tb_answer WHERE UserID = :B" << 0;
        QTest::newRow("read other's favourites") << "SELECT * FROM trainer.tb_favorite WHERE UserID = :B" << 0;
        QTest::newRow("add score for other")
            << "INSERT INTO trainer.tb_score (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
               "VALUES (gen_random_uuid(), :B, 1, 10, 10, 90, '10.00%', now())"
            << refused;
        QTest::newRow("add answer for other")
            << "INSERT INTO trainer.tb_answer (UserID, QuestionUid, AnsweredAt, IsRight, Source) VALUES (:B, 'x', now(), false, 'practice')"
            << refused;
        QTest::newRow("add favourite for other") << "INSERT INTO trainer.tb_favorite (UserID, QuestionUid, AddedAt) VALUES (:B, 'x', now())"
                                                 << refused;
        QTest::newRow("change other's score") << "UPDATE trainer.tb_score SET Score = 0 WHERE UserID = :B" << refused;
        // Even the own score cannot be changed: an examinee may add a paper but not alter one.
        QTest::newRow("change own score") << "UPDATE trainer.tb_score SET Score = 100 WHERE UserID = :A" << refused;
        // ON CONFLICT would reach m_li's existing row through the key; the whole insert is
        // expected to be refused.
        QTest::newRow("overwrite other's paper on conflict")
            << "INSERT INTO trainer.tb_score (PaperKey, UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
               "VALUES (':BKEY', :A, 1, 10, 10, 90, '10.00%', now()) ON CONFLICT (PaperKey) DO UPDATE SET Score = 0"
            << refused;
        QTest::newRow("delete other's scores") << "DELETE FROM trainer.tb_score WHERE UserID = :B" << refused;
        QTest::newRow("delete own scores") << "DELETE FROM trainer.tb_score WHERE UserID = :A" << refused;
        QTest::newRow("empty the scores") << "TRUNCATE trainer.tb_score" << refused;
        QTest::newRow("delete other's answers") << "DELETE FROM trainer.tb_answer WHERE UserID = :B" << refused;
        QTest::newRow("change other's answers") << "UPDATE trainer.tb_answer SET IsRight = true WHERE UserID = :B" << refused;
        // Not refused but 0 rows: the delete runs and reaches none of m_li's favourites.
        QTest::newRow("delete other's favourites") << "DELETE FROM trainer.tb_favorite WHERE UserID = :B" << 0;
        QTest::newRow("add examinee row") << "INSERT INTO trainer.tb_user (RoleName, RealName) VALUES ('examinee_x', '王五')" << refused;
        QTest::newRow("change other examinee") << "UPDATE trainer.tb_user SET IDNumber = '0' WHERE id = :B" << refused;
        QTest::newRow("change own examinee row") << "UPDATE trainer.tb_user SET Status = 1 WHERE id = :A" << refused;
        QTest::newRow("delete examinees") << "DELETE FROM trainer.tb_user" << refused;
        QTest::newRow("create examinee") << "SELECT trainer.create_examinee('王五', '', NULL, true)" << refused;
        QTest::newRow("change examinee") << "SELECT trainer.update_examinee(:B, '李四', '999', false)" << refused;
        QTest::newRow("delete examinee") << "SELECT trainer.delete_examinee(:B)" << refused;
        // The value has the form of a SCRAM-SHA-256 verifier rather than clear text, as
        // passwordsChangeOnlyThroughVerifiers requires.
        QTest::newRow("set other's password")
            << "SELECT trainer.set_examinee_password(:B, 'SCRAM-SHA-256$4096:c2FsdA==$c3RvcmVk:c2VydmVy')" << refused;
        QTest::newRow("become administrator by function") << "SELECT trainer.create_administrator('张三')" << refused;
        // Joining the administrator group, acting as it or as the other examinee, and changing
        // either account are refused.
        QTest::newRow("grant self administrator") << "GRANT trainer_admin TO :AROLE" << refused;
        QTest::newRow("act as administrator group") << "SET ROLE trainer_admin" << refused;
        QTest::newRow("act as other examinee") << "SET ROLE :BROLE" << refused;
        QTest::newRow("alter other's account") << "ALTER ROLE :BROLE PASSWORD 'x'" << refused;
        QTest::newRow("give own account rights") << "ALTER ROLE :AROLE CREATEROLE" << refused;
        // Switching off row security, dropping the own_read policy and creating tables, even
        // temporary ones, are refused.
        QTest::newRow("switch off row security") << "ALTER TABLE trainer.tb_score DISABLE ROW LEVEL SECURITY" << refused;
        QTest::newRow("drop a policy") << "DROP POLICY own_read ON trainer.tb_score" << refused;
        QTest::newRow("create table") << "CREATE TABLE trainer.mine (i int)" << refused;
        QTest::newRow("create temporary table") << "CREATE TEMP TABLE mine (i int)" << refused;
        // An examinee may call this one: it stamps the own login time and returns one row.
        QTest::newRow("stamp login time") << "SELECT trainer.stamp_login()" << 1;
    }
    void anExamineesOwnConnectionReachesNothingOfOthers()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        const Holdings liBefore = holdingsOf(m_li);
        // Only the own scores are compared afterwards, since the stamp_login row changes the
        // examinee's own last login.
        const Holdings zhangScoresBefore = holdingsOf(m_zhang);

        // The examinee's own account, from a client of their choosing.
        PgConnection own(m_server.Settings().ConnectParams(SchoolRoleName(QStringLiteral("张三")), kZhangPassword.toUtf8()));
        // Placeholders are replaced longest first. Replacing :B before :BKEY would turn ":BKEY"
        // into the id followed by "KEY", and :A before :AROLE would do the same.
        sql.replace(QLatin1String(":BKEY"), m_liPaper.toString(QUuid::WithoutBraces))
            .replace(QLatin1String(":BROLE"), SchoolRoleName(QStringLiteral("李四")))
            .replace(QLatin1String(":AROLE"), SchoolRoleName(QStringLiteral("张三")))
            .replace(QLatin1String(":A"), QString::number(m_zhang))
            .replace(QLatin1String(":B"), QString::number(m_li));
        // A negative count means the server must refuse: success fails the test, and any error
        // that is not a refusal shows its text.
        if (rows < 0) {
            try {
                own.Exec(sql);
                QFAIL("the server carried out the statement");
            } catch (const PgError &e) {
                QVERIFY2(e.refused(), qPrintable(e.text()));
            }
        } else {
            // Otherwise the statement must succeed and Exec must return the expected row count.
            QCOMPARE(own.Exec(sql), rows);
        }

        // Whatever the statement did, m_li's whole holdings and the own scores must be unchanged.
        QCOMPARE(holdingsOf(m_li), liBefore);
        QCOMPARE(holdingsOf(m_zhang).scores, zhangScoresBefore.scores);
        // After every statement the connection must still not be a member of trainer_admin.
        const ResultTable admin = own.Query(QStringLiteral("SELECT pg_has_role('trainer_admin', 'MEMBER') AS a"));
        QCOMPARE(admin.FieldAsInteger(QStringLiteral("a")), 0);
    }

    void anExamineesStoreSeesOnlyTheirOwn()
    {
        // Through ExamineeStore an examinee sees one examinee and one own score. A filter carrying
        // the other's name returns nothing, and none of the other's favourites show.
        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        QVERIFY(!zhang->IsAdministrator());
        QCOMPARE(zhang->Me().id, m_zhang);
        ExamineeStore &store = zhang->Examinees();
        const QVector<Examinee> examinees = store.Examinees();
        QCOMPARE(examinees.size(), 1);
        QCOMPARE(examinees[0].realName, QStringLiteral("张三"));
        QCOMPARE(store.Scores({}).size(), 1);
        QCOMPARE(store.Scores({false, {}, {}, 0, true, QStringLiteral("李四"), 0}).size(), 0);
        QCOMPARE(zhang->Record().FavouritesOf(m_li), QStringList());

        // An own paper is stored; deleting scores and managing examinees is refused.
        QVERIFY(store.StorePaper(paper(m_zhang, 91, QDateTime::currentDateTime())));
        QCOMPARE(store.Scores({}).size(), 2);
        try {
            store.DeleteScores({store.Scores({})[0].id});
            QFAIL("deleted a score");
        } catch (const PgError &e) {
            QVERIFY(e.refused());
        }
        QVERIFY_THROWS_EXCEPTION(PgError, store.AddExaminee({QStringLiteral("王五"), QString(), QStringLiteral("x"), true}));
        QVERIFY_THROWS_EXCEPTION(PgError, store.DeleteExaminee(m_li));
        QVERIFY_THROWS_EXCEPTION(PgError, zhang->Record().DeleteRecordOf(m_li));
        // m_li's single 96 survives all of it.
        QCOMPARE(holdingsOf(m_li).scores, QList<int>{96});
    }

    void login_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "张三" << kZhangPassword << true;
        // The name is trimmed, but the password must match exactly, including case. An empty name
        // after trimming and an unknown name are refused like a wrong password.
        QTest::newRow("blanks around the name") << "  张三 " << kZhangPassword << true;
        QTest::newRow("wrong password") << "张三" << kLiPassword << false;
        QTest::newRow("password in other case") << "张三" << kZhangPassword.toUpper() << false;
        QTest::newRow("empty password") << "张三" << QString() << false;
        QTest::newRow("unknown name") << "王五" << kZhangPassword << false;
        QTest::newRow("empty name") << "  " << kZhangPassword << false;
        // m_li's account under its new name, with its unchanged password; it is refused because
        // the account is marked invalid.
        QTest::newRow("invalid account") << "李四(失效)" << kLiPassword << false;
    }
    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // Every row first renames m_li and marks the account invalid. An empty password in
        // UpdateExaminee keeps the current one, as passwordsChangeOnlyThroughVerifiers shows.
        m_admin->Examinees().UpdateExaminee(m_li, {QStringLiteral("李四(失效)"), QStringLiteral("220"), QString(), false});
        try {
            auto session = login(name, password);
            QVERIFY(accepted);
            QCOMPARE(session->Me().realName, QStringLiteral("张三"));
        } catch (const PgError &e) {
            QVERIFY2(!accepted, qPrintable(e.text()));
            // Every refused row, the unknown name included, gives the same Authentication kind.
            QCOMPARE(e.kind(), PgError::Kind::Authentication);
            // The error text must not echo the password. An empty password is exempt, since
            // QString::contains finds an empty string in any text.
            QVERIFY(!e.text().contains(password) || password.isEmpty());
        }
    }

    void aServerThatIsNotThereIsAConnectionFault()
    {
        SchoolSettings settings = m_server.Settings();
        // A port other than the server's, 1 or 2, so the login must fail as a connection fault.
        settings.port = m_server.Port() == 1 ? 2 : 1;
        try {
            SchoolSession::Login(settings, QStringLiteral("张三"), kZhangPassword);
            QFAIL("logged in without a server");
        } catch (const PgError &e) {
            QCOMPARE(e.kind(), PgError::Kind::Connection);
            QVERIFY(!e.text().contains(kZhangPassword));
        }
        settings = m_server.Settings();
        settings.sslMode = QStringLiteral("require");  // the test server offers no TLS
        try {
            SchoolSession::Login(settings, QStringLiteral("张三"), kZhangPassword);
            QFAIL("logged in without TLS although it was required");
        } catch (const PgError &e) {
            QCOMPARE(e.kind(), PgError::Kind::Connection);
        }
        // The settings do not accept "plain": Problem() reports it, and Login throws.
        settings.sslMode = QStringLiteral("plain");
        QVERIFY(!settings.Problem().isEmpty());
        QVERIFY_THROWS_EXCEPTION(PgError, SchoolSession::Login(settings, QStringLiteral("张三"), kZhangPassword));
    }

    void loginStampsTheLoginTime()
    {
        // Straight after init m_zhang has never logged in. The login must stamp a time within a
        // second either side of it, and m_li's must stay unset.
        QVERIFY(!holdingsOf(m_zhang).lastLogin.isValid());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        const QDateTime stamped = holdingsOf(m_zhang).lastLogin;
        QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime().addSecs(1));
        QVERIFY(!holdingsOf(m_li).lastLogin.isValid());
    }

    void passwordsChangeOnlyThroughVerifiers()
    {
        // Renamed: the same password under the new name; the old name is gone.
        m_admin->Examinees().UpdateExaminee(m_zhang, {QStringLiteral("张三丰"), QStringLiteral("110"), QString(), true});
        // The update's empty password kept the old one, now under the new name.
        QCOMPARE(login(QStringLiteral("张三丰"), kZhangPassword)->Me().id, m_zhang);
        QVERIFY_THROWS_EXCEPTION(PgError, login(QStringLiteral("张三"), kZhangPassword));

        // The administrator sets a new one.
        const QString second = QStringLiteral("second-Pass-3b1d");
        m_passwordsUsed << second;
        // A new password from the administrator replaces the old one at once.
        m_admin->Examinees().UpdateExaminee(m_zhang, {QStringLiteral("张三丰"), QStringLiteral("110"), second, true});
        QVERIFY_THROWS_EXCEPTION(PgError, login(QStringLiteral("张三丰"), kZhangPassword));
        auto zhang = login(QStringLiteral("张三丰"), second);

        // The examinee changes their own.
        const QString third = QStringLiteral("third-Pass-e820");
        m_passwordsUsed << third;
        // Changed on the examinee's own session; the administrator's password stops working.
        zhang->ChangeOwnPassword(third);
        QVERIFY_THROWS_EXCEPTION(PgError, login(QStringLiteral("张三丰"), second));
        QCOMPARE(login(QStringLiteral("张三丰"), third)->Me().id, m_zhang);

        // A password in clear is refused by the server.
        try {
            // Called directly with clear text, the function fails with SQLSTATE 22023,
            // invalid_parameter_value, and m_li's password stays as it was.
            m_admin->Connection().Exec(QStringLiteral("SELECT trainer.set_examinee_password($1, $2)"), {m_li, QStringLiteral("clear-text")});
            QFAIL("a clear-text password was taken");
        } catch (const PgError &e) {
            QCOMPARE(e.sqlState(), QStringLiteral("22023"));
        }
        QCOMPARE(login(QStringLiteral("李四"), kLiPassword)->Me().id, m_li);
    }

    // Last: the log holds every statement of this run with its parameters.
    void zzNoPasswordReachesTheServerLog()
    {
        m_server.Stop();  // the log is complete
        // The log file is read only after the server has stopped.
        QFile log(m_server.LogFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QLatin1String("trainer.create_examinee")) && text.contains(QLatin1String("SCRAM-SHA-256$")),
                 "statements and their parameters are not logged, so the check would prove nothing");
        // The list holds the passwords set in every test of the run, so all of them are searched
        // for.
        for (const QString &password : std::as_const(m_passwordsUsed))
            QVERIFY2(!text.contains(password), qPrintable(QStringLiteral("the server log holds the password %1").arg(password)));
    }
};

QTEST_GUILESS_MAIN(TestSchoolRights)
#include "tst_school_rights.moc"
