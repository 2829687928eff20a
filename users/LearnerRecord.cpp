/*
 * Turns what the practice and exam windows report (an examinee id as text, and questions as
 * (table, id) of the data file) into AnswerEntry values keyed by question uid, and passes them to
 * the active LearnerRecord. Records() returns the record given to SetLearnerRecord or, when none
 * is set, a SqliteLearnerRecord built on first use. Each entry point resolves the examinee first
 * and then the uid. An id that does not parse or is not positive, or a question without a uid,
 * means nothing is recorded and the favourite queries answer false.
 */
#include "users/LearnerRecord.h"
#include "users/SqliteLearnerRecord.h"
#include "AHelper/SqliteHelper.h"
#include "practice/CardText.h"
#include "users/LearnerSchema.h"

namespace {

// Null until SetLearnerRecord is called, and null again after it is called with nullptr; the
// pointee is not owned here.
LearnerRecord *g_record = nullptr;

// 0 when nobody is logged in.
qint64 examineeOf(const QString &examineeId)
{
    bool ok = false;
    // Trims first, so " 42 " gives 42. Empty text, "abc", "0" and "-3" all give 0, which every
    // caller reads as nobody logged in.
    const qint64 id = examineeId.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

// An id that does not parse gives an empty uid without touching the database. Otherwise the uid is
// looked up in the data file beside the executable, and it comes back empty for a table that is
// not a chapter table or for a missing row.
QString uidOf(const QString &table, const QString &id)
{
    bool ok = false;
    const qint64 row = id.trimmed().toLongLong(&ok);
    return ok ? QuestionUid(GetAppFile(kDataFile), table, row) : QString();
}

}  // namespace

void SetLearnerRecord(LearnerRecord *record)
{
    g_record = record;
}

LearnerRecord &Records()
{
    // A function-local static is built on the first call and kept while another record is set, so
    // passing nullptr later falls back to it.
    static SqliteLearnerRecord embedded;
    return g_record ? *g_record : embedded;
}

AnswerEntry PracticeAnswer(const QString &examineeId, const QString &table, const QString &id,
                           const QString &answer, bool right, const QDateTime &when)
{
    const qint64 examinee = examineeOf(examineeId);
    // The uid lookup is skipped when nobody is logged in, so a logged-out session never queries
    // the data file.
    const QString uid = examinee ? uidOf(table, id) : QString();
    if (uid.isEmpty())
        return AnswerEntry();
    return {examinee, uid, when, answer, right, AnswerSource::Practice};
}

void RecordPracticeAnswer(const QString &examineeId, const QString &table, const QString &id,
                          const QString &answer, bool right, const QDateTime &when)
{
    const AnswerEntry entry = PracticeAnswer(examineeId, table, id, answer, right, when);
    if (entry.examineeId != 0)
        Records().RecordAnswer(entry);
}

QVector<AnswerEntry> PaperAnswers(qint64 examineeId, const QStringList &cells, const QDateTime &when)
{
    QVector<AnswerEntry> entries;
    for (const QString &text : cells) {
        if (text.trimmed().isEmpty())
            continue;
        const CardCell cell = ParseCardCell(text);
        // Blank cells are dropped before parsing. A parsed cell with no answer, or with state
        // "-1", is also left out, so unanswered questions never reach the record.
        if (cell.answer.isEmpty() || cell.state == QLatin1String("-1"))
            continue;
        const QString uid = uidOf(cell.table, cell.id);
        if (!uid.isEmpty())
            entries.append({examineeId, uid, when, cell.answer, CardIsRight(text), AnswerSource::Exam});
    }
    return entries;
}

void RecordExamPaper(const QString &examineeId, const QStringList &cells, const QDateTime &when)
{
    const qint64 examinee = examineeOf(examineeId);
    // The whole paper goes in one RecordPaper call, which the interface makes all-or-none. An
    // empty list is still passed when no cell qualified.
    if (examinee != 0)
        Records().RecordPaper(PaperAnswers(examinee, cells, when));
}

bool ToggleFavouriteQuestion(const QString &examineeId, const QString &table, const QString &id, const QDateTime &when)
{
    const qint64 examinee = examineeOf(examineeId);
    const QString uid = examinee ? uidOf(table, id) : QString();
    // The && short-circuits, so the record is not touched when there is no uid.
    return !uid.isEmpty() && Records().ToggleFavourite(examinee, uid, when);
}

bool IsFavouriteQuestion(const QString &examineeId, const QString &table, const QString &id)
{
    const qint64 examinee = examineeOf(examineeId);
    const QString uid = examinee ? uidOf(table, id) : QString();
    return !uid.isEmpty() && Records().IsFavourite(examinee, uid);
}
