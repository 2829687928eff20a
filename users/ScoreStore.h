#pragma once
#include "exam/ExamScoring.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The stored exam results of tb_score, as the statistics list them.

struct ScoreFilter
{
    bool byDate = false;
    QDate begin, end;   // whole days: begin 00:00:00 to end 23:59:59
    QString title;      // subject title of vb_StatCar; empty: every subject
    bool byName = false;
    QString realName;   // examinee name when byName
    QString userId;     // when set, only this examinee's own scores
};

// One listed exam. A list may hold a hundred thousand of them, so the texts
// that repeat (names, titles, rates) are shared between rows.
struct ScoreRow
{
    qint64 id = 0;
    QString realName, title;
    int score = 0, rightCount = 0, wrongCount = 0;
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
// The subject titles of the vehicle groups, in catalogue order.
QStringList SubjectTitles();

// Stores one handed-in paper; false when the insert failed (its error has been shown).
bool InsertScore(const QString &userId, int car, const PaperScore &score, const QDateTime &when);
// Deletes the exams in one transaction: all of them or, on an error
// (thrown), none.
void DeleteScores(const QVector<qint64> &ids);
