// The behaviour every examinee store shares, as tables of cases run against
// each backend: examinees, papers stored once, the score list's filters,
// deletions, and the learner record.
#include "users/EmbeddedExamineeStore.h"
#include "users/ExamineeStore.h"
#include "users/LearnerSchema.h"
#include "users/SchoolSession.h"
#include "users/SqliteLearnerRecord.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

// One way of keeping examinee data, driven as the administrator.
class StoreBackend
{
public:
    // The destructor is virtual because every backend is owned through a
    // std::unique_ptr<StoreBackend>, and deleting a derived backend through the base pointer needs
    // it.
    virtual ~StoreBackend() = default;
    // The store and the record are both reached through these references, so they stay usable only
    // while the backend that returned them is alive.
    virtual ExamineeStore &Store() = 0;
    virtual LearnerRecord &Record() = 0;
    // Each backend finds the administrator's id in its own way. The cases use it to check that the
    // administrator can't be deleted or made invalid, and that the administrator's answers and
    // favourites stay apart from an examinee's.
    virtual qint64 AdministratorId() = 0;
    // A new examinee of that name, as the record knows them: their id.
    virtual qint64 NewExaminee(const QString &name) = 0;
};

// This is null when initTestCase found no PostgreSQL programs or returned early, and open() then
// gives no backend for the server rows. Otherwise it points at the one server started for the
// whole run, which every ServerBackend shares.
PgTestServer *g_server = nullptr;

// Each row builds a fresh ServerBackend on the one shared server. It resets the server, creates
// the administrator and logs in with the same name and password, so everything the row does goes
// through that logged-in session.
class ServerBackend : public StoreBackend
{
public:
    ServerBackend()
    {
        g_server->Reset();
        g_server->CreateAdministrator(QStringLiteral("管理员"), QStringLiteral("admin-secret"));
        // The name and password here must match the ones passed to CreateAdministrator on the line
        // above for the login to be the administrator's.
        m_session = SchoolSession::Login(g_server->Settings(), QStringLiteral("管理员"), QStringLiteral("admin-secret"));
    }
    ExamineeStore &Store() override { return m_session->Examinees(); }
    LearnerRecord &Record() override { return m_session->Record(); }
    qint64 AdministratorId() override { return m_session->Me().id; }
    // This gives the same fields as the helper fields(name): an empty id number, the password
    // "pw-" plus the name, and the valid flag set.
    qint64 NewExaminee(const QString &name) override
    {
        return Store().AddExaminee({name, QString(), QStringLiteral("pw-") + name, true});
    }

private:
    // The session owns the store and record that Store() and Record() hand out.
    std::unique_ptr<SchoolSession> m_session;
};

// This computer's own data file, as the program keeps it without a server.
class EmbeddedBackend : public StoreBackend
{
public:
    // Members are built in the order they are declared, so m_env exists before m_record opens
    // m_env.dataFile(). The learner schema is only ensured afterwards, in the body.
    EmbeddedBackend() : m_record(m_env.dataFile()) { EnsureLearnerSchema(m_env.dataFile()); }
    ExamineeStore &Store() override { return m_store; }
    LearnerRecord &Record() override { return m_record; }
    // The id is read straight from the data file's tb_user table by the administrator's real name.
    // If no row matches, the QVariant is invalid and toLongLong gives 0.
    qint64 AdministratorId() override { return m_env.value(QStringLiteral("SELECT id FROM tb_user WHERE RealName = '管理员'")).toLongLong(); }
    qint64 NewExaminee(const QString &name) override
    {
        return Store().AddExaminee({name, QString(), QStringLiteral("pw-") + name, true});
    }

private:
    // This must stay declared before m_store and m_record, because m_record's initialiser reads
    // its data file.
    TestEnv m_env;
    EmbeddedExamineeStore m_store;
    SqliteLearnerRecord m_record;
};

// The backends the cases run against.
const QStringList kBackends{QStringLiteral("embedded"), QStringLiteral("server")};

