/*
 * Keeps an examinee's answers, favourite questions and exam scores in the tables tb_answer,
 * tb_favorite and tb_score, reached through the Database helpers by a file path resolved on each
 * call. Answers are written as multi-row INSERT statements built by insertBatch and read back by
 * readAnswers, which steps rows into AnswerEntry values. AnswersOf keeps the last examinee's
 * answers in m_cache. On each call it compares the table's count and highest id with the cache,
 * then returns the cache, appends only the newer rows, or reads everything again. A favourite is
 * toggled by an insert that may be ignored, followed by a delete when it is.
 */
#include "users/SqliteLearnerRecord.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"

namespace {

QString sourceText(AnswerSource source)
{
    // Anything other than Exam is stored as practice, and readAnswers maps any text other than
    // exam back to Practice.
    return source == AnswerSource::Exam ? QStringLiteral("exam") : QStringLiteral("practice");
}

// Numbered parameters: ?1 is the examinee, each answer takes the next five.
constexpr int kParamsPerAnswer = 5;
// 999 parameters less the shared ?1, five per answer: 998 / 5 gives 199 answers, which use ?2 to
// ?996.
constexpr int kAnswersPerStatement = (999 - 1) / kParamsPerAnswer;

void appendAnswer(Database::Params &params, const AnswerEntry &e)
{
    // The order must match the five placeholders after ?1: uid, time in milliseconds since the
    // epoch, answer, right as 0 or 1, and source text.
    params << e.questionUid << e.answeredAt.toMSecsSinceEpoch() << e.answer << int(e.right) << sourceText(e.source);
}

// One statement for a batch of one examinee's answers.
void insertBatch(const QString &path, qint64 examineeId, const AnswerEntry *first, int count)
{
    QStringList rows;
    Database::Params params{examineeId};
    for (int i = 0; i < count; ++i) {
        // Answer i takes ?p to ?p+4 with p = 2 + 5i: the first takes ?2 to ?6, the second ?7 to
        // ?11.
        const int p = 2 + i * kParamsPerAnswer;
        rows << QStringLiteral("(?1, ?%1, ?%2, ?%3, ?%4, ?%5)").arg(p).arg(p + 1).arg(p + 2).arg(p + 3).arg(p + 4);
        appendAnswer(params, first[i]);
    }
    // Every row of the batch goes in one statement, so the rows land together or not at all.
    Database::Exec(path,
                   QStringLiteral("INSERT INTO tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source) VALUES ")
                       + rows.join(QStringLiteral(", ")),
                   params);
}

// The examinee's answers with a row id above afterId, oldest first; stepped
// row by row with columns by place, as a busy learner has tens of thousands.
QVector<AnswerEntry> readAnswers(const QString &path, qint64 examineeId, qint64 afterId)
{
    // All of them by the examinee's index in time order; the newest few by
    // the row id, which finds them at the end of the table.
    const QString sql = afterId > 0 ? QStringLiteral("SELECT QuestionUid, AnsweredAt, Answer, IsRight, Source FROM tb_answer "
                                                     "WHERE id > ?2 AND UserID = ?1 ORDER BY AnsweredAt, id")
                                    : QStringLiteral("SELECT QuestionUid, AnsweredAt, Answer, IsRight, Source FROM tb_answer "
                                                     "WHERE UserID = ?1 ORDER BY AnsweredAt, id");
    QVector<AnswerEntry> answers;
    // afterId is bound only for the query that names ?2.
    Database::QueryEach(path, sql, afterId > 0 ? Database::Params{examineeId, afterId} : Database::Params{examineeId},
                        [&](const Database::RowReader &row) {
                            AnswerEntry e;
                            e.examineeId = examineeId;
                            e.questionUid = row.Text(0);
                            // Times come back as UTC from the stored milliseconds, matching what
                            // appendAnswer wrote.
                            e.answeredAt = QDateTime::fromMSecsSinceEpoch(row.Integer(1), Qt::UTC);
                            e.answer = row.Text(2);
                            e.right = row.Integer(3) != 0;
                            // The source bytes are compared as stored, with no conversion to a
                            // QString.
                            e.source = row.Utf8(4) == QByteArrayView("exam") ? AnswerSource::Exam : AnswerSource::Practice;
                            answers.push_back(std::move(e));
                        });
    return answers;
}

}  // namespace

SqliteLearnerRecord::SqliteLearnerRecord(QString path) : m_path(std::move(path)) {}

QString SqliteLearnerRecord::path() const
{
    // An empty m_path is looked up again on every call.
    return m_path.isEmpty() ? GetAppFile(kDataFile) : m_path;
}

void SqliteLearnerRecord::RecordAnswer(const AnswerEntry &entry)
{
    // A single answer is a batch of one, under the entry's own examinee.
    insertBatch(path(), entry.examineeId, &entry, 1);
}

