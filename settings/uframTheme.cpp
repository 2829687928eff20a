/*
 * Provides the navigation frame of the skin item: a tree with one node per skin caption.
 * Activating a node applies that skin at once and stores its full name under the key "Skin".
 */
#include "settings/uframTheme.h"
#include "settings/NavTree.h"
#include "settings/Skins.h"
#include "AHelper/AppSettings.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TframTheme::TframTheme(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("framTheme"));
    tvGuide = NewNavTree(this, SkinCaptions());
    tvGuide->setObjectName(QStringLiteral("tvGuide"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvGuide);
    connect(tvGuide, &QTreeWidget::itemClicked, this, &TframTheme::tvGuideClick);
}

void TframTheme::tvGuideClick()
{
    const QTreeWidgetItem *node = tvGuide->currentItem();
    if (!node)
        return;
    // Example: the node "Cold" gives "Cold (internal)", the name ApplySkin looks up.
    const QString name = node->text(0) + QStringLiteral(" (internal)");
    ApplySkin(name);
    // The name is stored whatever ApplySkin returns.
    AppSettings::WriteText(QStringLiteral("Skin"), name);
}
