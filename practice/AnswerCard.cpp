#include "practice/AnswerCard.h"
#include "practice/CardText.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableWidget>

void SetupCardGrids(QTableWidget *visible, QTableWidget *hidden, int columns)
{
    for (QTableWidget *grid : {visible, hidden}) {
        grid->setColumnCount(columns);
        grid->setRowCount(1);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setShowGrid(true);
        // Narrow cells (the exam card's are 26 pixels) are allowed.
        grid->horizontalHeader()->setMinimumSectionSize(8);
        grid->verticalHeader()->setMinimumSectionSize(8);
    }
    visible->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    visible->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    visible->setItemDelegate(new CardDelegate(hidden, visible));
    hidden->hide();
}

void ResetCardGrids(QTableWidget *visible, QTableWidget *hidden, int count)
{
    const int columns = visible->columnCount();
    const int rows = std::max(1, (count + columns - 1) / columns);
    for (QTableWidget *grid : {visible, hidden}) {
        grid->clearContents();
        grid->setRowCount(rows);
    }
}

void SetCardCell(QTableWidget *visible, QTableWidget *hidden, int number, const QString &cellText)
{
    const int columns = visible->columnCount();
    const int row = (number - 1) / columns;
    const int column = (number - 1) % columns;
    auto *shown = new QTableWidgetItem(QString::number(number));
    shown->setTextAlignment(Qt::AlignCenter);
    shown->setData(Qt::AccessibleTextRole, QStringLiteral("第 %1 题").arg(number));
    visible->setItem(row, column, shown);
    hidden->setItem(row, column, new QTableWidgetItem(cellText));
}

QString CardCellText(QTableWidget *hidden, int column, int row)
{
    const QTableWidgetItem *item = hidden->item(row, column);
    return item ? item->text() : QString();
}

int PreviewedKey(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return 0;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window || (widget != window && widget != QApplication::focusWidget()))
        return 0;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    return key->key();
}

CardDelegate::CardDelegate(QTableWidget *hidden, QObject *parent) : QStyledItemDelegate(parent), m_hidden(hidden)
{
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString text = CardCellText(m_hidden, index.column(), index.row());
    QColor background;
    if (CardIsRight(text))
        background = QColor(0, 128, 0);
    else if (CardIsWrong(text))
        background = QColor(255, 0, 0);
    else
        return;
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(option.palette.color(QPalette::Text).lightness() > 128 ? option.palette.color(QPalette::Text) : QColor(Qt::white));
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}
