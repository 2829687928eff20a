// Papers handed in for the school's server land there exactly once: kept in
// the local outbox while the server is away, sent when it is back, harmless
// to resend, and never lost or doubled when computers hand in at once.
#include "AHelper/Sqlite/Database.h"
#include "users/Outbox.h"
#include "users/SchoolSession.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnv.h"

#include <QSet>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

const QString kZhangPassword = QStringLiteral("zhang-pw");
const QString kLiPassword = QStringLiteral("li-pw");

// Builds a paper for car 6 with a fresh key on each call. A score of 88 gives 44 right, 50 − 44 =
// 6 wrong and "88.00%".
HandedInPaper paper(qint64 examinee, int score, int answers = 3)
{
    HandedInPaper p;
    p.paperKey = QUuid::createUuid();
    p.examineeId = examinee;
    p.car = 6;
    p.score = {score, score / 2, 50 - score / 2, QStringLiteral("%1.00%").arg(score)};
    // The hand-in time is cut to whole seconds, e.g. 1714528800123 ms to 1714528800000 ms, so the
    // comparison after reading it back does not turn on milliseconds.
    p.handedInAt = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000);
    // Answers to k4c1-0001 upward, 1001 ms apart in UTC. The second one's text differs and the
    // third is wrong, so each field is checked on the way back.
    for (int i = 0; i < answers; ++i)
        p.answers.push_back({examinee, QStringLiteral("k4c1-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                             QDateTime::fromMSecsSinceEpoch(1714528800000 + i * 1001, Qt::UTC), i == 1 ? QStringLiteral("对") : QStringLiteral("AC"),
                             i != 2, AnswerSource::Exam});
    return p;
}

}  // namespace

class TestSchoolOutbox : public QObject
{
    Q_OBJECT

    PgTestServer m_server;
    std::unique_ptr<SchoolSession> m_admin;
    qint64 m_zhang = 0, m_li = 0;

    std::unique_ptr<SchoolSession> login(const QString &name, const QString &password)
    {
        return SchoolSession::Login(m_server.Settings(), name, password);
    }

    // The papers of an examinee on the server, by key.
    QMap<QString, StoredScore> onServer(qint64 examinee)
    {
        // Maps each of the examinee's stored scores to its paper key. The keys come from a direct
        // query by row id, the scores from ExamineeStore, and the two are joined on id.
        QMap<QString, StoredScore> byKey;
        const ResultTable t = m_admin->Connection().Query(QStringLiteral("SELECT id, PaperKey FROM trainer.tb_score WHERE UserID = $1"), {examinee});
        QMap<qint64, QString> keys;
        for (ResultTable r = t; !r.Eof(); r.Next())
            keys.insert(r.FieldAsString(QStringLiteral("id")).toLongLong(), r.FieldAsString(QStringLiteral("PaperKey")));
        for (const StoredScore &s : m_admin->Examinees().Scores({false, {}, {}, 0, false, {}, examinee}))
            byKey.insert(keys.value(s.id), s);
        return byKey;
    }

    int answersOnServer(qint64 examinee) { return int(m_admin->Record().AnswersOf(examinee).size()); }

private slots:
    void initTestCase()
    {
        if (PgTestServer::BinDir().isEmpty())
            QSKIP(kNoPostgresMessage);
        QString error;
        QVERIFY2(m_server.Start(&error), qPrintable(error));
    }

    // Resumes the server first, since a test that stopped it may have failed before resuming it.
    // Then it empties the server and creates the administrator and two examinees.
    void init()
    {
        QString error;
        QVERIFY2(m_server.Resume(&error), qPrintable(error));
        m_admin.reset();
        m_server.Reset();
        m_server.CreateAdministrator(QStringLiteral("管理员"), QStringLiteral("admin-pw"));
        m_admin = login(QStringLiteral("管理员"), QStringLiteral("admin-pw"));
        m_zhang = m_admin->Examinees().AddExaminee({QStringLiteral("张三"), QString(), kZhangPassword, true});
        m_li = m_admin->Examinees().AddExaminee({QStringLiteral("李四"), QString(), kLiPassword, true});
    }

    void cleanupTestCase() { m_admin.reset(); }

