#include "exam/ExamScoring.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"

int PointsPerRightAnswer(int car)
{
    return IsSubjectFour(car) ? 2 : 1;
}

PaperScore ScorePaper(const QStringList &cells, int testCount)
{
    PaperScore result;
    for (const QString &cell : cells) {
        if (cell.isEmpty())
            continue;
        const int points = CardPoints(cell);
        if (points > 0) {
            ++result.rightCount;
            result.score += points;
        } else {
            ++result.wrongCount;
        }
    }
    result.rightPercent = RightPercent(result.rightCount, testCount);
    return result;
}

QString ExamResultMessage(int score)
{
    if (IsPassScore(score))
        return QStringLiteral("恭喜您，本次考试得") + QString::number(score) + QStringLiteral("分，") + QStringLiteral("\r")
            + QStringLiteral("通过了！请再接再厉！");
    return QStringLiteral("很遗憾，本次考试得") + QString::number(score) + QStringLiteral("分，") + QStringLiteral("\r")
        + QStringLiteral("祝您下次考试成功！");
}
