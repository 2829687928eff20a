#include "users/SqliteLearnerRecord.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/Sqlite/Database.h"

namespace {

QString sourceText(AnswerSource source)
{
    return source == AnswerSource::Exam ? QStringLiteral("exam") : QStringLiteral("practice");
}

// Numbered parameters: ?1 is the examinee, each answer takes the next five.
constexpr int kParamsPerAnswer = 5;
constexpr int kAnswersPerStatement = (999 - 1) / kParamsPerAnswer;

void appendAnswer(Database::Params &params, const AnswerEntry &e)
{
    params << e.questionUid << e.answeredAt.toMSecsSinceEpoch() << e.answer << int(e.right) << sourceText(e.source);
}

// One statement for a batch of one examinee's answers.
void insertBatch(const QString &path, qint64 examineeId, const AnswerEntry *first, int count)
{
    QStringList rows;
    Database::Params params{examineeId};
    for (int i = 0; i < count; ++i) {
        const int p = 2 + i * kParamsPerAnswer;
        rows << QStringLiteral("(?1, ?%1, ?%2, ?%3, ?%4, ?%5)").arg(p).arg(p + 1).arg(p + 2).arg(p + 3).arg(p + 4);
        appendAnswer(params, first[i]);
    }
    Database::Exec(path,
                   QStringLiteral("INSERT INTO tb_answer (UserID, QuestionUid, AnsweredAt, Answer, IsRight, Source) VALUES ")
                       + rows.join(QStringLiteral(", ")),
                   params);
}

}  // namespace

SqliteLearnerRecord::SqliteLearnerRecord(QString path) : m_path(std::move(path)) {}

QString SqliteLearnerRecord::path() const
{
    return m_path.isEmpty() ? GetAppFile(kDataFile) : m_path;
}

void SqliteLearnerRecord::RecordAnswer(const AnswerEntry &entry)
{
    insertBatch(path(), entry.examineeId, &entry, 1);
}

void SqliteLearnerRecord::RecordPaper(const QVector<AnswerEntry> &entries)
{
    if (entries.isEmpty())
        return;
    for (const AnswerEntry &e : entries)
        if (e.examineeId != entries.first().examineeId)
            throw SqlError(QStringLiteral("A paper's answers belong to one examinee"));
    // A paper (at most 100 questions) fits one statement, which lands whole
    // on its own or inside the caller's transaction.
    if (entries.size() <= kAnswersPerStatement) {
        insertBatch(path(), entries.first().examineeId, entries.constData(), int(entries.size()));
        return;
    }
    Database::Transaction transaction(path());
    for (int i = 0; i < entries.size(); i += kAnswersPerStatement)
        insertBatch(path(), entries.first().examineeId, entries.constData() + i,
                    int(std::min<qsizetype>(kAnswersPerStatement, entries.size() - i)));
    transaction.Commit();
}

QVector<AnswerEntry> SqliteLearnerRecord::AnswersOf(qint64 examineeId) const
{
    ResultTable t = Database::Query(path(),
                                    QStringLiteral("SELECT QuestionUid, AnsweredAt, Answer, IsRight, Source FROM tb_answer "
                                                   "WHERE UserID = ? ORDER BY AnsweredAt, id"),
                                    {examineeId});
    QVector<AnswerEntry> answers;
    answers.reserve(t.RowCount());
    for (; !t.Eof(); t.Next()) {
        AnswerEntry e;
        e.examineeId = examineeId;
        e.questionUid = t.FieldAsString(QStringLiteral("QuestionUid"));
        e.answeredAt = QDateTime::fromMSecsSinceEpoch(t.FieldAsString(QStringLiteral("AnsweredAt")).toLongLong(), Qt::UTC);
        e.answer = t.FieldAsString(QStringLiteral("Answer"));
        e.right = t.FieldAsInteger(QStringLiteral("IsRight")) != 0;
        e.source = t.FieldAsString(QStringLiteral("Source")) == QLatin1String("exam") ? AnswerSource::Exam : AnswerSource::Practice;
        answers.push_back(std::move(e));
    }
    return answers;
}

bool SqliteLearnerRecord::ToggleFavourite(qint64 examineeId, const QString &questionUid, const QDateTime &when)
{
    // Each step is one statement: the pair is either added or removed whole.
    const int added = Database::Exec(path(),
                                     QStringLiteral("INSERT OR IGNORE INTO tb_favorite (UserID, QuestionUid, AddedAt) VALUES (?, ?, ?)"),
                                     {examineeId, questionUid, when.toMSecsSinceEpoch()});
    if (added > 0)
        return true;
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_favorite WHERE UserID = ? AND QuestionUid = ?"), {examineeId, questionUid});
    return false;
}

bool SqliteLearnerRecord::IsFavourite(qint64 examineeId, const QString &questionUid) const
{
    return !Database::Query(path(), QStringLiteral("SELECT 1 FROM tb_favorite WHERE UserID = ? AND QuestionUid = ?"),
                            {examineeId, questionUid})
                .Eof();
}

QStringList SqliteLearnerRecord::FavouritesOf(qint64 examineeId) const
{
    QStringList uids;
    for (ResultTable t = Database::Query(path(), QStringLiteral("SELECT QuestionUid FROM tb_favorite WHERE UserID = ? ORDER BY AddedAt, rowid"),
                                         {examineeId});
         !t.Eof(); t.Next())
        uids << t.FieldAsString(QStringLiteral("QuestionUid"));
    return uids;
}

QVector<ScorePoint> SqliteLearnerRecord::ScoresOf(qint64 examineeId, int car) const
{
    QVector<ScorePoint> points;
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
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_answer WHERE UserID = ?"), {examineeId});
    Database::Exec(path(), QStringLiteral("DELETE FROM tb_favorite WHERE UserID = ?"), {examineeId});
}