    void theOutboxKeepsPapersWhole()
    {
        TestEnv env;
        Outbox outbox(env.dataFile());
        const HandedInPaper p = paper(m_zhang, 88, 3);
        outbox.Keep(p, QStringLiteral("school-a"));
        // Keeping the same paper twice leaves one copy, so four Keep calls give a count of 3.
        outbox.Keep(p, QStringLiteral("school-a"));  // the same paper again
        outbox.Keep(paper(m_li, 70), QStringLiteral("school-a"));
        outbox.Keep(paper(m_zhang, 60), QStringLiteral("school-b"));
        QCOMPARE(outbox.Count(), 3);

        // Filtered by server and examinee, so the school-b paper and m_li's paper are left out.
        const QVector<HandedInPaper> mine = outbox.Pending(QStringLiteral("school-a"), m_zhang);
        QCOMPARE(mine.size(), 1);
        const HandedInPaper &k = mine[0];
        QCOMPARE(k.paperKey, p.paperKey);
        QCOMPARE(k.examineeId, m_zhang);
        QCOMPARE(k.car, 6);
        QCOMPARE(k.score.score, 88);
        // 88 / 2 = 44 right and 50 − 44 = 6 wrong, read back as kept.
        QCOMPARE(k.score.rightCount, 44);
        QCOMPARE(k.score.wrongCount, 6);
        QCOMPARE(k.score.rightPercent, QStringLiteral("88.00%"));
        QCOMPARE(k.handedInAt, p.handedInAt);
        QCOMPARE(k.answers.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(k.answers[i].questionUid, p.answers[i].questionUid);
            QCOMPARE(k.answers[i].answeredAt, p.answers[i].answeredAt);
            QCOMPARE(k.answers[i].answer, p.answers[i].answer);
            QCOMPARE(k.answers[i].right, p.answers[i].right);
            QCOMPARE(k.answers[i].source, AnswerSource::Exam);
        }
        // Without an examinee, every paper kept for school-a is pending: m_zhang's and m_li's.
        QCOMPARE(outbox.Pending(QStringLiteral("school-a")).size(), 2);
        outbox.Remove(p.paperKey);
        QCOMPARE(outbox.Count(), 2);
    }

    void aPaperHandedInWhileTheServerIsAwayLandsOnceWhenItIsBack()
    {
        TestEnv env;
        Outbox outbox(env.dataFile());
        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        // The server id is the key that tells the outbox which server a paper belongs to.
        const QString server = m_server.Settings().ServerId();

        const HandedInPaper first = paper(m_zhang, 92);
        // With the server up the paper is stored at once and nothing is kept.
        QCOMPARE(HandInPaper(zhang->Examinees(), outbox, first, server), HandInOutcome::Stored);
        QCOMPARE(outbox.Count(), 0);

        QVERIFY(m_server.Stop());
        const HandedInPaper second = paper(m_zhang, 84);
        // With the server stopped the paper is kept. A send attempt then reports the server away
        // and leaves the paper in place.
        QCOMPARE(HandInPaper(zhang->Examinees(), outbox, second, server), HandInOutcome::Kept);
        QCOMPARE(outbox.Count(), 1);
        OutboxDelivery d = SendOutbox(zhang->Examinees(), outbox, server, m_zhang);
        QVERIFY(d.serverAway);
        QCOMPARE(d.left, 1);
        QCOMPARE(d.sent, 0);

        QVERIFY(m_server.Resume());
        // After the restart the kept paper is sent and removed; a third send finds nothing at all.
        d = SendOutbox(zhang->Examinees(), outbox, server, m_zhang);
        QVERIFY(!d.serverAway);
        QCOMPARE(d.sent, 1);
        QCOMPARE(d.left, 0);
        QCOMPARE(outbox.Count(), 0);
        d = SendOutbox(zhang->Examinees(), outbox, server, m_zhang);
        QCOMPARE(d.sent + d.storedBefore + d.left, 0);

        const QMap<QString, StoredScore> stored = onServer(m_zhang);
        // Both papers landed once, with 3 answers each, 6 in all.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.value(second.paperKey.toString(QUuid::WithoutBraces)).score, 84);
        QCOMPARE(answersOnServer(m_zhang), 6);
        // The session goes on reading after the restart.
        QCOMPARE(zhang->Examinees().Scores({}).size(), 2);
    }

