#include "users/CheckHeader.h"

#include <QMouseEvent>
#include <QPainter>

CheckHeader::CheckHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
}

void CheckHeader::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    viewport()->update();
}

void CheckHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0)
        return;
    QStyleOptionButton box;
    const QSize indicator(style()->pixelMetric(QStyle::PM_IndicatorWidth), style()->pixelMetric(QStyle::PM_IndicatorHeight));
    box.rect = QRect(rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator);
    box.state = QStyle::State_Enabled | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
}

void CheckHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && logicalIndexAt(event->position().toPoint()) == 0) {
        m_checked = !m_checked;
        viewport()->update();
        emit checkBoxClicked(m_checked);
        return;
    }
    QHeaderView::mousePressEvent(event);
}
