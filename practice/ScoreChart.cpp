/*
 * Builds the widget that charts exam scores. It holds a chart view and a fallback label in one
 * layout, and only one of them is visible at a time. Each setScores call tears down the old series
 * and axes and rebuilds everything. It then plots score against exam number beside a dashed pass
 * line on shared axes. Finally it sets the view's accessible name and description to the scores in
 * words.
 */
#include "practice/ScoreChart.h"
#include "exam/ExamScoring.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Beyond this many points their value labels would run into each other.
constexpr int kMostLabelledPoints = 15;
// The x axis shows at most this many tick labels; the tick interval grows to keep within it.
constexpr int kMostXTicks = 10;

QValueAxis *newAxis(const QString &title, double from, double to)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(from, to);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

// The whole series in one sentence, with the count and pass score, used as the view's accessible
// name.
QString spokenScores(const QVector<ScorePoint> &scores)
{
    QStringList each;
    for (const ScorePoint &p : scores)
        each << QString::number(p.score);
    return QStringLiteral("模拟考试成绩：共%1次，依次为 %2 分；及格线 %3 分")
        .arg(scores.size())
        .arg(each.join(QStringLiteral("、")))
        .arg(kPassScore);
}

// Numbers each score from 1 with its date and time, used as the accessible description.
QString datedScores(const QVector<ScorePoint> &scores)
{
    QStringList each;
    for (int i = 0; i < scores.size(); ++i)
        each << QStringLiteral("第%1次 %2 %3分")
                    .arg(i + 1)
                    .arg(scores[i].createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                    .arg(scores[i].score);
    return each.join(QStringLiteral("；"));
}

}  // namespace

ScoreChart::ScoreChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtScores"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("cvScores"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setMinimumHeight(180);
    QChart *chart = m_view->chart();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    layout->addWidget(m_view);
    m_none = new QLabel(QStringLiteral("还没有模拟考试成绩，参加一次全真模拟后这里会画出成绩。"), this);
    m_none->setObjectName(QStringLiteral("lblNoScores"));
    m_none->setWordWrap(true);
    m_none->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_none);
    // Starting from an empty list shows the label until the first scores arrive.
    setScores({});
}

void ScoreChart::setScores(const QVector<ScorePoint> &scores)
{
    QChart *chart = m_view->chart();
    chart->removeAllSeries();
    // Removing an axis takes it off the chart without deleting it, so each is deleted here;
    // otherwise every call would leave the old axes behind.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    m_view->setVisible(!scores.isEmpty());
    m_none->setVisible(scores.isEmpty());
    // The line of text takes no more room than it needs.
    setSizePolicy(QSizePolicy::Preferred, scores.isEmpty() ? QSizePolicy::Maximum : QSizePolicy::Expanding);
    if (scores.isEmpty()) {
        m_view->setAccessibleName(QString());
        m_view->setAccessibleDescription(QString());
        return;
    }

    const int n = int(scores.size());
    auto *points = new QLineSeries;
    points->setName(QStringLiteral("成绩"));
    // Exams are numbered from 1, so the first score sits at x = 1.
    for (int i = 0; i < n; ++i)
        points->append(i + 1, scores[i].score);
    points->setPointsVisible(true);
    points->setPointLabelsVisible(n <= kMostLabelledPoints);
    points->setPointLabelsFormat(QStringLiteral("@yPoint"));
    points->setPointLabelsClipping(false);
    auto *pass = new QLineSeries;
    pass->setName(QStringLiteral("及格线 %1").arg(kPassScore));
    // The pass line runs from 0.5 to n + 0.5, matching the x range, so it spans the full width.
    pass->append(0.5, kPassScore);
    pass->append(n + 0.5, kPassScore);
    QPen dashed(QColor(0xc6, 0x28, 0x28));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(2);
    pass->setPen(dashed);
    chart->addSeries(pass);
    chart->addSeries(points);

    // Half a unit of padding on each side keeps the first and last points off the chart edges.
    QValueAxis *x = newAxis(QStringLiteral("第几次考试"), 0.5, n + 0.5);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(1);
    // Ceiling division: with 25 scores (25+9)/10 = 3, giving ticks at 1, 4, 7 … 25. With 5 scores
    // it gives 1, a tick per exam.
    x->setTickInterval(std::max(1, (n + kMostXTicks - 1) / kMostXTicks));
    QValueAxis *y = newAxis(QStringLiteral("分数"), 0, 100);
    // Six ticks over 0 to 100 put a label every 20 points.
    y->setTickCount(6);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Both series attach to both axes so the pass line and the scores share one scale.
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    m_view->setAccessibleName(spokenScores(scores));
    m_view->setAccessibleDescription(datedScores(scores));
}