    void aResendAfterALostConfirmationStoresNothingNew()
    {
        TestEnv env;
        Outbox outbox(env.dataFile());
        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        const QString server = m_server.Settings().ServerId();
        // The server stored the paper but the confirmation never came back.
        const HandedInPaper p = paper(m_zhang, 95);
        outbox.Keep(p, server);
        QVERIFY(zhang->Examinees().StorePaper(p));

        // The send finds the paper already stored and counts it as storedBefore rather than sent,
        // then removes it. Neither the paper nor its 3 answers are doubled.
        const OutboxDelivery d = SendOutbox(zhang->Examinees(), outbox, server, m_zhang);
        QCOMPARE(d.sent, 0);
        QCOMPARE(d.storedBefore, 1);
        QCOMPARE(outbox.Count(), 0);
        QCOMPARE(onServer(m_zhang).size(), 1);
        QCOMPARE(answersOnServer(m_zhang), 3);
        // Handing the same paper in again reports StoredBefore and stores nothing.
        QCOMPARE(HandInPaper(zhang->Examinees(), outbox, p, server), HandInOutcome::StoredBefore);
        QCOMPARE(onServer(m_zhang).size(), 1);
    }

    void aPaperTheServerRefusesStaysKeptForTheAdministrator()
    {
        TestEnv env;
        Outbox outbox(env.dataFile());
        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        const QString server = m_server.Settings().ServerId();
        // 李四's paper on 张三's connection: the server refuses it.
        const HandedInPaper p = paper(m_li, 77);
        // The refused paper throws but is left in the outbox.
        QVERIFY_THROWS_EXCEPTION(PgError, HandInPaper(zhang->Examinees(), outbox, p, server));
        QCOMPARE(outbox.Count(), 1);
        // Examinee 0 still reaches m_li's paper: the attempt counts one error, and the paper
        // stays.
        OutboxDelivery d = SendOutbox(zhang->Examinees(), outbox, server, 0);
        QCOMPARE(d.errors.size(), 1);
        QCOMPARE(d.left, 1);
        QCOMPARE(outbox.Count(), 1);

        // The administrator's session sends the same paper, and it lands for m_li.
        d = SendOutbox(m_admin->Examinees(), outbox, server, 0);
        QCOMPARE(d.sent, 1);
        QCOMPARE(outbox.Count(), 0);
        QCOMPARE(onServer(m_li).size(), 1);
    }

    void keptPracticeAnswersLandOnceForTheirExaminee()
    {
        TestEnv env;
        Outbox outbox(env.dataFile());
        const QString server = m_server.Settings().ServerId();
        // Answer n is to k1c1-000n, at 1001·n ms after a fixed base, and is right only for even n.
        auto answer = [](qint64 examinee, int n) {
            return AnswerEntry{examinee, QStringLiteral("k1c1-%1").arg(n, 4, 10, QLatin1Char('0')),
                               QDateTime::fromMSecsSinceEpoch(1714528800000 + n * 1001, Qt::UTC), QStringLiteral("B"), n % 2 == 0,
                               AnswerSource::Practice};
        };
        // Three answers of m_zhang for this server, one of m_li, and one of m_zhang for another
        // server id: five kept.
        for (int n = 1; n <= 3; ++n)
            outbox.KeepAnswer(answer(m_zhang, n), server);
        outbox.KeepAnswer(answer(m_li, 4), server);
        outbox.KeepAnswer(answer(m_zhang, 5), QStringLiteral("another-school"));
        QCOMPARE(outbox.AnswerCount(), 5);
        const QVector<KeptAnswer> kept = outbox.PendingAnswers(server, m_zhang);
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept[1].entry.questionUid, QStringLiteral("k1c1-0002"));
        QCOMPARE(kept[1].entry.answeredAt, answer(m_zhang, 2).answeredAt);
        // Kept answers return in the order kept: n = 1 wrong, n = 2 right.
        QVERIFY(kept[1].entry.right && !kept[0].entry.right);

        auto zhang = login(QStringLiteral("张三"), kZhangPassword);
        // The session is opened before the server stops. The send then reports the server away and
        // keeps all 3, so the outbox still holds 5.
        QVERIFY(m_server.Stop());
        OutboxDelivery d = SendKeptAnswers(zhang->Connection(), outbox, server, m_zhang);
        QVERIFY(d.serverAway);
        QCOMPARE(d.left, 3);
        QCOMPARE(outbox.AnswerCount(), 5);

