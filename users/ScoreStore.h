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

struct ScoreRow
{
    QString id, realName, title, score, rightCount, wrongCount, rightPercent, createTime;
};

struct ScoreList
{
    QVector<ScoreRow> rows;  // newest exam first
    int passes = 0;
    int fails = 0;
    QString passPercent;     // "33.33%"; "0.00%" without rows
};

ScoreList LoadScoreList(const ScoreFilter &filter);
// The subject titles of the vehicle groups, in catalogue order.
QStringList SubjectTitles();

// Stores one handed-in paper; false when the insert failed (its error has been shown).
bool InsertScore(const QString &userId, int car, const PaperScore &score, const QDateTime &when);
bool DeleteScore(const QString &id);
