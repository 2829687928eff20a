/*
 * Keeps two grids of the same shape in step to form an answer card: the visible grid shows
 * question numbers, and its hidden twin holds each question's cell text at the same row and
 * column. Question n lives at row (n-1)/columns and column (n-1)%columns, where columns is read
 * from the visible grid. SetupCardGrids must run first; Reset/Fill or SetCardCell then write
 * cells; LinkCardGrids ties the two selections together; and WriteCurrentCell edits the hidden
 * text. CardDelegate paints each visible cell in a colour taken from the hidden twin's text.
 */
#include "practice/AnswerCard.h"
#include "practice/CardText.h"
#include "AHelper/Sqlite/ResultTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableWidget>

// Both grids get the same column count so that a row and column index the same question in each.
// The later functions depend on this.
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
    // The delegate is parented to the visible grid, and it reads the hidden grid every time it
    // paints.
    visible->setItemDelegate(new CardDelegate(hidden, visible));
    // Tab leaves the card; the arrows move within it.
    visible->setTabKeyNavigation(false);
    visible->setFocusPolicy(Qt::StrongFocus);
    hidden->setFocusPolicy(Qt::NoFocus);
    hidden->hide();
}

void ResetCardGrids(QTableWidget *visible, QTableWidget *hidden, int count)
{
    const int columns = visible->columnCount();
    // Rounds up: 25 questions in 10 columns give (25+9)/10 = 3 rows. A count of 0 would give 0
    // rows, so max keeps one empty row.
    const int rows = std::max(1, (count + columns - 1) / columns);
    for (QTableWidget *grid : {visible, hidden}) {
        grid->clearContents();
        grid->setRowCount(rows);
    }
}

void SetCardCell(QTableWidget *visible, QTableWidget *hidden, int number, const QString &cellText)
{
    const int columns = visible->columnCount();
    // Numbers start at 1. For example, number 12 with 10 columns goes to row 1, column 1.
    const int row = (number - 1) / columns;
    const int column = (number - 1) % columns;
    // setItem takes ownership of each new item and replaces whatever the cell held before.
    auto *shown = new QTableWidgetItem(QString::number(number));
    shown->setTextAlignment(Qt::AlignCenter);
    shown->setData(Qt::AccessibleTextRole, CardCellSpoken(number, cellText));
    visible->setItem(row, column, shown);
    hidden->setItem(row, column, new QTableWidgetItem(cellText));
}

// Arguments are column then row, the reverse of Qt's order. A missing cell yields an empty string,
// which CardColour treats as unanswered.
QString CardCellText(QTableWidget *hidden, int column, int row)
{
    const QTableWidgetItem *item = hidden->item(row, column);
    return item ? item->text() : QString();
}

int FillCardGrids(QTableWidget *visible, QTableWidget *hidden, ResultTable &rows, int batch, QString *error)
{
    ResetCardGrids(visible, hidden, rows.RowCount());
    // The field check runs only when there are rows. An empty result leaves one empty row and
    // returns 0 with *error untouched. When both fields are missing, the error names "id".
    if (rows.RowCount() > 0 && !(rows.HasField(QStringLiteral("id")) && rows.HasField(QStringLiteral("TableName")))) {
        *error = QStringLiteral("Field not found in dataset: %1")
                     .arg(rows.HasField(QStringLiteral("id")) ? QStringLiteral("TableName") : QStringLiteral("id"));
        return 0;
    }
    int number = 0;
    for (; !rows.Eof(); rows.Next()) {
        // Because number starts at 0, events also run once before the first cell. batch must be
        // positive for the modulo.
        if (number % batch == 0)
            QCoreApplication::processEvents();  // the window stays responsive while the card fills
        ++number;
        SetCardCell(visible, hidden, number,
                    BuildCardCell(number, rows.FieldAsString(QStringLiteral("id")), rows.FieldAsString(QStringLiteral("TableName"))));
    }
    return number;
}

void SelectCardCell(QTableWidget *visible, QTableWidget *hidden, int number)
{
    // Numbers below 1 select the first cell.
    const int n = std::max(1, number);
    const int columns = visible->columnCount();
    // Without the blockers, setCurrentCell would emit currentCellChanged, and the handlers from
    // LinkCardGrids would call the selected callback.
    QSignalBlocker blockHidden(hidden);
    QSignalBlocker blockShown(visible);
    hidden->setCurrentCell((n - 1) / columns, (n - 1) % columns);
    visible->setCurrentCell((n - 1) / columns, (n - 1) % columns);
    // The viewport is repainted explicitly so that the gold ring moves even while the grid's
    // signals are blocked.
    visible->viewport()->update();
}

