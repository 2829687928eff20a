#include "bank/ChapterMap.h"

QString ChapterOverviewView(bool km4)
{
    return km4 ? QStringLiteral("vb_km4_chapter_all") : QStringLiteral("vb_km1_chapter_all");
}

const ChapterTable *ChapterAtPosition(bool km4, int position)
{
    if (position < 1)
        return nullptr;
    int p = 0;
    for (const ChapterTable &t : ChapterTables())
        if (t.km4 == km4 && ++p == position)
            return &t;
    return nullptr;
}

int ChapterIdAtPosition(bool km4, int position)
{
    const ChapterTable *t = ChapterAtPosition(km4, position);
    if (!t)
        return 0;
    return t->table.endsWith(QLatin1String("_motuo")) ? 1 : position;
}

QString NoChapterMessage(int position)
{
    return QStringLiteral("所选的第 %1 项章节没有对应的试题表，请重新选择。").arg(position);
}
