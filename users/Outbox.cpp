/*
 * Keeps handed-in exam papers and practice answers in two tables of the local SQLite file until
 * the school's server (reached through ExamineeStore and PgConnection) has accepted them. A paper
 * is one row of tb_outbox keyed by its paper key, with its answers packed as a JSON array; a
 * practice answer is one row of tb_outbox_answer, named by its rowid. HandInPaper writes the paper
 * locally, sends it, and removes it on success. SendOutbox and SendKeptAnswers replay what is
 * pending for one server and remove rows only after the server call returned. Each Outbox method
 * that touches the file runs CREATE TABLE IF NOT EXISTS first, so no setup call is needed.
 */
#include "users/Outbox.h"
#include "AHelper/Postgres/PgError.h"
#include "users/PgLearnerRecord.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <iterator>

namespace {

// PaperKey is the primary key, which makes INSERT OR IGNORE in Keep drop a second copy of the same
// paper. Times are integer milliseconds.
const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tb_outbox ("
    " PaperKey TEXT PRIMARY KEY,"
    " Server TEXT NOT NULL,"
    " UserID INTEGER NOT NULL,"
    " Car INTEGER NOT NULL,"
    " Score INTEGER NOT NULL,"
    " RightCount INTEGER NOT NULL,"
    " WrongCount INTEGER NOT NULL,"
    " RightPercent TEXT NOT NULL,"
    " CreateTime INTEGER NOT NULL,"  // ms since the epoch
    " Answers TEXT NOT NULL,"        // JSON array of the paper's answers
    " KeptAt INTEGER NOT NULL)");

// This table has no key, so the same answer kept twice makes two rows, each named by its own
// rowid.
const QString kCreateAnswers = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tb_outbox_answer ("
    " Server TEXT NOT NULL,"
    " UserID INTEGER NOT NULL,"
    " QuestionUid TEXT NOT NULL,"
    " AnsweredAt INTEGER NOT NULL,"  // ms since the epoch
    " Answer TEXT NOT NULL,"
    " IsRight INTEGER NOT NULL)");

// The time goes in as a decimal string and is read back with toLongLong in decodeAnswers, so the
// two must stay in step.
QString encodeAnswers(const QVector<AnswerEntry> &answers)
{
    QJsonArray list;
    for (const AnswerEntry &e : answers)
        list.append(QJsonObject{{QStringLiteral("uid"), e.questionUid},
                                {QStringLiteral("at"), QString::number(e.answeredAt.toMSecsSinceEpoch())},
                                {QStringLiteral("answer"), e.answer},
                                {QStringLiteral("right"), e.right},
                                {QStringLiteral("exam"), e.source == AnswerSource::Exam}});
    // The output is compact JSON, for example
    // [{"answer":"A","at":"1700000000000","exam":true,"right":false,"uid":"k1c1-0001"}].
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QVector<AnswerEntry> decodeAnswers(const QString &text, qint64 examineeId)
{
    QVector<AnswerEntry> answers;
    // Text that is not a JSON array yields an empty list, not an error. Missing fields fall back
    // to empty text, false, or time 0.
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        AnswerEntry e;
        // The examinee comes from the row's UserID; the JSON does not hold it.
        e.examineeId = examineeId;
        e.questionUid = o.value(QStringLiteral("uid")).toString();
        e.answeredAt = QDateTime::fromMSecsSinceEpoch(o.value(QStringLiteral("at")).toString().toLongLong(), Qt::UTC);
        e.answer = o.value(QStringLiteral("answer")).toString();
        e.right = o.value(QStringLiteral("right")).toBool();
        e.source = o.value(QStringLiteral("exam")).toBool() ? AnswerSource::Exam : AnswerSource::Practice;
        answers.push_back(e);
    }
    return answers;
}

}  // namespace

Outbox::Outbox(QString dataPath) : m_path(std::move(dataPath)) {}