void LinkCardGrids(QTableWidget *visible, QTableWidget *hidden, const std::function<void(int column, int row)> &selected)
{
    // When the user moves in the visible grid, the hidden grid follows. That change fires the
    // second handler, which is the single place where selected is called. Negative indices mean no
    // current cell and are ignored.
    QObject::connect(visible, &QTableWidget::currentCellChanged, hidden, [hidden](int row, int column) {
        if (row >= 0 && column >= 0 && (hidden->currentRow() != row || hidden->currentColumn() != column))
            hidden->setCurrentCell(row, column);
    });
    QObject::connect(hidden, &QTableWidget::currentCellChanged, visible, [visible, selected](int row, int column) {
        if (row < 0 || column < 0)
            return;
        if (visible->currentRow() != row || visible->currentColumn() != column) {
            // Blocking the visible grid stops this call from re-entering the first handler.
            QSignalBlocker block(visible);
            visible->setCurrentCell(row, column);
        }
        selected(column, row);
    });
}

void WriteCurrentCell(QTableWidget *visible, QTableWidget *hidden, const QString &text)
{
    // Works on the hidden grid's current cell. With no current cell, item() returns null and only
    // the repaint happens.
    const int row = hidden->currentRow(), column = hidden->currentColumn();
    if (QTableWidgetItem *item = hidden->item(row, column))
        item->setText(text);
    if (QTableWidgetItem *shown = visible->item(row, column))
        shown->setData(Qt::AccessibleTextRole, CardCellSpoken(shown->text().toInt(), text));
    visible->viewport()->update();
}

int PreviewedKey(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return 0;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Key presses aimed at any other widget, in this window or another, return 0.
    if (!widget || widget->window() != window || (widget != window && widget != QApplication::focusWidget()))
        return 0;
    auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl and Alt combinations are left to the controls; Shift is still passed on.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    return key->key();
}

QColor CardColour(const QString &cellText)
{
    // Right is checked before wrong, so a text that holds both markers is coloured green.
    if (CardIsRight(cellText))
        return QColor::fromRgb(kCardRight);
    if (CardIsWrong(cellText))
        return QColor::fromRgb(kCardWrong);
    return QColor::fromRgb(kCardUnanswered);
}

QFont CardNumberFont(const QFont &base, const QString &number, int width)
{
    QFont font = base;
    int pixels = QFontInfo(font).pixelSize();
    // Shrinks the font one pixel at a time until the number fits or the size reaches 6 pixels. At
    // 6 pixels it stops even if the text is still wider.
    while (pixels > 6 && QFontMetrics(font).horizontalAdvance(number) > width) {
        --pixels;
        font.setPixelSize(pixels);
    }
    return font;
}

CardDelegate::CardDelegate(QTableWidget *hidden, QObject *parent) : QStyledItemDelegate(parent), m_hidden(hidden)
{
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The number comes from the visible grid's display text. A cell past the last question has no
    // number, gets only the fill, and its empty hidden text gives the unanswered colour.
    const QString number = index.data().toString();
    const QRect r = option.rect;
    // save and restore keep this cell's pen and font from leaking into the painting of the next
    // cell.
    painter->save();
    painter->fillRect(r, CardColour(CardCellText(m_hidden, index.column(), index.row())));
    if (!number.isEmpty()) {
        // The current question keeps its gold ring when it is answered; the
        // state colour stays visible around it.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(QColor::fromRgb(kCardCurrent), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            // The ring is inset 4 pixels, so the state colour shows around it; the focus edge
            // below is inset only 1 pixel.
            painter->drawRect(QRectF(r).adjusted(4, 4, -4, -4));
        }
        // Keyboard focus on the card: a dotted white edge.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter->drawRect(r.adjusted(1, 1, -2, -2));
        }
        painter->setPen(Qt::white);
        painter->setFont(CardNumberFont(option.font, number, r.width() - 2));
        painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, number);
    }
    painter->restore();
}
