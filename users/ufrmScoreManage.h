#pragma once
#include <QDialog>
#include <QHash>

class CheckHeader;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class ScoreTableModel;
struct ScoreSheet;

// The score statistics: stored exams filtered by date, subject and
// examinee, with pass and fail counts, deletion by the administrator and
// export to HTML, Word and CSV.
class TfrmScoreManage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmScoreManage(QWidget *parent = nullptr);

    // Refreshes the examinee filter for the current examinee's rights and the list.
    void FormShow();
    void LoadScores();
    void chkCreateTimeClick();
    void sg1CheckBoxChange(bool checked);
    void mniSelectAllClick();
    void mniSelectInvertClick();
    void mniDeleteClick();
    void btnExportHTMLClick();
    void btnExportWORDClick();
    void btnExportCSVClick();

    QTableView *grid() const { return sg1; }
    ScoreTableModel *model() const { return FModel; }
    CheckHeader *header() const { return FHeader; }
    int listedCount() const;
    bool isRowTicked(int row) const;
    void setRowTicked(int row, bool ticked);
    // The listed rows with the visible columns, as the exports write them.
    ScoreSheet ListedSheet() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetGridHeader();
    void LoadSubjects();
    void LoadExaminees();
    void ShowCounts();
    void exportTo(const QString &caption, const QString &filter, const QString &suffix,
                  void (*writer)(const QString &, const ScoreSheet &));

    QLabel *lblTotalCaption, *lblTotal, *lbl4, *lblPass, *lbl6, *lblFail, *lbl8, *lblPassPercent, *lbl7;
    QLabel *lbl2, *lbl5, *lbl1;
    QComboBox *cbbKm, *cbbRealName;
    QCheckBox *chkCreateTime;
    QDateEdit *edtBeginDate, *edtEndDate;
    QPushButton *btnExportHTML, *btnExportWORD, *btnExportCSV;
    QTableView *sg1;
    ScoreTableModel *FModel;
    CheckHeader *FHeader;
    QMenu *pmDelete;
    QAction *mniSelectAll, *mniSelectInvert, *mniDelete;
    QHash<int, QString> FTitles;  // subject title of each vehicle group
    bool FFilling = false;  // filters being filled: no reload per change
};