QString Outbox::path() const
{
    // The path is resolved on every call, so an empty path follows wherever GetAppFile places the
    // data file.
    return m_path.isEmpty() ? GetAppFile(kDataFile) : m_path;
}

void Outbox::ensureTable() const
{
    // Both statements are IF NOT EXISTS and run before every operation, so an existing table is
    // left as it is.
    Database::Exec(path(), kCreate);
    Database::Exec(path(), kCreateAnswers);
}

void Outbox::Keep(const HandedInPaper &paper, const QString &server)
{
    // The key is written without braces, the same form that Remove and Pending use. KeptAt takes
    // the local clock, and Pending orders by it.
    ensureTable();
    // A paper kept twice (the same key) stays one row.
    Database::Exec(path(),
                   QStringLiteral("INSERT OR IGNORE INTO tb_outbox (PaperKey, Server, UserID, Car, Score, RightCount, WrongCount, "
                                  " RightPercent, CreateTime, Answers, KeptAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {paper.paperKey.toString(QUuid::WithoutBraces), server, paper.examineeId, paper.car, paper.score.score,
                    paper.score.rightCount, paper.score.wrongCount, paper.score.rightPercent,
                    paper.handedInAt.toMSecsSinceEpoch(), encodeAnswers(paper.answers),
                    QDateTime::currentMSecsSinceEpoch()});
}

QVector<HandedInPaper> Outbox::Pending(const QString &server, qint64 examineeId) const
{
    ensureTable();
    // The server is always bound. examineeId 0 leaves out the user filter and returns every
    // examinee's papers.
    QString sql = QStringLiteral("SELECT * FROM tb_outbox WHERE Server = ?");
    Database::Params params{server};
    if (examineeId != 0) {
        sql += QStringLiteral(" AND UserID = ?");
        params << examineeId;
    }
    // rowid breaks ties between papers kept in the same millisecond, so they come back in
    // insertion order.
    sql += QStringLiteral(" ORDER BY KeptAt, rowid");
    QVector<HandedInPaper> papers;
    for (ResultTable t = Database::Query(path(), sql, params); !t.Eof(); t.Next()) {
        HandedInPaper p;
        p.paperKey = QUuid::fromString(t.FieldAsString(QStringLiteral("PaperKey")));
        // UserID is read as text and converted with toLongLong, which gives a full 64-bit value.
        p.examineeId = t.FieldAsString(QStringLiteral("UserID")).toLongLong();
        p.car = t.FieldAsInteger(QStringLiteral("Car"));
        p.score.score = t.FieldAsInteger(QStringLiteral("Score"));
        p.score.rightCount = t.FieldAsInteger(QStringLiteral("RightCount"));
        p.score.wrongCount = t.FieldAsInteger(QStringLiteral("WrongCount"));
        p.score.rightPercent = t.FieldAsString(QStringLiteral("RightPercent"));
        // handedInAt comes back in local time, unlike the answers' times, which decodeAnswers
        // rebuilds in UTC.
        p.handedInAt = QDateTime::fromMSecsSinceEpoch(t.FieldAsString(QStringLiteral("CreateTime")).toLongLong());
        p.answers = decodeAnswers(t.FieldAsString(QStringLiteral("Answers")), p.examineeId);
        papers.push_back(p);
    }
    return papers;
}

void Outbox::Remove(const QUuid &paperKey)
{
    ensureTable();
    // Deleting a key that is not in the table changes nothing.
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_outbox WHERE PaperKey = ?"), {paperKey.toString(QUuid::WithoutBraces)});
}

int Outbox::Count() const
{
    ensureTable();
    // count(*) always yields exactly one row, so the result is read without an Eof check.
    return Database::Query(path(), QStringLiteral("SELECT count(*) AS n FROM tb_outbox")).FieldAsInteger(QStringLiteral("n"));
}