// Any name other than "server" or "embedded" gives nullptr, which the cases treat the same as a
// missing server and skip.
std::unique_ptr<StoreBackend> makeBackend(const QString &name)
{
    if (name == QLatin1String("server"))
        return std::make_unique<ServerBackend>();
    if (name == QLatin1String("embedded"))
        return std::make_unique<EmbeddedBackend>();
    return nullptr;
}

// Rows "backend/case" for every backend and every case the adder makes.
void addBackendRows(const std::function<void(const QString &backend)> &addCases)
{
    // The backend column is added once, before any row. Every row the adder makes must therefore
    // stream the backend name as its first value.
    QTest::addColumn<QString>("backend");
    for (const QString &b : kBackends)
        addCases(b);
}

void addBackendsOnly()
{
    // Each row is named by its backend alone and carries only that name.
    addBackendRows([](const QString &b) { QTest::newRow(qPrintable(b)) << b; });
}


// The password is always "pw-" plus the given name, whatever the name is. This includes names a
// case expects the store to refuse.
ExamineeFields fields(const QString &name, const QString &idNumber = QString(), bool valid = true)
{
    return {name, idNumber, QStringLiteral("pw-") + name, valid};
}

// Each call makes a new random paper key, so two papers share a key only when a case copies it.
// For example, answers = 5 gives uids k1c1-0000 to k1c1-0004, answered 60 to 56 seconds before the
// hand-in, with 0, 2 and 4 marked right.
HandedInPaper paper(qint64 examinee, int car, int score, const QDateTime &when, int answers = 0)
{
    HandedInPaper p;
    p.paperKey = QUuid::createUuid();
    p.examineeId = examinee;
    p.car = car;
    // The score's parts are the score, the right count, the wrong count and the percent text. For
    // example, 92 gives 92, 92, 8 and "92.00%", the values checked after storing.
    p.score = {score, score, 100 - score, QStringLiteral("%1.00%").arg(score)};
    p.handedInAt = when;
    for (int i = 0; i < answers; ++i)
        p.answers.push_back({examinee, QStringLiteral("k1c1-%1").arg(i, 4, 10, QLatin1Char('0')), when.addSecs(-60 + i), QStringLiteral("A"),
                             i % 2 == 0, AnswerSource::Exam});
    return p;
}

// The text is read as local time. Text that doesn't fit the format gives an invalid QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The list keeps the store's order, so comparing it with an expected list also checks how the
// scores were sorted.
QList<int> scoreValues(const QVector<StoredScore> &list)
{
    QList<int> values;
    for (const StoredScore &s : list)
        values << s.score;
    return values;
}

// The pointer returned points into the given list. It goes stale once that list is reassigned or
// destroyed, so each case looks names up again after rereading the list.
const Examinee *find(const QVector<Examinee> &list, const QString &name)
{
    for (const Examinee &e : list)
        if (e.realName == name)
            return &e;
    return nullptr;
}

}  // namespace

// Every case's _data slot makes rows per backend. The case slot then builds a new backend for its
// row through open() and skips itself when none is given.
class TestSchoolStore : public QObject
{
    Q_OBJECT

private:
    // The backend of the row; the server's rows are skipped when this
    // computer has no PostgreSQL server programs.
    std::unique_ptr<StoreBackend> open()
    {
        // QFETCH needs a "backend" column in the running slot's data, which every _data slot in
        // this class adds.
        QFETCH(QString, backend);
        if (backend == QLatin1String("server") && !g_server)
            return nullptr;
        return makeBackend(backend);
    }

private slots:
    void initTestCase()
    {
        // An empty directory means no server can be run here. The run only warns, leaving g_server
        // null so the server rows skip instead of failing.
        if (PgTestServer::BinDir().isEmpty()) {
            qWarning("%s", kNoPostgresMessage);
            return;
        }
        // The server is static, so it outlives this slot and g_server stays valid for every later
        // case. It is started only once, however many rows run.
        static PgTestServer server;
        QString error;
        // A failed start fails initTestCase and shows the server's error text.
        QVERIFY2(server.Start(&error), qPrintable(error));
        g_server = &server;
    }

