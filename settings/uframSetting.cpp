/*
 * Provides the navigation frame of the settings item: a one-node tree from NewNavTree whose
 * itemClicked opens the settings window. Clicks, Enter and Space all reach it the same way.
 */
#include "settings/uframSetting.h"
#include "app/FrameFactory.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframSetting::TframSetting(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framSetting"));
    tvFunction = NewNavTree(this, {QStringLiteral("系统设置")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    connect(tvFunction, &QTreeWidget::itemClicked, this, &TframSetting::tvFunctionClick);
}

void TframSetting::tvFunctionClick()
{
    // Nothing happens if no node is current.
    if (!tvFunction->currentItem())
        return;
    ShowSettingsWindow();
}
