#pragma once
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Keyword search over the questions of one vehicle group. Running a search
// makes the chosen group the application's current group.
class TfrmTestSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTestSearch(QWidget *parent = nullptr);

    void btnSearchClick();
    // Opens the selected hit in the viewer (nothing when no row is selected).
    void sgDblClick();
    QTableWidget *grid() const { return sg; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void srdgrpCarChanging() {}
    void sgHeaderClick(int column);

    QGroupBox *srdgrpCar;
    QButtonGroup *FCarItems;
    QLabel *lblCount;
    QCheckBox *chkQuestion, *chkOptionA, *chkOptionB, *chkOptionC, *chkOptionD;
    QLineEdit *edtKeyword;
    QPushButton *btnSearch;
    QTableWidget *sg;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};
