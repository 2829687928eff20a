#pragma once
#include <QIcon>

// Icons of the navigation bar and quick menu: a coloured tile with a glyph.
QIcon GuideIcon(int index);
QIcon QuickMenuIcon(int index);
