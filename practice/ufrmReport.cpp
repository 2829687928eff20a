/*
 * Builds the study report dialog and fills it from a readiness report read from the learner
 * record. Refresh clears every part first, then checks the login and reads. Only a successful read
 * fills the pass estimate, chapter table, weakest topics with their practise buttons, and the
 * score chart. ShowReportWindow keeps a single dialog through a guarded pointer. PractiseTopic
 * hands a topic run to the main window and closes the report.
 */
#include "practice/ufrmReport.h"
#include "practice/PracticeDialog.h"
#include "practice/PracticeQueries.h"
#include "practice/Readiness.h"
#include "practice/ScoreChart.h"
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/ufrmMain.h"
#include "bank/WindowFit.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The button column, fourth of the weak-topic table's four headers.
constexpr int kPractiseColumn = 3;

QString percent(double share)
{
    // Worked: a share of 0.734 becomes 73%; lround takes 0.125 to 13%, rounding halves away from
    // zero.
    return QString::number(std::lround(share * 100)) + QLatin1Char('%');
}

QTableWidget *newTable(const QString &name, const QString &spoken, const QStringList &headers, QWidget *parent)
{
    // The table starts with no rows and one column per header.
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(spoken);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab goes on to the next control; the arrows move within the table.
    t->setTabKeyNavigation(false);
    // The first column takes the spare width, and the others size to their contents.
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < headers.size(); ++c)
        t->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    return t;
}

void fill(QTableWidget *table, const QVector<QStringList> &rows)
{
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            // Columns after the first hold numbers and are centred.
            if (c > 0)
                item->setTextAlignment(Qt::AlignCenter);
            table->setItem(r, c, item);
        }
}

