#include "practice/ufrmReport.h"
#include "practice/Readiness.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString percent(double share)
{
    return QString::number(std::lround(share * 100)) + QLatin1Char('%');
}

QTableWidget *newTable(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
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
            if (c > 0)
                item->setTextAlignment(Qt::AlignCenter);
            table->setItem(r, c, item);
        }
}

}  // namespace

TfrmReport::TfrmReport(QWidget *parent) : QDialog(parent), m_car(CurrentCar)
{
    setObjectName(QStringLiteral("frmReport"));
    setCar(m_car);
    resize(640, 600);
    auto *layout = new QVBoxLayout(this);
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
    layout->addWidget(new QLabel(QStringLiteral("各章节完成情况："), this));
    tblChapters = newTable(QStringLiteral("tblChapters"), {QStringLiteral("章节"), QStringLiteral("已做比例"), QStringLiteral("正确率")}, this);
    layout->addWidget(tblChapters, 1);
    layout->addWidget(new QLabel(QStringLiteral("最薄弱的专项（掌握程度由低到高）："), this));
    tblWeak = newTable(QStringLiteral("tblWeak"), {QStringLiteral("专项"), QStringLiteral("掌握程度"), QStringLiteral("正确率")}, this);
    layout->addWidget(tblWeak, 1);
    auto *btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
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
    Refresh();
}

void TfrmReport::Refresh()
{
    fill(tblChapters, {});
    fill(tblWeak, {});
    lblExplain->clear();
    bool ok = false;
    const qint64 examinee = CurrentUserID.toLongLong(&ok);
    if (!ok || examinee <= 0) {
        lblPass->setText(QStringLiteral("请先登录，学习报告按考生分别记录。"));
        return;
    }
    RunAction([&] {
        const ReadinessReport r = BuildReadiness(Records(), GetAppFile(kDataFile), examinee, m_car, QDateTime::currentDateTime());
        lblPass->setText(QStringLiteral("现在参加模拟考试的通过可能：%1（预计得分 %2 分）")
                             .arg(percent(r.pass.passProbability))
                             .arg(std::lround(r.pass.expectedScore)));
        lblExplain->setText(r.pass.explanation);
        QVector<QStringList> rows;
        for (const AreaStat &a : r.chapters)
            rows.push_back({a.title, QStringLiteral("%1（%2/%3）").arg(percent(a.doneShare())).arg(a.done).arg(a.total),
                            a.answers ? percent(a.accuracy()) : QStringLiteral("—")});
        fill(tblChapters, rows);
        rows.clear();
        for (const AreaStat &a : r.weakest)
            rows.push_back({a.title, percent(a.mastery), a.answers ? percent(a.accuracy()) : QStringLiteral("—")});
        fill(tblWeak, rows);
    });
}

void ShowReportWindow(int car)
{
    static QPointer<TfrmReport> window;
    if (!window) {
        window = new TfrmReport(frmMain);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->setCar(car);
    if (window->isVisible())
        window->Refresh();
    window->show();
    window->raise();
    window->activateWindow();
}