void Outbox::KeepAnswer(const AnswerEntry &answer, const QString &server)
{
    ensureTable();
    // A null answer is stored as an empty text, because the Answer column is NOT NULL.
    Database::Exec(path(),
                   QStringLiteral("INSERT INTO tb_outbox_answer (Server, UserID, QuestionUid, AnsweredAt, Answer, IsRight) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {server, answer.examineeId, answer.questionUid, answer.answeredAt.toMSecsSinceEpoch(),
                    answer.answer.isNull() ? QStringLiteral("") : answer.answer, answer.right ? 1 : 0});
}

QVector<KeptAnswer> Outbox::PendingAnswers(const QString &server, qint64 examineeId) const
{
    ensureTable();
    // rowid is selected under its own alias because SELECT * does not include it in this table;
    // RemoveAnswers later deletes by this value.
    QString sql = QStringLiteral("SELECT rowid AS RowNo, * FROM tb_outbox_answer WHERE Server = ?");
    Database::Params params{server};
    if (examineeId != 0) {
        sql += QStringLiteral(" AND UserID = ?");
        params << examineeId;
    }
    sql += QStringLiteral(" ORDER BY rowid");
    QVector<KeptAnswer> answers;
    for (ResultTable t = Database::Query(path(), sql, params); !t.Eof(); t.Next()) {
        KeptAnswer k;
        k.rowId = t.FieldAsString(QStringLiteral("RowNo")).toLongLong();
        k.entry.examineeId = t.FieldAsString(QStringLiteral("UserID")).toLongLong();
        k.entry.questionUid = t.FieldAsString(QStringLiteral("QuestionUid"));
        k.entry.answeredAt = QDateTime::fromMSecsSinceEpoch(t.FieldAsString(QStringLiteral("AnsweredAt")).toLongLong(), Qt::UTC);
        k.entry.answer = t.FieldAsString(QStringLiteral("Answer"));
        k.entry.right = t.FieldAsInteger(QStringLiteral("IsRight")) != 0;
        // The table has no source column, so every kept answer comes back as a practice answer.
        k.entry.source = AnswerSource::Practice;
        answers.push_back(k);
    }
    return answers;
}

void Outbox::RemoveAnswers(const QVector<qint64> &rowIds)
{
    // An empty list returns at once and does not touch the file, not even to create the table.
    if (rowIds.isEmpty())
        return;
    ensureTable();
    // No transaction of its own, so it also works inside the caller's; in
    // pieces below the statement's limit of bound values.
    constexpr int kPiece = 500;
    // The ids are deleted in pieces; for example, 1200 ids run as three deletes of 500, 500 and
    // 200 bound values.
    for (int from = 0; from < rowIds.size(); from += kPiece) {
        QStringList marks;
        Database::Params params;
        // mid clips the last piece to the ids that remain.
        for (const qint64 row : rowIds.mid(from, kPiece)) {
            marks << QStringLiteral("?");
            params << row;
        }
        Database::Exec(path(), QStringLiteral("DELETE FROM tb_outbox_answer WHERE rowid IN (%1)").arg(marks.join(QLatin1Char(','))),
                       params);
    }
}

int Outbox::AnswerCount() const
{
    ensureTable();
    return Database::Query(path(), QStringLiteral("SELECT count(*) AS n FROM tb_outbox_answer")).FieldAsInteger(QStringLiteral("n"));
}

