#pragma once
#include <QString>
#include <QStringList>

// The ten built-in skins, addressed by their full names ("Cold (internal)").
QStringList SkinNames();
// Captions of the skin frame's nodes, in order (the names without " (internal)").
QStringList SkinCaptions();
// Makes the skin active for the whole application at once. A name that is
// none of the ten leaves the plain look. Returns whether it was a known skin.
bool ApplySkin(const QString &name);
QString ActiveSkin();
