/*
 * Chapter practice dialog: a checkable chapter list reloaded on every show, and a practice run
 * built from the ids stored on the ticked chapters.
 */
#include "practice/ufrmChapter.h"
#include "practice/PracticeQueries.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmChapter::TfrmChapter(QWidget *parent) : PracticeDialog(QStringLiteral("章节练习"), QStringLiteral("frmChapter"), parent)
{
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setAccessibleName(QStringLiteral("章节"));
    lst1->setStyleSheet(QStringLiteral("QListWidget::item { height: 40px; }"));
    body()->addWidget(lst1);
}

void TfrmChapter::showEvent(QShowEvent *event)
{
    PracticeDialog::showEvent(event);
    // Reloading on each show keeps the list in step with the group currently selected.
    RunAction([this] { LoadList(); });
}

void TfrmChapter::LoadList()
{
    // A chapter is known by its own id, whatever its place in the list.
    LoadCheckList(lst1, ChapterView, QStringLiteral(" order by id asc \r\n"));
}

PracticeRun TfrmChapter::BuildRun(bool ordered)
{
    // Ids come from each item's UserRole data, not its row; with nothing ticked an empty list goes
    // to ChapterRun.
    QList<int> ids;
    for (int i = 0; i < lst1->count(); ++i)
        if (lst1->item(i)->checkState() == Qt::Checked)
            ids << lst1->item(i)->data(Qt::UserRole).toInt();
    return ChapterRun(MainView, ids, ordered);
}
