#pragma once
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>

class QTableWidget;

// Shared by the practice and exam answer cards: a visible grid of numbers
// and its hidden twin holding one cell text per question.
void SetupCardGrids(QTableWidget *visible, QTableWidget *hidden, int columns);
// Empties every cell of both grids and gives them rows for count questions
// (at least one row).
void ResetCardGrids(QTableWidget *visible, QTableWidget *hidden, int count);
void SetCardCell(QTableWidget *visible, QTableWidget *hidden, int number, const QString &cellText);
QString CardCellText(QTableWidget *hidden, int column, int row);
class ResultTable;
// Empties the grids and writes one cell per row of a card query (columns id
// and TableName), numbered from 1, letting pending events run every `batch`
// cells. Returns the number of cells written. A result without those
// columns writes none and describes the problem in *error.
int FillCardGrids(QTableWidget *visible, QTableWidget *hidden, ResultTable &rows, int batch, QString *error);
// Selects question n in both grids without raising their selection events
// (the caller parses and shows the cell itself).
void SelectCardCell(QTableWidget *visible, QTableWidget *hidden, int number);
// Keeps the two grids' selections together; a cell the user selects calls
// selected(column, row) once.
void LinkCardGrids(QTableWidget *visible, QTableWidget *hidden, const std::function<void(int column, int row)> &selected);
// Replaces the text of the hidden grid's current cell and repaints the card.
void WriteCurrentCell(QTableWidget *visible, QTableWidget *hidden, const QString &text);

class QEvent;
class QObject;
class QWidget;
// The key code of a key press that the window should see before its
// controls (sent to the window itself or to its focus widget, without Ctrl
// or Alt), or 0. Each key press is seen once.
int PreviewedKey(QWidget *window, QObject *watched, QEvent *event);

// The card's colours, the same in every skin: teal for a question not
// answered yet, green for a right answer, red for a wrong one; numbers are
// white. The current question is ringed in gold whatever its state.
QColor CardColour(const QString &cellText);
inline constexpr QRgb kCardUnanswered = 0xff008080;
inline constexpr QRgb kCardRight = 0xff008000;
inline constexpr QRgb kCardWrong = 0xffff0000;
inline constexpr QRgb kCardCurrent = 0xffffd700;
// The font in which a cell number fits the width (never elided).
QFont CardNumberFont(const QFont &base, const QString &number, int width);

// Paints a visible cell in its state's colour, reading the hidden twin's
// cell text.
class CardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CardDelegate(QTableWidget *hidden, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTableWidget *m_hidden;
};
