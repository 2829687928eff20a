#include "practice/ufrmSpecial.h"
#include "practice/PracticeQueries.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmSpecial::TfrmSpecial(QWidget *parent) : PracticeDialog(QStringLiteral("专项练习"), QStringLiteral("frmSpecial"), parent)
{
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setAccessibleName(QStringLiteral("专项"));
    // Three columns of topics.
    lst1->setViewMode(QListView::IconMode);
    lst1->setFlow(QListView::LeftToRight);
    lst1->setWrapping(true);
    lst1->setResizeMode(QListView::Adjust);
    lst1->setMovement(QListView::Static);
    lst1->setGridSize(QSize(150, 45));
    body()->addWidget(lst1);
}

void TfrmSpecial::showEvent(QShowEvent *event)
{
    PracticeDialog::showEvent(event);
    RunAction([this] { LoadList(); });
}

void TfrmSpecial::LoadList()
{
    LoadCheckList(lst1, SpecialView, QString());
}

PracticeRun TfrmSpecial::BuildRun(bool ordered)
{
    QStringList letters;
    for (int i = 0; i < lst1->count(); ++i)
        if (lst1->item(i)->checkState() == Qt::Checked && !lst1->item(i)->text().isEmpty())
            letters << lst1->item(i)->text().left(1);
    return SpecialRun(MainView, letters, ordered);
}
