#pragma once
#include <QString>
#include <QStringList>

// The pass mark of a simulated exam (the score statistics use the same limit).
constexpr int kPassScore = 90;
inline bool IsPassScore(int score)
{
    return score >= kPassScore;
}

// Points one right answer earns: 1 in subject one (groups 1-5), 2 in subject four (6, 7).
int PointsPerRightAnswer(int car);

// The result of one handed-in paper.
struct PaperScore
{
    int score = 0;
    int rightCount = 0;
    int wrongCount = 0;    // wrong and unanswered questions
    QString rightPercent;  // "90.00%"; "0.00%" for a paper without questions
    bool passed() const { return IsPassScore(score); }
};

// Scores the answer-card cells of a paper: empty cells count for nothing, a
// right state adds its points, any other state (unanswered or wrong) counts
// as wrong. testCount is the number of questions on the paper.
PaperScore ScorePaper(const QStringList &cells, int testCount);

// The result window's message, with "\r" before its second line.
QString ExamResultMessage(int score);
