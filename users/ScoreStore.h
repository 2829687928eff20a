#pragma once
#include "exam/ExamScoring.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QPair>
#include <QDate>
#include <QVector>
#include <functional>

// The stored exam results of tb_score, as the statistics list them.

struct ScoreFilter
{
    bool byDate = false;
    QDate begin, end;   // whole days: begin 00:00:00 to end 23:59:59
    QString title;      // subject title of vb_StatCar; empty: every subject
    bool byName = false;
    QString realName;   // examinee name when byName
    QString userId;     // when set, only this examinee's own scores
    int car = 0;        // vehicle group; 0: every group
};

// One listed exam. A list may hold a hundred thousand of them, so the texts
// that repeat (names, titles, rates) are shared between rows.
struct ScoreRow
{
    qint64 id = 0;
    QString realName, title;
    int score = 0, rightCount = 0, wrongCount = 0;
    int car = 0;  // vehicle group
    QString rightPercent, createTime;
};

// Moved in memory as a block when the list grows.
Q_DECLARE_TYPEINFO(ScoreRow, Q_RELOCATABLE_TYPE);

struct ScoreList
{
    QVector<ScoreRow> rows;  // newest exam first
    int passes = 0;
    int fails = 0;
};

// The listed exams of the filter, joined with their examinee and group;
// exams of a group the catalogue view does not know are left out.
ScoreList LoadScoreList(const ScoreFilter &filter);
// The same exams handed over one at a time as they are read, none kept,
// each with the id of its examinee.
void ForEachScore(const ScoreFilter &filter, const std::function<void(ScoreRow &&, qint64 examineeId)> &take);
// The subject titles of the vehicle groups, in catalogue order.
QStringList SubjectTitles();
// The vehicle groups with their subject titles, in catalogue order.
QVector<QPair<int, QString>> SubjectGroups();

// The local wall time of a stored CreateTime text ("yyyy-MM-dd HH:mm:ss");
// invalid for any other text. One reader for the rows of a long list
// converts them cheaply: it keeps the offset from UTC of the last day read.
class ScoreTimeReader
{
public:
    QDateTime operator()(const QString &text);

private:
    QDate m_day;
    int m_offset = 0;
    bool m_steady = false;  // the day has one offset all day
};
QDateTime ScoreTime(const QString &text);
// The text CreateTime keeps for that time.
QString ScoreTimeText(const QDateTime &when);

// Stores one handed-in paper; false when the insert failed (its error has
// been shown). A paper key, when given, is kept with the score: a file
// stores each key once.
bool InsertScore(const QString &userId, int car, const PaperScore &score, const QDateTime &when,
                 const QUuid &paperKey = QUuid());
// Whether a score of that paper key is stored.
bool HasPaper(const QUuid &paperKey);
// Deletes the exams in one transaction: all of them or, on an error
// (thrown), none. Returns how many were deleted.
int DeleteScores(const QVector<qint64> &ids);