// A group's few chapters all in view, the chart taking what is left.
void showAllRows(QTableWidget *table)
{
    // Header height, frame on top and bottom, then every row: the table's minimum height fits all
    // rows without scrolling.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    table->setMinimumHeight(height);
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TfrmReport::TfrmReport(QWidget *parent) : QDialog(parent), m_car(CurrentCar)
{
    setObjectName(QStringLiteral("frmReport"));
    // setCar also sets the window title from the group's entry.
    setCar(m_car);
    resize(960, 700);
    // On a screen too small for it the report scrolls; 关闭 stays in view.
    auto *layout = new QVBoxLayout(ScrollingContent(this));
    lblPass = new QLabel(this);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    QFont big = lblPass->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblPass->setFont(big);
    layout->addWidget(lblPass);
    lblExplain = new QLabel(this);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    layout->addWidget(lblExplain);

    // Chapters above the scores on the left, the weakest topics on the right.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    tblChapters = newTable(QStringLiteral("tblChapters"), QStringLiteral("各章节完成情况"),
                           {QStringLiteral("章节"), QStringLiteral("已做比例"), QStringLiteral("正确率")}, this);
    left->addWidget(caption(QStringLiteral("各章节完成情况："), tblChapters, this));
    left->addWidget(tblChapters, 2);
    chtScores = new ScoreChart(this);
    left->addWidget(caption(QStringLiteral("模拟考试成绩："), chtScores, this));
    left->addWidget(chtScores, 3);
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    tblWeak = newTable(QStringLiteral("tblWeak"), QStringLiteral("最薄弱的专项"),
                       {QStringLiteral("专项"), QStringLiteral("掌握程度"), QStringLiteral("正确率"), QStringLiteral("练习")}, this);
    right->addWidget(caption(QStringLiteral("最薄弱的专项（掌握程度由低到高）："), tblWeak, this));
    right->addWidget(tblWeak, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    btnClose = close;
    AddBelowContent(this, close, /*alignRight=*/true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmReport::setCar(int car)
{
    m_car = car;
    const CarEntry *entry = FindCar(car);
    setWindowTitle(entry ? QStringLiteral("学习报告 - ") + entry->title : QStringLiteral("学习报告"));
}

void TfrmReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToScreen(this);
    Refresh();
}

void TfrmReport::Refresh()
{
    // Clearing first means a failed read or missing login leaves nothing from an earlier examinee
    // or group on screen.
    fill(tblChapters, {});
    fillWeakest({});
    chtScores->setScores({});
    lblExplain->clear();
    bool ok = false;
    const qint64 examinee = CurrentUserID.toLongLong(&ok);
    // An unparsable or non-positive id means nobody is logged in.
    if (!ok || examinee <= 0) {
        lblPass->setText(QStringLiteral("请先登录，学习报告按考生分别记录。"));
        return;
    }
    RunAction([&] {
        ReadinessReport r;
        if (!ReadRecordQuietly([&] { r = BuildReadiness(Records(), GetAppFile(kDataFile), examinee, m_car, QDateTime::currentDateTime()); })) {
            lblPass->setText(QStringLiteral("无法连接学校服务器：学习报告要用服务器上的答题记录，请在连接恢复后再试。"));
            return;
        }
        lblPass->setText(QStringLiteral("现在参加模拟考试的通过可能：%1（预计得分 %2 分）")
                             .arg(percent(r.pass.passProbability))
                             .arg(std::lround(r.pass.expectedScore)));
        lblExplain->setText(r.pass.explanation);
        QVector<QStringList> rows;
        for (const AreaStat &a : r.chapters)
            rows.push_back({a.title, QStringLiteral("%1（%2/%3）").arg(percent(a.doneShare())).arg(a.done).arg(a.total),
                            a.answers ? percent(a.accuracy()) : QStringLiteral("—")});
        fill(tblChapters, rows);
        // Called after filling so the minimum height counts the new rows.
        showAllRows(tblChapters);
        fillWeakest(r.weakest);
        chtScores->setScores(r.scores);
    });
}

void TfrmReport::fillWeakest(const QVector<AreaStat> &weakest)
{
    QVector<QStringList> rows;
    for (const AreaStat &a : weakest)
        rows.push_back({a.title, percent(a.mastery), a.answers ? percent(a.accuracy()) : QStringLiteral("—")});
    fill(tblWeak, rows);
    // Each topic's button, in the Tab order after the table and before 关闭.
    QWidget *previous = tblWeak;
    for (int r = 0; r < weakest.size(); ++r) {
        // Each button sits in the row's practise column as a cell widget, with the table as its
        // parent.
        auto *button = new QPushButton(QStringLiteral("练习"), tblWeak);
        button->setObjectName(QStringLiteral("btnPractise") + weakest[r].key);
        button->setAccessibleName(QStringLiteral("练习：") + weakest[r].title);
        button->setToolTip(QStringLiteral("按顺序练习本组全部%1").arg(weakest[r].title));
        // The key is copied into the lambda so each button keeps its own topic after the loop
        // ends.
        const QString letter = weakest[r].key;
        connect(button, &QPushButton::clicked, this, [this, letter] { RunAction([&] { PractiseTopic(letter); }); });
        tblWeak->setCellWidget(r, kPractiseColumn, button);
        // This chains the Tab order through the buttons in row order.
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // 关闭 follows the last button, or the table itself when there are no topics.
    QWidget::setTabOrder(previous, btnClose);
}

void TfrmReport::PractiseTopic(const QString &letter)
{
    if (!frmMain)
        return;
    // The run uses the report's group, which may differ from the one selected before.
    SelectCar(m_car);
    // The bar shows the group whose questions the card is about to hold.
    if (frmMain->navBar()->openTag() != m_car)
        frmMain->navBar()->openItem(m_car);
    // A topic run is not sequential practice, so this flag is cleared.
    IsOrderPractice = false;
    StartRun(SpecialRun(MainView, {letter}, true));
    close();
    // The keys answer the run at once.
    frmMain->activateWindow();
}

void ShowReportWindow(int car)
{
    // The dialog deletes itself on close and the guarded pointer then reads null, so the next call
    // builds a fresh one.
    static QPointer<TfrmReport> window;
    if (!window) {
        window = new TfrmReport(frmMain);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->setCar(car);
    // A visible dialog gets no new show event, so it is refreshed here; a hidden one refreshes
    // from showEvent.
    if (window->isVisible())
        window->Refresh();
    window->show();
    window->raise();
    window->activateWindow();
}
