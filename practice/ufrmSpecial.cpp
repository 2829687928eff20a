#include "practice/ufrmSpecial.h"
#include "practice/PracticeQueries.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QEvent>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

TfrmSpecial::TfrmSpecial(QWidget *parent) : PracticeDialog(QStringLiteral("专项练习"), QStringLiteral("frmSpecial"), parent)
{
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setAccessibleName(QStringLiteral("专项"));
    // Three columns of topics, each row 45 high, laid out from the top left
    // so no row is cut.
    lst1->setViewMode(QListView::ListMode);
    lst1->setFlow(QListView::LeftToRight);
    lst1->setWrapping(true);
    lst1->setResizeMode(QListView::Adjust);
    lst1->setMovement(QListView::Static);
    lst1->setUniformItemSizes(true);
    lst1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lst1->setTextElideMode(Qt::ElideNone);
    // The longest topic with its count fits a third of the dialog.
    QFont small = lst1->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    lst1->setFont(small);
    lst1->viewport()->installEventFilter(this);
    body()->addWidget(lst1);
}

bool TfrmSpecial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lst1->viewport() && event->type() == QEvent::Resize) {
        // The list keeps room for a vertical scroll bar while it wraps.
        const int room = lst1->viewport()->width() - lst1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
        lst1->setGridSize(QSize(std::max(1, room / 3), kRowHeight));
    }
    return PracticeDialog::eventFilter(watched, event);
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