        QVERIFY(m_server.Resume());
        // The first one reached the server before, its confirmation was lost.
        zhang->Record().RecordAnswer(answer(m_zhang, 1));
        // Answer 1 is recognised as already stored and answers 2 and 3 are sent, so the server
        // holds 3, not 4.
        d = SendKeptAnswers(zhang->Connection(), outbox, server, m_zhang);
        QVERIFY(!d.serverAway);
        QCOMPARE(d.sent, 2);
        QCOMPARE(d.storedBefore, 1);
        QCOMPARE(d.left, 0);
        QCOMPARE(answersOnServer(m_zhang), 3);
        // 李四's and the other school's stay for their own sessions.
        QCOMPARE(outbox.AnswerCount(), 2);
        QCOMPARE(outbox.PendingAnswers(server).size(), 1);
        QCOMPARE(answersOnServer(m_li), 0);
        // The administrator's send with examinee 0 delivers m_li's answer; the other server's
        // answer stays.
        d = SendKeptAnswers(m_admin->Connection(), outbox, server, 0);
        QCOMPARE(d.sent, 1);
        QCOMPARE(answersOnServer(m_li), 1);
        QCOMPARE(outbox.AnswerCount(), 1);
    }

    // Two sessions of m_zhang store the same 40 papers, one forward and one backward, so they meet
    // in the middle, while a third stores m_li's 40. Each paper must be stored once. A store that
    // finds its paper already there must return false, not throw.
    void computersHandingInAtOnceStoreEveryPaperOnce()
    {
        constexpr int kPapers = 40;
        // Computer A: 张三. Computer B: 李四. Computer C: 张三 again,
        // resending A's papers at the same moment.
        auto a = login(QStringLiteral("张三"), kZhangPassword);
        auto b = login(QStringLiteral("李四"), kLiPassword);
        auto c = login(QStringLiteral("张三"), kZhangPassword);
        QVector<HandedInPaper> zhangPapers, liPapers;
        for (int i = 0; i < kPapers; ++i) {
            zhangPapers << paper(m_zhang, i, 2);
            liPapers << paper(m_li, 100 - i, 2);
        }
        // Threads spin on this flag until all three exist, so they start storing together.
        std::atomic<bool> go{false};
        std::atomic<int> storedByA{0}, storedByB{0}, storedByC{0}, failures{0};
        // Counts the papers a session reports as newly stored. An SqlError counts as a failure,
        // which the test expects never to happen.
        auto computer = [&](SchoolSession *session, const QVector<HandedInPaper> &papers, std::atomic<int> &stored) {
            while (!go.load())
                std::this_thread::yield();
            for (const HandedInPaper &p : papers) {
                try {
                    stored += session->Examinees().StorePaper(p) ? 1 : 0;
                } catch (const SqlError &) {
                    ++failures;
                }
            }
        };
        QVector<HandedInPaper> reversed(zhangPapers.rbegin(), zhangPapers.rend());
        // std::cref and std::ref pass the vectors and counters by reference; otherwise std::thread
        // copies its arguments.
        std::thread ta(computer, a.get(), std::cref(zhangPapers), std::ref(storedByA));
        std::thread tb(computer, b.get(), std::cref(liPapers), std::ref(storedByB));
        std::thread tc(computer, c.get(), std::cref(reversed), std::ref(storedByC));
        go = true;
        ta.join();
        tb.join();
        tc.join();

        QCOMPARE(failures.load(), 0);
        // A and C together stored 40: each of m_zhang's papers once, whichever session reached it
        // first.
        QCOMPARE(storedByA.load() + storedByC.load(), kPapers);
        QCOMPARE(storedByB.load(), kPapers);
        const QMap<QString, StoredScore> zhang = onServer(m_zhang), li = onServer(m_li);
        QCOMPARE(zhang.size(), kPapers);
        QCOMPARE(li.size(), kPapers);
        for (const HandedInPaper &p : zhangPapers)
            QCOMPARE(zhang.value(p.paperKey.toString(QUuid::WithoutBraces)).score, p.score.score);
        // 40 papers per examinee make 80 rows in all, with 2 answers per paper.
        QCOMPARE(m_admin->Connection().Query(QStringLiteral("SELECT count(*) AS n FROM trainer.tb_score")).FieldAsInteger(QStringLiteral("n")),
                 2 * kPapers);
        QCOMPARE(answersOnServer(m_zhang), 2 * kPapers);
        QCOMPARE(answersOnServer(m_li), 2 * kPapers);
    }
};

QTEST_GUILESS_MAIN(TestSchoolOutbox)
#include "tst_school_outbox.moc"
