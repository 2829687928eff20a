#pragma once
#include <QIcon>

// Icons of the navigation bar and quick menu: a coloured tile with a glyph.
QIcon GuideIcon(int index);
QIcon QuickMenuIcon(int index);
// The icon of a navigation-frame entry: a small tile with the entry's first character.
QIcon EntryIcon(const QString &entry, int index);
