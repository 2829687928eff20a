/*
 * Stores and reads examinees' answers, favourites and score history on the server, all through one
 * shared connection. A batch of answers travels as five parallel arrays built by AnswerArrays and
 * unpacked by the unnest clause of AnswerArraysRows, so any number of answers goes in one
 * statement with a fixed number of parameters. InsertAnswers joins the two, and paper storage and
 * migration use it too. Times cross as integer milliseconds since the epoch, turned into
 * timestamps and back on the server by kMsToTime and kTimeToMs.
 */
#include "users/PgLearnerRecord.h"
#include "AHelper/Postgres/PgConnection.h"

#include <QUuid>
#include <optional>

namespace {

// AnswersOf maps back the other way and treats any text other than "exam" as practice.
QString sourceText(AnswerSource source)
{
    return source == AnswerSource::Exam ? QStringLiteral("exam") : QStringLiteral("practice");
}

// Times travel as milliseconds since the epoch, which the server turns into
// a timestamp exactly (no rounding through floating point).
const QString kMsToTime = QStringLiteral("(to_timestamp(0) + %1 * interval '1 millisecond')");
// The reverse of kMsToTime: the epoch seconds of a timestamp, scaled and cast to whole
// milliseconds.
const QString kTimeToMs = QStringLiteral("(extract(epoch FROM %1) * 1000)::bigint");

}  // namespace

// The five lists are parallel, so index i of each belongs to answers[i]. For example, an answer
// given one second after the epoch goes as "1000", and a right one as "t". The examinee is not in
// the arrays, so callers bind it apart.
QVariantList AnswerArrays(const QVector<AnswerEntry> &answers)
{
    QStringList uids, times, given, right, sources;
    for (const AnswerEntry &e : answers) {
        uids << e.questionUid;
        times << QString::number(e.answeredAt.toMSecsSinceEpoch());
        // No answer is stored as an empty text; a null string would go as NULL.
        given << (e.answer.isNull() ? QStringLiteral("") : e.answer);
        right << (e.right ? QStringLiteral("t") : QStringLiteral("f"));
        sources << sourceText(e.source);
    }
    return {uids, times, given, right, sources};
}

// Example: first = 3 gives unnest($3::text[], $4::bigint[], $5::text[], $6::boolean[],
// $7::text[]), in the order of AnswerArrays.
QString AnswerArraysRows(int first)
{
    return QStringLiteral("unnest($%1::text[], $%2::bigint[], $%3::text[], $%4::boolean[], $%5::text[]) "
                          "AS a(uid, ms, answer, ok, source)")
        .arg(first)
        .arg(first + 1)
        .arg(first + 2)
        .arg(first + 3)
        .arg(first + 4);
}

QString AnswerTimeOf(const QString &ms)
{
    return kMsToTime.arg(ms);
}

int InsertAnswers(PgConnection &connection, qint64 examineeId, const QVector<AnswerEntry> &answers, const QUuid &paperKey,
                  bool skipKnown)
{
    // An empty batch returns 0 without a trip to the server.
    if (answers.isEmpty())
        return 0;
    QString sql = QStringLiteral(
                      "INSERT INTO trainer.tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source, PaperKey) "
                      "SELECT $1, a.uid, %1, a.answer, a.ok, a.source, $2 FROM %2")
                      .arg(AnswerTimeOf(QStringLiteral("a.ms")), AnswerArraysRows(3));
    // An answer counts as known when the same examinee, question and millisecond are already
    // stored; its other fields may differ.
    if (skipKnown)
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT FROM trainer.tb_answer x "
                              "  WHERE x.UserID = $1 AND x.QuestionUid = a.uid AND x.AnsweredAt = %1)")
                   .arg(AnswerTimeOf(QStringLiteral("a.ms")));
    // $1 is the examinee for every row, $2 is the paper key or NULL when the key is null, and $3
    // to $7 are the arrays.
    return connection.Exec(sql, PgConnection::Params{examineeId, paperKey.isNull() ? QVariant() : QVariant(paperKey)}
                                    + AnswerArrays(answers));
}

void PgLearnerRecord::RecordAnswer(const AnswerEntry &entry)
{
    // One answer goes as a batch of one, with no paper key and no duplicate check.
    InsertAnswers(m_connection, entry.examineeId, {entry});
}