    void examineesAreAddedChangedAndListed_data() { addBackendsOnly(); }
    void examineesAreAddedChangedAndListed()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        const qint64 zhang = store.AddExaminee(fields(QStringLiteral("张三"), QStringLiteral("110101199001011234")));
        // The padded name is read back below as "李四", with its spaces trimmed. The examinee is
        // added with the valid flag cleared.
        const qint64 li = store.AddExaminee(fields(QStringLiteral(" 李四 "), QString(), false));
        QVERIFY(zhang != li);

        QVector<Examinee> list = store.Examinees();
        // The placeholder name must never appear among the listed examinees.
        QVERIFY(!find(list, QStringLiteral("未登录")));
        const Examinee *z = find(list, QStringLiteral("张三"));
        QVERIFY(z);
        QCOMPARE(z->id, zhang);
        QCOMPARE(z->idNumber, QStringLiteral("110101199001011234"));
        QVERIFY(z->valid);
        QVERIFY(!z->administrator);
        const Examinee *l = find(list, QStringLiteral("李四"));  // stored trimmed
        QVERIFY(l);
        QVERIFY(!l->valid);
        // The administrator is listed with the examinees and is marked as administrator.
        const Examinee *admin = find(list, QStringLiteral("管理员"));
        QVERIFY(admin && admin->administrator);

