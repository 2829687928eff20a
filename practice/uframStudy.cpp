#include "practice/uframStudy.h"
#include "practice/PracticeDialog.h"
#include "practice/PracticeQueries.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmWrong.h"
#include "app/FrameFactory.h"
#include "app/Forms.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframStudy::TframStudy(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framStudy"));
    tvFunction = NewNavTree(this, {QStringLiteral("顺序练习"), QStringLiteral("随机练习"), QStringLiteral("未做习题"),
                                   QStringLiteral("章节练习"), QStringLiteral("专项练习"), QStringLiteral("错题练习"),
                                   QStringLiteral("全真模拟")},
                            /*emptyAreaRunsCurrent=*/true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    // Each activation runs the selected entry once: a click on it or below the
    // entries, Enter or Space.
    connect(tvFunction, &QTreeWidget::itemClicked, this, [this] { RunAction([this] { tvFunctionClick(); }); });
}

void TframStudy::RunEntry(const QString &caption)
{
    const auto found = tvFunction->findItems(caption, Qt::MatchExactly);
    if (!found.isEmpty())
        tvFunction->setCurrentItem(found.first());
    tvFunctionClick();
}

void TframStudy::tvFunctionClick()
{
    const QTreeWidgetItem *entry = tvFunction->currentItem();
    if (!entry)
        return;
    SelectCar(CurrentBarTag);
    const QString caption = entry->text(0);
    IsOrderPractice = caption == QStringLiteral("顺序练习");
    if (caption == QStringLiteral("顺序练习"))
        StartRun(SequentialRun(MainView));
    else if (caption == QStringLiteral("随机练习"))
        StartRun(RandomRun(MainView));
    else if (caption == QStringLiteral("未做习题"))
        ShowWindow(frmUndo);
    else if (caption == QStringLiteral("章节练习"))
        ShowWindow(frmChapter);
    else if (caption == QStringLiteral("专项练习"))
        ShowWindow(frmSpecial);
    else if (caption == QStringLiteral("错题练习"))
        ShowWindow(frmWrong);
    else if (caption == QStringLiteral("全真模拟"))
        ShowExamNotice();
}
