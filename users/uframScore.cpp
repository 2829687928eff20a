/*
 * Builds the score item's navigation frame: a two-node tree filling the widget without margins,
 * where clicking a node opens the login window or the score window.
 */
#include "users/uframScore.h"
#include "app/FrameFactory.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframScore::TframScore(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framScore"));
    tvFunction = NewNavTree(this, {QStringLiteral("考生登录"), QStringLiteral("成绩统计")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    connect(tvFunction, &QTreeWidget::itemClicked, this, &TframScore::tvFunctionClick);
}

void TframScore::tvFunctionClick()
{
    const QTreeWidgetItem *item = tvFunction->currentItem();
    if (!item)
        return;
    // Nodes are matched by their caption, so these texts must equal the constructor's list.
    if (item->text(0) == QStringLiteral("考生登录"))
        ShowLoginWindow();
    else if (item->text(0) == QStringLiteral("成绩统计"))
        ShowScoreWindow();
}
