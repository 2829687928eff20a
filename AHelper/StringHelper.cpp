#include "AHelper/StringHelper.h"

// The positions mimic a 1-based "copy(text, from, count)" with the markers
// located independently, so a closing marker that precedes the opening one
// cuts the result short instead of being searched after it.
static QString copy1(const QString &text, qsizetype from1, qsizetype count)
{
    if (count <= 0 || from1 > text.size())
        return QString();
    if (from1 < 1) {
        count += from1 - 1;
        from1 = 1;
        if (count <= 0)
            return QString();
    }
    return text.mid(from1 - 1, count);
}

QString CopyBefore(const QString &text, int position, const QString &marker)
{
    const qsizetype end = text.indexOf(marker);  // 0-based, -1 when absent
    if (end < 0)
        return QString();
    return copy1(text, position + 1, end - position);
}

QString CopyBetween(const QString &text, const QString &opening, const QString &closing)
{
    const qsizetype open1 = text.indexOf(opening) + 1;  // 1-based, 0 when absent
    const qsizetype close1 = text.indexOf(closing) + 1;
    const qsizetype from1 = open1 + opening.size();
    return copy1(text, from1, close1 - from1);
}

QString CopyEnclosed(const QString &text, const QString &opening, const QString &closing)
{
    const qsizetype open1 = text.indexOf(opening) + 1;
    const qsizetype close1 = text.indexOf(closing) + 1;
    if (open1 == 0 || close1 == 0)
        return QString();
    return copy1(text, open1, close1 + closing.size() - open1);
}
