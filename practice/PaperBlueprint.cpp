/*
 * Maps a vehicle group to the parts of its simulated exam paper, and a question's special letters
 * to the paper kind it is drawn as.
 */
#include "practice/PaperBlueprint.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"

QVector<PaperPart> PaperParts(int car)
{
    if (IsSubjectFour(car))
        return {{'E', 20}, {'C', 20}, {'D', 10}};
    return {{'E', 40}, {'C', 60}};
}

char PaperKind(const QString &specialId)
{
    switch (QuestionKind(specialId)) {
    case 1: return 'C';
    case 2: return 'D';
    case 3: return 'E';
    default: return 0;
    }
}
