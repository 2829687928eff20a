#include "exam/ExamArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QPixmap canvas(QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::white);
    return pm;
}

void sky(QPainter &p, const QRect &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// A road running into the distance, drawn over the lower part of r.
void road(QPainter &p, const QRect &r)
{
    const int horizon = r.top() + r.height() * 3 / 5;
    p.fillRect(QRect(r.left(), horizon, r.width(), r.bottom() - horizon + 1), QColor(120, 170, 90));
    QPolygon asphalt;
    const int cx = r.center().x();
    asphalt << QPoint(cx - 8, horizon) << QPoint(cx + 8, horizon) << QPoint(cx + r.width() / 3, r.bottom() + 1)
            << QPoint(cx - r.width() / 3, r.bottom() + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 74, 80));
    p.drawPolygon(asphalt);
    p.setPen(QPen(QColor(250, 250, 250), 3, Qt::DashLine));
    p.drawLine(cx, horizon + 4, cx, r.bottom());
}

}  // namespace

QPixmap NoticeBackground(QSize size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = pm.rect();
    sky(p, r, QColor(160, 205, 245), QColor(230, 243, 252));
    road(p, r);
    // A monitor in the middle, where the labels sit.
    const QRect screen = r.adjusted(r.width() / 8, r.height() / 7, -r.width() / 8, -r.height() / 4);
    p.setPen(QPen(QColor(60, 60, 70), 6));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(screen, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRect(screen.center().x() - 20, screen.bottom(), 40, r.height() / 14));
    p.drawRoundedRect(QRect(screen.center().x() - 90, screen.bottom() + r.height() / 14, 180, 12), 6, 6);
    return pm;
}

QPixmap SubmitBackground(QSize size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = pm.rect();
    sky(p, r, QColor(255, 248, 225), QColor(255, 232, 190));
    // A sheet of paper with a pen.
    const QRect sheet(r.width() / 4, r.height() / 8, r.width() / 2, r.height() / 2);
    p.setPen(QPen(QColor(150, 130, 100), 2));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(200, 200, 210), 2));
    for (int y = sheet.top() + 25; y < sheet.bottom() - 10; y += 18)
        p.drawLine(sheet.left() + 15, y, sheet.right() - 15, y);
    p.setPen(QPen(QColor(200, 40, 40), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(sheet.right() - 10, sheet.top() + 20, sheet.right() - 70, sheet.bottom() - 20);
    return pm;
}

QPixmap ResultBackground(QSize size, bool passed)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = pm.rect();
    QRadialGradient g(r.center(), r.width());
    if (passed) {
        g.setColorAt(0, QColor(255, 252, 235));
        g.setColorAt(1, QColor(250, 215, 150));
    } else {
        g.setColorAt(0, QColor(245, 249, 255));
        g.setColorAt(1, QColor(190, 212, 235));
    }
    p.fillRect(r, g);
    const QPoint c(r.center().x(), r.height() / 4);
    p.setPen(Qt::NoPen);
    if (passed) {
        // A ribbon badge at the top.
        p.setBrush(QColor(210, 50, 50));
        p.drawPolygon(QPolygon({c + QPoint(-30, 10), c + QPoint(-50, 90), c + QPoint(-25, 75), c + QPoint(-10, 95)}));
        p.drawPolygon(QPolygon({c + QPoint(30, 10), c + QPoint(50, 90), c + QPoint(25, 75), c + QPoint(10, 95)}));
        p.setBrush(QColor(240, 190, 40));
        p.drawEllipse(c, 45, 45);
        p.setBrush(QColor(255, 220, 90));
        p.drawEllipse(c, 33, 33);
        return pm;
    }
    // A blue sign on a post with an arrow pointing ahead: try again.
    p.setBrush(QColor(110, 110, 120));
    p.drawRect(QRect(c.x() - 4, c.y() + 30, 8, 70));
    p.setBrush(QColor(30, 90, 170));
    p.drawEllipse(c, 42, 42);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({c + QPoint(-22, 8), c + QPoint(4, 8), c + QPoint(4, 22), c + QPoint(26, 0),
                            c + QPoint(4, -22), c + QPoint(4, -8), c + QPoint(-22, -8)}));
    return pm;
}

QPixmap ExamineePortrait(QSize size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = pm.rect();
    p.fillRect(r, QColor(90, 140, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 248));
    const qreal w = r.width(), h = r.height();
    p.drawEllipse(QPointF(w / 2, h * 0.38), w * 0.2, h * 0.2);
    QPainterPath body;
    body.moveTo(w * 0.15, h);
    body.cubicTo(w * 0.15, h * 0.62, w * 0.85, h * 0.62, w * 0.85, h);
    body.closeSubpath();
    p.drawPath(body);
    return pm;
}
