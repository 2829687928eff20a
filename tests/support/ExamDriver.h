#pragma once
#include "app/Forms.h"
#include "exam/ufrmNotice.h"
#include "exam/ufrmTesting.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"
#include "tests/support/Controls.h"
#include "tests/support/TestEnv.h"

#include <QPushButton>
#include <QTableWidget>

// The exam window driven as an examinee drives it, for the tests of the
// exam and of what a hand-in does.
namespace ExamDriver {

inline QPushButton *button(QWidget *window, const char *name)
{
    return FindControl<QPushButton>(window, QLatin1String(name));
}

// Opens the notice of a group and presses "确 定".
inline void startExam(int car)
{
    SelectCar(car);
    ShowExamNotice();
    button(frmNotice, "btnStart")->click();
}

// What the bank holds for the question of exam card cell n.
inline QString column(TestEnv &env, int n, const char *name)
{
    const CardCell c = ParseCardCell(frmTesting->cellText(n));
    return env.value(QStringLiteral("select %1 from %2 where id = %3").arg(QLatin1String(name), c.table, c.id));
}

inline void selectQuestion(int n)
{
    FindControl<QTableWidget>(frmTesting, QStringLiteral("sgShow"))->setCurrentCell((n - 1) / 10, (n - 1) % 10);
}

// A wrong answer of the same kind as the correct one.
inline QString wrongAnswer(const QString &correct)
{
    if (correct == QStringLiteral("对"))
        return QStringLiteral("错");
    if (correct == QStringLiteral("错"))
        return QStringLiteral("对");
    return correct == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
}

// Answers question n by its buttons, rightly or wrongly.
inline void answer(TestEnv &env, int n, bool right)
{
    selectQuestion(n);
    const QString correct = column(env, n, "Answer");
    const QString given = right ? correct : wrongAnswer(correct);
    switch (QuestionKind(column(env, n, "SpecialID"))) {
    case 3:
        button(frmTesting, given == QStringLiteral("对") ? "btnRight" : "btnWrong")->click();
        break;
    case 1:
        button(frmTesting, qPrintable(QStringLiteral("btn") + given))->click();
        break;
    default:
        for (const QChar letter : given)
            button(frmTesting, qPrintable(QStringLiteral("btn") + letter))->click();
        button(frmTesting, "btnSelectedOK")->click();
    }
}

}  // namespace ExamDriver
