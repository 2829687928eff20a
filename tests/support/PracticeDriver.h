#pragma once
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/DriverHelper.h"
#include "practice/CardText.h"
#include "practice/uframStudy.h"
#include "tests/support/Controls.h"

#include <QGroupBox>
#include <QTableWidget>
#include <QtTest>

// The main window started and its practice driven as a learner drives it,
// for the tests of what practice records.
namespace PracticeDriver {

// The program as it starts: group 1, read-aloud off, the placeholder
// examinee current.
inline void startProgram()
{
    QVERIFY(AppSettings::WriteInt(QStringLiteral("CurrentCar"), 1));
    QVERIFY(AppSettings::WriteBool(QStringLiteral("ReadTest"), false));
    CreateForms();
    frmMain->show();
    QTRY_VERIFY(frmMain->questionBox()->title().contains(QStringLiteral("题库共")));
    QTRY_VERIFY(!CurrentUserID.isEmpty());
}

// Opens a group's practice tree in the navigation bar.
inline TframStudy *openGroup(int car)
{
    frmMain->navBar()->openItem(car);
    return qobject_cast<TframStudy *>(frmMain->navBar()->openFrame());
}

// Every cell's "table:id", in card order.
inline QStringList cardQuestions()
{
    auto *card = FindControl<QTableWidget>(frmMain, QStringLiteral("sgHide"));
    QStringList list;
    for (int n = 1; n <= frmMain->testCount(); ++n) {
        const QTableWidgetItem *item = card->item((n - 1) / 20, (n - 1) % 20);
        const CardCell c = ParseCardCell(item ? item->text() : QString());
        list << c.table + QLatin1Char(':') + c.id;
    }
    return list;
}

}  // namespace PracticeDriver
