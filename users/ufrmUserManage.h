#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

// The examinee list: every examinee but the placeholder; a double-click
// opens one for editing, the menu deletes one with all of its scores.
class TfrmUserManage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUserManage(QWidget *parent = nullptr);
    void LoadUsers();
    void btnAddUserClick();
    void sg1DblClick();
    void mniDeleteClick();
    QTableWidget *grid() const { return sg1; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetGridHeader();

    QLabel *lbl1;
    QPushButton *btnAddUser;
    QTableWidget *sg1;
    QMenu *pm1;
    QAction *mniAddUser, *mniDelete;
    QString FUserID, FRealName, FIDNumber, FStatus, FPWD;
};
