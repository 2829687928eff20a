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
    RunAction([this] { LoadList(); });
}

void TfrmChapter::LoadList()
{
    lst1->clear();
    if (!IsCatalogueView(ChapterView))
        return;
    for (ResultTable t = GetTable(QStringLiteral(" select * \r\n from ") + ChapterView + QStringLiteral(" \r\n order by id asc \r\n"), kDataFile);
         !t.Eof(); t.Next()) {
        auto *item = new QListWidgetItem(t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("（") + t.FieldAsString(QStringLiteral("Total"))
                                         + QStringLiteral("）"), lst1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // A chapter is known by its own id, whatever its place in the list.
        item->setData(Qt::UserRole, t.FieldAsInteger(QStringLiteral("id")));
    }
}

PracticeRun TfrmChapter::BuildRun(bool ordered)
{
    QList<int> ids;
    for (int i = 0; i < lst1->count(); ++i)
        if (lst1->item(i)->checkState() == Qt::Checked)
            ids << lst1->item(i)->data(Qt::UserRole).toInt();
    return ChapterRun(MainView, ids, ordered);
}
