#include "app/NavIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon tile(const QColor &colour, const QString &glyph, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(130));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(size * 0.55));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

}  // namespace

QIcon GuideIcon(int index)
{
    static const struct { const char *colour; const char *glyph; } kIcons[] = {
        {"#2e7d32", "车"}, {"#1565c0", "客"}, {"#6d4c41", "货"}, {"#ef6c00", "摩"}, {"#7b1fa2", "复"},
        {"#00838f", "四"}, {"#c62828", "摩"}, {"#455a64", "考"}, {"#ad1457", "绩"}, {"#283593", "题"},
        {"#558b2f", "风"}, {"#37474f", "设"},
    };
    if (index < 0 || index >= int(std::size(kIcons)))
        return QIcon();
    return tile(QColor(QLatin1String(kIcons[index].colour)), QString::fromUtf8(kIcons[index].glyph), 35);
}

QIcon QuickMenuIcon(int index)
{
    static const char *const kGlyphs[] = {"登", "绩", "设"};
    static const char *const kColours[] = {"#1565c0", "#ad1457", "#37474f"};
    if (index < 0 || index >= 3)
        return QIcon();
    return tile(QColor(QLatin1String(kColours[index])), QString::fromUtf8(kGlyphs[index]), 30);
}

QIcon EntryIcon(const QString &entry, int index)
{
    static const char *const kColours[] = {"#2e7d32", "#1565c0", "#6d4c41", "#ef6c00", "#7b1fa2", "#00838f", "#c62828"};
    return tile(QColor(QLatin1String(kColours[index % int(std::size(kColours))])), entry.left(1), 20);
}