void PgLearnerRecord::RecordPaper(const QVector<AnswerEntry> &entries)
{
    if (entries.isEmpty())
        return;
    // InsertAnswers stores every row under a single examinee, so a paper with mixed examinees is
    // refused before anything is sent.
    for (const AnswerEntry &e : entries)
        if (e.examineeId != entries.first().examineeId)
            throw SqlError(QStringLiteral("A paper's answers belong to one examinee"));
    // One statement: the paper's answers land whole.
    InsertAnswers(m_connection, entries.first().examineeId, entries);
}

QVector<AnswerEntry> PgLearnerRecord::AnswersOf(qint64 examineeId) const
{
    QVector<AnswerEntry> answers;
    // When two answers share a time, id keeps them in insertion order.
    m_connection.ForEachRow(QStringLiteral("SELECT QuestionUid, %1, Answer, IsRight, Source FROM trainer.tb_answer "
                                           "WHERE UserID = $1 ORDER BY AnsweredAt, id")
                                .arg(kTimeToMs.arg(QStringLiteral("AnsweredAt"))),
                            {examineeId}, [&](const PgRow &row) {
                                AnswerEntry e;
                                e.examineeId = examineeId;
                                e.questionUid = row.Text(0);
                                // Marked as UTC; the millisecond count keeps the same instant in
                                // whatever zone it is shown.
                                e.answeredAt = QDateTime::fromMSecsSinceEpoch(row.Int(1), Qt::UTC);
                                e.answer = row.Text(2);
                                e.right = row.Bool(3);
                                e.source = row.Text(4) == QLatin1String("exam") ? AnswerSource::Exam : AnswerSource::Practice;
                                answers.push_back(std::move(e));
                            });
    return answers;
}

bool PgLearnerRecord::ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when)
{
    // A conflict (the question is already a favourite) inserts nothing and reports 0, which turns
    // the toggle into a removal.
    const int added = m_connection.Exec(QStringLiteral("INSERT INTO trainer.tb_favorite (UserID, QuestionUid, AddedAt) "
                                                       "VALUES ($1, $2, %1) ON CONFLICT DO NOTHING")
                                            .arg(kMsToTime.arg(QStringLiteral("$3::bigint"))),
                                        {examineeId, questionUid, when.toMSecsSinceEpoch()});
    if (added > 0)
        return true;
    m_connection.Exec(QStringLiteral("DELETE FROM trainer.tb_favorite WHERE UserID = $1 AND QuestionUid = $2"),
                      {examineeId, questionUid});
    return false;
}

bool PgLearnerRecord::IsFavourite(qint64 examineeId, const QString &questionUid) const
{
    return m_connection.Query(QStringLiteral("SELECT 1 FROM trainer.tb_favorite WHERE UserID = $1 AND QuestionUid = $2"),
                              {examineeId, questionUid})
               .RowCount()
        > 0;
}

QStringList PgLearnerRecord::FavouritesOf(qint64 examineeId) const
{
    QStringList uids;
    // Oldest first, with the uid breaking ties so the order is stable.
    m_connection.ForEachRow(QStringLiteral("SELECT QuestionUid FROM trainer.tb_favorite WHERE UserID = $1 "
                                           "ORDER BY AddedAt, QuestionUid"),
                            {examineeId}, [&](const PgRow &row) { uids << row.Text(0); });
    return uids;
}

QVector<ScorePoint> PgLearnerRecord::ScoresOf(qint64 examineeId, int car) const
{
    QVector<ScorePoint> points;
    // The times come back in this computer's local time, oldest exam first.
    m_connection.ForEachRow(QStringLiteral("SELECT %1, Score FROM trainer.tb_score WHERE UserID = $1 AND Car = $2 "
                                           "ORDER BY CreateTime, id")
                                .arg(kTimeToMs.arg(QStringLiteral("CreateTime"))),
                            {examineeId, car},
                            [&](const PgRow &row) { points.push_back({QDateTime::fromMSecsSinceEpoch(row.Int(0)), int(row.Int(1))}); });
    return points;
}

void PgLearnerRecord::DeleteRecordOf(qint64 examineeId)
{
    // Joins a transaction the caller already opened; otherwise it opens its own, so both deletes
    // commit together. Scores are not removed here.
    std::optional<PgTransaction> own;
    if (!m_connection.InTransaction())
        own.emplace(m_connection);
    m_connection.Exec(QStringLiteral("DELETE FROM trainer.tb_answer WHERE UserID = $1"), {examineeId});
    m_connection.Exec(QStringLiteral("DELETE FROM trainer.tb_favorite WHERE UserID = $1"), {examineeId});
    if (own)
        own->Commit();
}
