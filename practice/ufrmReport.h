#pragma once
#include <QDialog>

class QLabel;
class QTableWidget;

// 学习报告: the logged-in examinee's readiness in the current vehicle
// group: done share and accuracy per chapter, the ten weakest topics and
// the chance to pass the simulated exam now, with how it is estimated.
class TfrmReport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReport(QWidget *parent = nullptr);
    // Reads the record again; errors are shown in the error box.
    void Refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblPass, *lblExplain;
    QTableWidget *tblChapters, *tblWeak;
};

// Opens the report window over the main window, fresh each time.
void ShowReportWindow();
