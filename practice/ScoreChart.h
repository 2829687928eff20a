#pragma once
#include "users/LearnerRecord.h"

#include <QVector>
#include <QWidget>

class QChartView;
class QLabel;

// 模拟考试成绩 as a chart: one point per exam score in hand-in order and the
// pass line at 90. Without scores it shows a line of text instead of an
// empty chart. A screen reader hears the scores from the chart's name.
class ScoreChart : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreChart(QWidget *parent = nullptr);
    void setScores(const QVector<ScorePoint> &scores);
    QChartView *view() const { return m_view; }
    QLabel *noScores() const { return m_none; }

private:
    QChartView *m_view;
    QLabel *m_none;
};