void SqliteLearnerRecord::RecordPaper(const QVector<AnswerEntry> &entries)
{
    if (entries.isEmpty())
        return;
    // Every answer must share the first one's examinee; a mismatch throws before anything is
    // written.
    for (const AnswerEntry &e : entries)
        if (e.examineeId != entries.first().examineeId)
            throw SqlError(QStringLiteral("A paper's answers belong to one examinee"));
    // A paper (at most 100 questions) fits one statement, which lands whole
    // on its own or inside the caller's transaction.
    if (entries.size() <= kAnswersPerStatement) {
        insertBatch(path(), entries.first().examineeId, entries.constData(), int(entries.size()));
        return;
    }
    // Longer lists are split into statements of kAnswersPerStatement inside one transaction: 450
    // answers go as 199, 199 and 52, and Commit is reached only after every batch has run.
    Database::Transaction transaction(path());
    for (int i = 0; i < entries.size(); i += kAnswersPerStatement)
        insertBatch(path(), entries.first().examineeId, entries.constData() + i,
                    int(std::min<qsizetype>(kAnswersPerStatement, entries.size() - i)));
    transaction.Commit();
}

QVector<AnswerEntry> SqliteLearnerRecord::AnswersOf(qint64 examineeId) const
{
    const QString file = path();
    // The count and highest id are read before any answers, so the cache is checked against a
    // single reading of the table.
    const ResultTable now = Database::Query(
        file, QStringLiteral("SELECT count(*) AS Total, ifnull(max(id), 0) AS LastId FROM tb_answer WHERE UserID = ?"), {examineeId});
    const qint64 total = now.FieldAsString(QStringLiteral("Total")).toLongLong();
    const qint64 lastId = now.FieldAsString(QStringLiteral("LastId")).toLongLong();
    AnswerCache &c = m_cache;
    // The cache counts only for the same file and examinee, and only while lastId is not -1.
    if (c.lastId >= 0 && c.path == file && c.examineeId == examineeId) {
        if (c.lastId == lastId && c.answers.size() == total)
            return c.answers;
        // Rows added since, and only added, and none older than the last kept: appended.
        const QVector<AnswerEntry> added = readAnswers(file, examineeId, c.lastId);
        // Rows are appended only when the counts add up and time order holds. With 1000 kept up to
        // id 5000 and 3 new rows, total 1003 matches 1000 + 3, and lastId moves to the new highest
        // id.
        if (c.answers.size() + added.size() == total
            && (added.isEmpty() || c.answers.isEmpty() || added.first().answeredAt >= c.answers.last().answeredAt)) {
            c.answers += added;
            c.lastId = lastId;
            return c.answers;
        }
    }
    // Any other case replaces the cache with a full read, lastId starting at -1.
    c = {file, examineeId, -1, readAnswers(file, examineeId, 0)};
    // The count and id read before: a row added in between is read again next time.
    if (c.answers.size() == total)
        c.lastId = lastId;
    return c.answers;
}

bool SqliteLearnerRecord::ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when)
{
    // Each step is one statement: the pair is either added or removed whole.
    const int added = Database::Exec(path(),
                                     QStringLiteral("INSERT OR IGNORE INTO tb_favorite (UserID, QuestionUid, AddedAt) VALUES (?, ?, ?)"),
                                     {examineeId, questionUid, when.toMSecsSinceEpoch()});
    // INSERT OR IGNORE reports no change when the row is ignored, so 0 means the pair was already
    // there and is removed now. The result says whether the question is a favourite afterwards.
    if (added > 0)
        return true;
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_favorite WHERE UserID = ? AND QuestionUid = ?"), {examineeId, questionUid});
    return false;
}

bool SqliteLearnerRecord::IsFavourite(qint64 examineeId, const QString &questionUid) const
{
    // Any matching row is enough.
    return !Database::Query(path(), QStringLiteral("SELECT 1 FROM tb_favorite WHERE UserID = ? AND QuestionUid = ?"),
                            {examineeId, questionUid})
                .Eof();
}

QStringList SqliteLearnerRecord::FavouritesOf(qint64 examineeId) const
{
    QStringList uids;
    // Oldest favourite first; rowid orders favourites added in the same millisecond.
    for (ResultTable t = Database::Query(path(), QStringLiteral("SELECT QuestionUid FROM tb_favorite WHERE UserID = ? ORDER BY AddedAt, rowid"),
                                         {examineeId});
         !t.Eof(); t.Next())
        uids << t.FieldAsString(QStringLiteral("QuestionUid"));
    return uids;
}

QVector<ScorePoint> SqliteLearnerRecord::ScoresOf(qint64 examineeId, int car) const
{
    QVector<ScorePoint> points;
    // CreateTime texts in the fixed-width yyyy-MM-dd HH:mm:ss form sort as text in time order,
    // with id breaking ties. A text that does not parse gives an invalid QDateTime.
    for (ResultTable t = Database::Query(path(),
                                         QStringLiteral("SELECT CreateTime, Score FROM tb_score WHERE UserID = ? AND Car = ? ORDER BY CreateTime, id"),
                                         {examineeId, car});
         !t.Eof(); t.Next())
        points.push_back({QDateTime::fromString(t.FieldAsString(QStringLiteral("CreateTime")), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          t.FieldAsInteger(QStringLiteral("Score"))});
    return points;
}

void SqliteLearnerRecord::DeleteRecordOf(qint64 examineeId)
{
    // Two statements with no transaction of their own; inside a caller's transaction, as in
    // DeleteUserWithScores, both commit with the rest.
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_answer WHERE UserID = ?"), {examineeId});
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_favorite WHERE UserID = ?"), {examineeId});
}