        // The update renames the examinee, sets an id number and marks them valid. The id must
        // stay the same and the old name must be gone.
        store.UpdateExaminee(li, {QStringLiteral("李四光"), QStringLiteral("220"), QString(), true});
        // Rereading the list leaves z and l pointing into the old copy, which is why l is looked
        // up again.
        list = store.Examinees();
        QVERIFY(!find(list, QStringLiteral("李四")));
        l = find(list, QStringLiteral("李四光"));
        QVERIFY(l);
        QCOMPARE(l->id, li);
        QCOMPARE(l->idNumber, QStringLiteral("220"));
        QVERIFY(l->valid);
    }

    // Each name is tried against a store that already holds "Zhang San". The rows cover that exact
    // name, other letter case, full-width letters, the administrator's name, the placeholder,
    // blanks only, 33 copies of one character, and a zero-width space between two characters.
    void namesThatAreTakenOrUnusableAreRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        for (const QString &b : kBackends) {
            QTest::newRow(qPrintable(b + QStringLiteral("/same name"))) << b << QStringLiteral("Zhang San");
            QTest::newRow(qPrintable(b + QStringLiteral("/other letter case"))) << b << QStringLiteral("zhang SAN");
            QTest::newRow(qPrintable(b + QStringLiteral("/full-width letters"))) << b << QStringLiteral("Ｚｈａｎｇ San");
            QTest::newRow(qPrintable(b + QStringLiteral("/administrator's name"))) << b << QStringLiteral("管理员");
            QTest::newRow(qPrintable(b + QStringLiteral("/placeholder"))) << b << QStringLiteral("未登录");
            QTest::newRow(qPrintable(b + QStringLiteral("/empty"))) << b << QStringLiteral("   ");
            QTest::newRow(qPrintable(b + QStringLiteral("/33 characters"))) << b << QString(33, QChar(0x5f20));
            QTest::newRow(qPrintable(b + QStringLiteral("/zero-width space"))) << b << QStringLiteral("王\u200b五");
        }
    }
    void namesThatAreTakenOrUnusableAreRefused()
    {
        QFETCH(QString, name);
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        // "Zhang San" is the name the taken-name rows clash with. The second examinee is the one
        // the rename attempt targets.
        store.AddExaminee(fields(QStringLiteral("Zhang San")));
        const qint64 other = store.AddExaminee(fields(QStringLiteral("赵六")));
        const int before = int(store.Examinees().size());

        // Both adding and renaming must throw SqlError. The checks after them show nothing was
        // added and the renamed examinee still has the old name.
        QVERIFY_THROWS_EXCEPTION(SqlError, store.AddExaminee(fields(name)));
        QVERIFY_THROWS_EXCEPTION(SqlError, store.UpdateExaminee(other, fields(name)));
        const QVector<Examinee> after = store.Examinees();
        QCOMPARE(after.size(), before);
        QVERIFY(find(after, QStringLiteral("赵六")));
    }

    void aPaperIsStoredOnceWhateverTheResends_data() { addBackendsOnly(); }
    void aPaperIsStoredOnceWhateverTheResends()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        const qint64 zhang = b->Store().AddExaminee(fields(QStringLiteral("张三")));
        const HandedInPaper p = paper(zhang, 1, 92, at(QStringLiteral("2024-05-01 10:00:00")), 5);

        // The first store returns true and a repeat returns false. The next paper keeps the key
        // but changes car, score, time and answers, and it must also return false, so the key
        // alone decides.
        QVERIFY(b->Store().StorePaper(p));
        QVERIFY(!b->Store().StorePaper(p));
        HandedInPaper sameKeyOtherContent = paper(zhang, 2, 40, at(QStringLiteral("2024-05-02 10:00:00")), 3);
        sameKeyOtherContent.paperKey = p.paperKey;
        QVERIFY(!b->Store().StorePaper(sameKeyOtherContent));

        // An empty query has no filters. The one row left must carry the first paper's values, and
        // the answer count must stay 5, which shows none of the second paper's 3 answers were
        // stored.
        const QVector<StoredScore> scores = b->Store().Scores({});
        QCOMPARE(scores.size(), 1);
        QCOMPARE(scores[0].examineeId, zhang);
        QCOMPARE(scores[0].realName, QStringLiteral("张三"));
        QCOMPARE(scores[0].car, 1);
        QCOMPARE(scores[0].score, 92);
        QCOMPARE(scores[0].rightCount, 92);
        QCOMPARE(scores[0].wrongCount, 8);
        QCOMPARE(scores[0].rightPercent, QStringLiteral("92.00%"));
        QCOMPARE(scores[0].handedInAt, p.handedInAt);
        QCOMPARE(b->Record().AnswersOf(zhang).size(), 5);
    }

    // Newest first, the fixture reads 90 (05-03 00:00:00), 89 (05-02 23:59:59.5), 70 (05-02 12:00)
    // and 91 (05-01 08:00). Every expected list is a subsequence of that.
    void scoreListFilters_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("expected");  // scores, newest first
        // Fixture: 张三 91 (car 1, 05-01 08:00), 89 (car 6, 05-02 23:59:59), 90 (car 1, 05-03 00:00:00);
        // 李四 70 (car 1, 05-02 12:00).
        const QList<QPair<QString, QList<int>>> cases{
            {QStringLiteral("none"), {90, 89, 70, 91}},
            {QStringLiteral("days 05-01..05-02"), {89, 70, 91}},
            {QStringLiteral("day 05-03"), {90}},
            {QStringLiteral("begin after end"), {}},
            {QStringLiteral("car 1"), {90, 70, 91}},
            {QStringLiteral("car 7"), {}},
            {QStringLiteral("name 李四"), {70}},
            {QStringLiteral("name nobody"), {}},
            {QStringLiteral("examinee 张三"), {90, 89, 91}},
            {QStringLiteral("张三, car 1, 05-02..05-03"), {90}},
        };
        // Each row is named "backend/case" and carries the case's label and expected scores.
        for (const QString &b : kBackends)
            for (const auto &c : cases)
                QTest::newRow(qPrintable(b + QLatin1Char('/') + c.first)) << b << c.first << c.second;
    }
    void scoreListFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, expected);
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        const qint64 zhang = store.AddExaminee(fields(QStringLiteral("张三")));
        const qint64 li = store.AddExaminee(fields(QStringLiteral("李四")));
        QVERIFY(store.StorePaper(paper(zhang, 1, 91, at(QStringLiteral("2024-05-01 08:00:00")))));
        // The 500 ms puts this paper half a second before 05-03. The rows expect a day range
        // ending on 05-02 to include it, and the 05-03 row to start only at 00:00:00.
        QVERIFY(store.StorePaper(paper(zhang, 6, 89, at(QStringLiteral("2024-05-02 23:59:59")).addMSecs(500))));
        QVERIFY(store.StorePaper(paper(zhang, 1, 90, at(QStringLiteral("2024-05-03 00:00:00")))));
        QVERIFY(store.StorePaper(paper(li, 1, 70, at(QStringLiteral("2024-05-02 12:00:00")))));

        const QDate d1(2024, 5, 1), d2(2024, 5, 2), d3(2024, 5, 3);
        // Read from the cases, the query fields are: use dates, first day, last day, car, use
        // name, name, and examinee id. A car or examinee id of 0 appears in every case that
        // doesn't filter by it. "begin after end" expects nothing rather than a swapped range.
        const QMap<QString, ScoreQuery> queries{
            {QStringLiteral("none"), {}},
            {QStringLiteral("days 05-01..05-02"), {true, d1, d2, 0, false, {}, 0}},
            {QStringLiteral("day 05-03"), {true, d3, d3, 0, false, {}, 0}},
            {QStringLiteral("begin after end"), {true, d3, d1, 0, false, {}, 0}},
            {QStringLiteral("car 1"), {false, {}, {}, 1, false, {}, 0}},
            {QStringLiteral("car 7"), {false, {}, {}, 7, false, {}, 0}},
            {QStringLiteral("name 李四"), {false, {}, {}, 0, true, QStringLiteral("李四"), 0}},
            {QStringLiteral("name nobody"), {false, {}, {}, 0, true, QStringLiteral("王五"), 0}},
            {QStringLiteral("examinee 张三"), {false, {}, {}, 0, false, {}, zhang}},
            {QStringLiteral("张三, car 1, 05-02..05-03"), {true, d2, d3, 1, false, {}, zhang}},
        };
        // Without this check, a row label missing from the map would quietly run the default,
        // unfiltered query.
        QVERIFY(queries.contains(filter));
        // The combined case keeps only 90, because 89 is car 6 and 91 falls before 05-02.
        QCOMPARE(scoreValues(store.Scores(queries.value(filter))), expected);
    }

    // Hand-in times come back as the same instant and the same wall time,
    // also on the days the clocks change (this computer in a zone with
    // daylight saving time for the test).
    void handInTimesSurviveClockChanges_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("utc");  // the hand-in instant
        const QStringList instants{
            QStringLiteral("2024-03-30T12:00:00.250Z"),  // a plain day
            QStringLiteral("2024-03-31T00:59:59.999Z"),  // the last moment before the clocks go forward
            QStringLiteral("2024-03-31T01:00:00.000Z"),  // the first one after
            QStringLiteral("2024-03-31T21:30:00.000Z"),  // later that day, local time already the next day
            QStringLiteral("2024-10-27T00:30:00.000Z"),  // the first 02:30 of the day the clocks go back
            QStringLiteral("2024-10-27T01:30:00.000Z"),  // the second 02:30
            QStringLiteral("1999-12-31T23:00:00.000Z"),  // midnight of the new year, local
        };
        for (const QString &b : kBackends)
            for (const QString &i : instants)
                QTest::newRow(qPrintable(b + QLatin1Char('/') + i)) << b << i;
    }
    void handInTimesSurviveClockChanges()
    {
        QFETCH(QString, utc);
        // TZ is set before the backend is built. Restore puts the old value back, or unsets TZ if
        // there was none, when the slot returns by any path, including QSKIP and a failed check.
        const QByteArray oldZone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        struct Restore
        {
            QByteArray zone;
            bool had;
            ~Restore() { had ? qputenv("TZ", zone) : qunsetenv("TZ"); }
        } restore{oldZone, hadZone};

        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        const qint64 zhang = store.AddExaminee(fields(QStringLiteral("张三")));
        // The ISO text carries milliseconds and a Z, so it is one fixed instant. It is then shown
        // as local time in the zone set above.
        const QDateTime when = QDateTime::fromString(utc, Qt::ISODateWithMs).toLocalTime();
        QVERIFY(when.isValid());
        // The embedded file keeps a hand-in time as its local wall time to
        // the second (the text every existing file holds): a fraction of a
        // second, or the hour a fall-back clock shows twice, cannot come back.
        QFETCH(QString, backend);
        // A time passes only if it has no milliseconds and rebuilding it from its local date and
        // time gives the same instant. For example, "…12:00:00.250Z" fails on its 250 ms. Both
        // fall-back rows skip on the embedded backend, because either when or when plus one hour
        // is one of the two 02:30s and the two can't both rebuild to themselves.
        const auto wallTimeKept = [](const QDateTime &t) {
            return t.time().msec() == 0 && QDateTime(t.date(), t.time()).toMSecsSinceEpoch() == t.toMSecsSinceEpoch();
        };
        if (backend == QLatin1String("embedded")
            && !(wallTimeKept(when) && wallTimeKept(when.addDays(-1)) && wallTimeKept(when.addSecs(3600))))
            QSKIP("the embedded file keeps whole seconds of local wall time");
        // Other papers on neighbouring days, so the list converts many times.
        QVERIFY(store.StorePaper(paper(zhang, 1, 10, when.addDays(-1))));
        QVERIFY(store.StorePaper(paper(zhang, 1, 50, when)));
        QVERIFY(store.StorePaper(paper(zhang, 1, 20, when.addSecs(3600))));
        const QVector<StoredScore> list = store.Scores({});
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[1].score, 50);
        // Both the instant and the local wall time, to the millisecond, must match the time handed
        // in.
        QCOMPARE(list[1].handedInAt.toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
        const QString wallTime = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        QCOMPARE(list[1].handedInAt.toString(wallTime), when.toString(wallTime));
        QCOMPARE(list[2].handedInAt.toString(wallTime), when.addDays(-1).toString(wallTime));
        QCOMPARE(list[0].handedInAt.toString(wallTime), when.addSecs(3600).toString(wallTime));
    }

    void deletedScoresAreGoneAllAtOnce_data() { addBackendsOnly(); }
    void deletedScoresAreGoneAllAtOnce()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        const qint64 zhang = store.AddExaminee(fields(QStringLiteral("张三")));
        // Three papers scored 80, 81 and 82 are handed in one second apart. Newest first,
        // before[0] is 82 and before[2] is 80.
        for (int i = 0; i < 3; ++i)
            QVERIFY(store.StorePaper(paper(zhang, 1, 80 + i, at(QStringLiteral("2024-05-01 08:00:00")).addSecs(i))));
        const QVector<StoredScore> before = store.Scores({});
        // The return value counts only the rows actually deleted, so the id 999999, which matches
        // no stored score, adds nothing: 2, leaving 81. An empty list of ids deletes nothing and
        // gives 0.
        QCOMPARE(store.DeleteScores({before[0].id, before[2].id, 999999}), 2);
        QCOMPARE(scoreValues(store.Scores({})), QList<int>{81});
        QCOMPARE(store.DeleteScores({}), 0);
    }

    void deletingAnExamineeTakesTheirDataOnly_data() { addBackendsOnly(); }
    void deletingAnExamineeTakesTheirDataOnly()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        LearnerRecord &record = b->Record();
        const qint64 zhang = store.AddExaminee(fields(QStringLiteral("张三")));
        const qint64 li = store.AddExaminee(fields(QStringLiteral("李四")));
        const QDateTime when = at(QStringLiteral("2024-05-01 08:00:00"));
        // Each examinee gets a paper with 4 answers, one practice answer and one favourite. That
        // makes 5 answers each, the count checked for the examinee who is kept.
        for (qint64 id : {zhang, li}) {
            QVERIFY(store.StorePaper(paper(id, 1, 95, when, 4)));
            record.RecordAnswer({id, QStringLiteral("k1c2-0001"), when, QStringLiteral("B"), false, AnswerSource::Practice});
            QVERIFY(record.ToggleFavourite(id, QStringLiteral("k1c2-0002"), when));
        }

        store.DeleteExaminee(zhang);
        QVERIFY(!find(store.Examinees(), QStringLiteral("张三")));
        // The query filters by examinee id only.
        QCOMPARE(store.Scores({false, {}, {}, 0, false, {}, zhang}).size(), 0);
        QCOMPARE(record.AnswersOf(zhang).size(), 0);
        QCOMPARE(record.FavouritesOf(zhang), QStringList());
        QCOMPARE(store.Scores({false, {}, {}, 0, false, {}, li}).size(), 1);
        QCOMPARE(record.AnswersOf(li).size(), 5);
        QCOMPARE(record.FavouritesOf(li), QStringList{QStringLiteral("k1c2-0002")});
    }

    void theAdministratorCannotBeDeletedOrMadeInvalid_data() { addBackendsOnly(); }
    void theAdministratorCannotBeDeletedOrMadeInvalid()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        ExamineeStore &store = b->Store();
        const qint64 admin = b->AdministratorId();
        // Deleting the administrator and clearing their valid flag must both throw SqlError. The
        // administrator is then still listed as valid and as administrator.
        QVERIFY_THROWS_EXCEPTION(SqlError, store.DeleteExaminee(admin));
        QVERIFY_THROWS_EXCEPTION(SqlError, store.UpdateExaminee(admin, {QStringLiteral("管理员"), QString(), QString(), false}));
        const QList<Examinee> examinees = store.Examinees();
        const Examinee *e = find(examinees, QStringLiteral("管理员"));
        QVERIFY(e && e->valid && e->administrator);
    }

    void answersComeBackAsGivenOldestFirst_data() { addBackendsOnly(); }
    void answersComeBackAsGivenOldestFirst()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        LearnerRecord &record = b->Record();
        const qint64 zhang = b->NewExaminee(QStringLiteral("张三"));
        // The start time is a UTC instant with 123 ms, so the comparison below checks that
        // milliseconds survive the round trip.
        const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1714528800123, Qt::UTC);
        // This answer is recorded first but timed 7 ms after t0. Coming back second, between the
        // paper's t0 and t0+1s entries, shows the answers are ordered by time, not by when they
        // were recorded.
        record.RecordAnswer({zhang, QStringLiteral("k1c1-0002"), t0.addMSecs(7), QStringLiteral("对"), true, AnswerSource::Practice});
        record.RecordPaper({{zhang, QStringLiteral("k1c1-0001"), t0, QStringLiteral("ABD"), false, AnswerSource::Exam},
                            {zhang, QStringLiteral("k1c1-0003"), t0.addSecs(1), QString(), false, AnswerSource::Exam}});

        const QVector<AnswerEntry> answers = record.AnswersOf(zhang);
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers[0].questionUid, QStringLiteral("k1c1-0001"));
        QCOMPARE(answers[0].answeredAt, t0);  // to the millisecond
        QCOMPARE(answers[0].answer, QStringLiteral("ABD"));
        QVERIFY(!answers[0].right);
        QCOMPARE(answers[0].source, AnswerSource::Exam);
        QCOMPARE(answers[1].questionUid, QStringLiteral("k1c1-0002"));
        QCOMPARE(answers[1].answer, QStringLiteral("对"));
        QVERIFY(answers[1].right);
        QCOMPARE(answers[1].source, AnswerSource::Practice);
        // An empty answer comes back empty.
        QCOMPARE(answers[2].answer, QString());
        QCOMPARE(b->Record().AnswersOf(b->AdministratorId()).size(), 0);

        // This two-entry paper must throw SqlError. The count staying at 3 afterwards shows that
        // the entry for zhang, listed first, was not kept either.
        QVERIFY_THROWS_EXCEPTION(SqlError, record.RecordPaper({{zhang, QStringLiteral("k1c1-0004"), t0, QStringLiteral("A"), true, AnswerSource::Exam},
                                                               {b->AdministratorId(), QStringLiteral("k1c1-0004"), t0, QStringLiteral("A"), true,
                                                                AnswerSource::Exam}}));
        QCOMPARE(record.AnswersOf(zhang).size(), 3);
    }

    void favouritesToggleAndKeepTheirOrder_data() { addBackendsOnly(); }
    void favouritesToggleAndKeepTheirOrder()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        LearnerRecord &record = b->Record();
        const qint64 zhang = b->NewExaminee(QStringLiteral("张三"));
        const QDateTime t0 = at(QStringLiteral("2024-05-01 08:00:00"));
        // Toggling returns true when it adds a favourite and false when it removes one. Here
        // k1c1-0001 is added and then removed.
        QVERIFY(record.ToggleFavourite(zhang, QStringLiteral("k4c1-0009"), t0));
        QVERIFY(record.ToggleFavourite(zhang, QStringLiteral("k1c1-0001"), t0.addSecs(1)));
        QVERIFY(record.ToggleFavourite(zhang, QStringLiteral("k1c1-0005"), t0.addSecs(2)));
        QVERIFY(!record.ToggleFavourite(zhang, QStringLiteral("k1c1-0001"), t0.addSecs(3)));
        QVERIFY(record.IsFavourite(zhang, QStringLiteral("k4c1-0009")));
        QVERIFY(!record.IsFavourite(zhang, QStringLiteral("k1c1-0001")));
        QVERIFY(!record.IsFavourite(b->AdministratorId(), QStringLiteral("k4c1-0009")));
        // The order follows the time each favourite was added, with k4c1-0009 first, not the order
        // of the question uids.
        QCOMPARE(record.FavouritesOf(zhang), (QStringList{QStringLiteral("k4c1-0009"), QStringLiteral("k1c1-0005")}));
    }

    void scoresOverTimeAreOneGroupsOldestFirst_data() { addBackendsOnly(); }
    void scoresOverTimeAreOneGroupsOldestFirst()
    {
        auto b = open();
        if (!b)
            QSKIP(kNoPostgresMessage);
        const qint64 zhang = b->Store().AddExaminee(fields(QStringLiteral("张三")));
        const QDateTime t0 = at(QStringLiteral("2024-05-01 08:00:00"));
        // The papers are stored out of time order. ScoresOf for car 1 must return only the two car
        // 1 papers, oldest first (60, then 85), and leave out the car 6 paper scored 98.
        QVERIFY(b->Store().StorePaper(paper(zhang, 1, 85, t0.addDays(2))));
        QVERIFY(b->Store().StorePaper(paper(zhang, 1, 60, t0)));
        QVERIFY(b->Store().StorePaper(paper(zhang, 6, 98, t0.addDays(1))));
        const QVector<ScorePoint> points = b->Record().ScoresOf(zhang, 1);
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].score, 60);
        // Each point's time is the paper's hand-in time.
        QCOMPARE(points[0].createdAt, t0);
        QCOMPARE(points[1].score, 85);
        QCOMPARE(b->Record().ScoresOf(zhang, 7).size(), 0);
    }
};

// QTEST_GUILESS_MAIN provides main(). It runs the slots in order with a QCoreApplication, so no
// GUI is created.
QTEST_GUILESS_MAIN(TestSchoolStore)
#include "tst_school_store.moc"
