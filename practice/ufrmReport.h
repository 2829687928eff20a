#pragma once
#include <QDialog>

class QLabel;
class QTableWidget;
class ScoreChart;
struct AreaStat;

// 学习报告: the logged-in examinee's readiness in one vehicle group: done
// share and accuracy per chapter, the ten weakest topics with a button each
// that practises the topic, the exam scores over time, and the chance to
// pass the simulated exam now with how it is estimated.
class TfrmReport : public QDialog
{
    Q_OBJECT
public:
    // The report of the group selected now.
    explicit TfrmReport(QWidget *parent = nullptr);
    // Reads the record again; errors are shown in the error box.
    void Refresh();
    int car() const { return m_car; }
    // Shows another group's report from now on (refresh to read it).
    void setCar(int car);
    // Runs the topic's questions of the report's group in the main window,
    // in order, as the special-topic dialog does, and closes the report.
    void PractiseTopic(const QString &letter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillWeakest(const QVector<AreaStat> &weakest);

    QLabel *lblPass, *lblExplain;
    QTableWidget *tblChapters, *tblWeak;
    ScoreChart *chtScores;
    QWidget *btnClose;
    int m_car;
};

// Opens the report of a group over the main window, once: an open report
// turns to that group and reads the record again.
void ShowReportWindow(int car);