HandInOutcome HandInPaper(ExamineeStore &server, Outbox &outbox, const HandedInPaper &paper, const QString &serverId)
{
    // Kept first: whatever happens to the connection, the paper is on disk.
    // A local file that cannot take it does not stop the paper from being
    // sent, but then a server that is away is an error.
    bool kept = true;
    try {
        outbox.Keep(paper, serverId);
    } catch (const SqlError &) {
        // The paper is not on disk, so from here on a connection fault has to reach the caller.
        kept = false;
    }
    bool stored = false;
    try {
        stored = server.StorePaper(paper);
    } catch (const PgError &e) {
        // A connection fault is turned into Kept only when the paper was kept. A refusal by the
        // server, or any fault when nothing was kept, is rethrown, and a kept paper stays in the
        // outbox.
        if (e.connectionFault() && kept)
            return HandInOutcome::Kept;
        throw;
    }
    if (kept) {
        try {
            // The paper is removed only after StorePaper returned, whether the server stored it
            // now or had it before.
            outbox.Remove(paper.paperKey);
        } catch (const SqlError &) {
            // Sent again later, which stores nothing new.
        }
    }
    // A false from StorePaper is reported as the server holding this paper already.
    return stored ? HandInOutcome::Stored : HandInOutcome::StoredBefore;
}

OutboxDelivery SendOutbox(ExamineeStore &server, Outbox &outbox, const QString &serverId, qint64 examineeId)
{
    OutboxDelivery delivery;
    // The pending list is read once, up front, so papers kept while sending wait for the next
    // call.
    const QVector<HandedInPaper> papers = outbox.Pending(serverId, examineeId);
    for (int i = 0; i < papers.size(); ++i) {
        const HandedInPaper &paper = papers[i];
        try {
            (server.StorePaper(paper) ? delivery.sent : delivery.storedBefore) += 1;
            outbox.Remove(paper.paperKey);
        } catch (const PgError &e) {
            if (e.connectionFault()) {
                delivery.serverAway = true;
                // For example, with four papers and a fault at index 1, left gains 3: the failed
                // paper and the two not yet tried.
                delivery.left += int(papers.size()) - i;
                return delivery;
            }
            // Any other server error is recorded, the paper stays kept, and the loop goes on to
            // the next paper.
            delivery.errors << e.text();
            ++delivery.left;
        } catch (const SqlError &e) {
            delivery.errors << e.text();
            ++delivery.left;
        }
    }
    return delivery;
}

OutboxDelivery SendKeptAnswers(PgConnection &server, Outbox &outbox, const QString &serverId, qint64 examineeId)
{
    OutboxDelivery delivery;
    // QMap orders the groups by examinee id, and each group keeps the outbox's rowid order.
    QMap<qint64, QVector<KeptAnswer>> byExaminee;
    for (const KeptAnswer &k : outbox.PendingAnswers(serverId, examineeId))
        byExaminee[k.entry.examineeId].push_back(k);
    for (auto it = byExaminee.cbegin(); it != byExaminee.cend(); ++it) {
        QVector<AnswerEntry> entries;
        QVector<qint64> rows;
        for (const KeptAnswer &k : it.value()) {
            entries.push_back(k.entry);
            rows.push_back(k.rowId);
        }
        try {
            // There is one InsertAnswers call per examinee. It returns how many rows it stored,
            // and the rest of the group is counted as held already.
            const int stored = InsertAnswers(server, it.key(), entries, QUuid(), true);
            delivery.sent += stored;
            delivery.storedBefore += int(entries.size()) - stored;
            // The group's rows are deleted by rowid only after the insert returned. If this delete
            // fails, they stay kept and are sent again on a later call.
            outbox.RemoveAnswers(rows);
        } catch (const PgError &e) {
            // A failed group stays whole, so all of its answers count as left.
            delivery.left += int(entries.size());
            if (e.connectionFault()) {
                delivery.serverAway = true;
                // For example, with groups of 5, 2 and 4 answers and a connection fault at the
                // second group, left becomes 2 + 4 = 6. The first group's 5 are already counted.
                for (auto rest = std::next(it); rest != byExaminee.cend(); ++rest)
                    delivery.left += int(rest.value().size());
                return delivery;
            }
            delivery.errors << e.text();
        } catch (const SqlError &e) {
            delivery.left += int(entries.size());
            delivery.errors << e.text();
        }
    }
    return delivery;
}
