#include "users/ufrmScoreManage.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "users/CheckHeader.h"
#include "users/ScoreExport.h"
#include "users/ScoreStore.h"
#include "users/UserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { ColTick, ColId, ColName, ColTitle, ColScore, ColRight, ColWrong, ColPercent, ColTime, ColumnCount };
const QString kAllExaminees = QStringLiteral("全部考生");
const QString kAllSubjects = QStringLiteral("全部科目");

Qt::Alignment alignmentOf(int column)
{
    switch (column) {
    case ColTitle:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ColScore:
    case ColRight:
    case ColWrong:
    case ColPercent:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

}  // namespace

TfrmScoreManage::TfrmScoreManage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScoreManage"));
    setWindowTitle(QStringLiteral("全真模拟成绩"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1000, 560);

    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto *layout = new QVBoxLayout(this);

    // Summary.
    auto *summary = new QHBoxLayout;
    lblTotalCaption = label(QStringLiteral("lblTotalCaption"), QStringLiteral("考试次数："));
    lblTotal = label(QStringLiteral("lblTotal"), QStringLiteral("0"));
    lbl4 = label(QStringLiteral("lbl4"), QStringLiteral("合 格 次 数："));
    lblPass = label(QStringLiteral("lblPass"), QStringLiteral("0"));
    lbl6 = label(QStringLiteral("lbl6"), QStringLiteral("不合格次数："));
    lblFail = label(QStringLiteral("lblFail"), QStringLiteral("0"));
    lbl8 = label(QStringLiteral("lbl8"), QStringLiteral("合 格  率："));
    lblPassPercent = label(QStringLiteral("lblPassPercent"), QStringLiteral("0.00%"));
    const QList<QPair<QLabel *, QLabel *>> pairs = {
        {lblTotalCaption, lblTotal}, {lbl4, lblPass}, {lbl6, lblFail}, {lbl8, lblPassPercent}};
    for (const auto &pair : pairs) {
        pair.first->setBuddy(pair.second);
        QFont bold = pair.second->font();
        bold.setBold(true);
        pair.second->setFont(bold);
        pair.second->setAccessibleName(pair.first->text());
        summary->addWidget(pair.first);
        summary->addWidget(pair.second);
        summary->addSpacing(24);
    }
    summary->addStretch();
    lbl7 = label(QStringLiteral("lbl7"), QStringLiteral("温馨提示：【管理员】可以删除成绩记录！"));
    lbl7->setStyleSheet(QStringLiteral("color: #c00000;"));
    summary->addWidget(lbl7);
    layout->addLayout(summary);

    // Filters and exports.
    auto *filters = new QHBoxLayout;
    lbl2 = label(QStringLiteral("lbl2"), QStringLiteral("考试科目："));
    cbbKm = new QComboBox(this);
    cbbKm->setObjectName(QStringLiteral("cbbKm"));
    cbbKm->setMinimumWidth(240);
    lbl2->setBuddy(cbbKm);
    chkCreateTime = new QCheckBox(QStringLiteral("考试时间："), this);
    chkCreateTime->setObjectName(QStringLiteral("chkCreateTime"));
    edtBeginDate = new QDateEdit(this);
    edtBeginDate->setObjectName(QStringLiteral("edtBeginDate"));
    edtBeginDate->setAccessibleName(QStringLiteral("开始日期"));
    lbl5 = label(QStringLiteral("lbl5"), QStringLiteral("至"));
    edtEndDate = new QDateEdit(this);
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    edtEndDate->setAccessibleName(QStringLiteral("结束日期"));
    for (QDateEdit *e : {edtBeginDate, edtEndDate}) {
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e->setCalendarPopup(true);
        e->setDate(QDate::currentDate());
        e->setEnabled(false);
    }
    lbl1 = label(QStringLiteral("lbl1"), QStringLiteral("考生姓名："));
    cbbRealName = new QComboBox(this);
    cbbRealName->setObjectName(QStringLiteral("cbbRealName"));
    cbbRealName->setEditable(true);
    cbbRealName->setInsertPolicy(QComboBox::NoInsert);
    cbbRealName->setMinimumWidth(120);
    lbl1->setBuddy(cbbRealName);
    filters->addWidget(lbl2);
    filters->addWidget(cbbKm);
    filters->addSpacing(12);
    filters->addWidget(chkCreateTime);
    filters->addWidget(edtBeginDate);
    filters->addWidget(lbl5);
    filters->addWidget(edtEndDate);
    filters->addSpacing(12);
    filters->addWidget(lbl1);
    filters->addWidget(cbbRealName);
    filters->addStretch();
    btnExportHTML = new QPushButton(QStringLiteral("导出到 HTML"), this);
    btnExportHTML->setObjectName(QStringLiteral("btnExportHTML"));
    btnExportWORD = new QPushButton(QStringLiteral("导出到 WORD"), this);
    btnExportWORD->setObjectName(QStringLiteral("btnExportWORD"));
    btnExportCSV = new QPushButton(QStringLiteral("导出到 CSV"), this);
    btnExportCSV->setObjectName(QStringLiteral("btnExportCSV"));
    for (QPushButton *b : {btnExportHTML, btnExportWORD, btnExportCSV}) {
        b->setAutoDefault(false);
        filters->addWidget(b);
    }
    layout->addLayout(filters);

    sg1 = new QTableWidget(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setAccessibleName(QStringLiteral("成绩列表"));
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->verticalHeader()->setDefaultSectionSize(25);
    sg1->verticalHeader()->hide();
    FHeader = new CheckHeader(sg1);
    FHeader->setObjectName(QStringLiteral("sg1Header"));
    sg1->setHorizontalHeader(FHeader);
    layout->addWidget(sg1, 1);

    pmDelete = new QMenu(this);
    pmDelete->setObjectName(QStringLiteral("pmDelete"));
    mniSelectAll = pmDelete->addAction(QStringLiteral("全选"));
    mniSelectAll->setObjectName(QStringLiteral("mniSelectAll"));
    mniSelectInvert = pmDelete->addAction(QStringLiteral("反选"));
    mniSelectInvert->setObjectName(QStringLiteral("mniSelectInvert"));
    pmDelete->addSeparator();
    mniDelete = pmDelete->addAction(QStringLiteral("删除所选成绩"));
    mniDelete->setObjectName(QStringLiteral("mniDelete"));
    sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmDelete->popup(sg1->viewport()->mapToGlobal(pos)); });

    auto reload = [this] {
        if (!FFilling)
            RunAction([this] { LoadScores(); });
    };
    connect(cbbKm, &QComboBox::currentIndexChanged, this, reload);
    connect(cbbRealName, &QComboBox::currentTextChanged, this, reload);
    connect(edtBeginDate, &QDateEdit::dateChanged, this, reload);
    connect(edtEndDate, &QDateEdit::dateChanged, this, reload);
    connect(chkCreateTime, &QCheckBox::clicked, this, &TfrmScoreManage::chkCreateTimeClick);
    connect(FHeader, &CheckHeader::checkBoxClicked, this, &TfrmScoreManage::sg1CheckBoxChange);
    connect(mniSelectAll, &QAction::triggered, this, &TfrmScoreManage::mniSelectAllClick);
    connect(mniSelectInvert, &QAction::triggered, this, &TfrmScoreManage::mniSelectInvertClick);
    connect(mniDelete, &QAction::triggered, this, &TfrmScoreManage::mniDeleteClick);
    connect(btnExportHTML, &QPushButton::clicked, this, &TfrmScoreManage::btnExportHTMLClick);
    connect(btnExportWORD, &QPushButton::clicked, this, &TfrmScoreManage::btnExportWORDClick);
    connect(btnExportCSV, &QPushButton::clicked, this, &TfrmScoreManage::btnExportCSVClick);

    SetGridHeader();
    RunAction([this] { LoadSubjects(); });
}

void TfrmScoreManage::SetGridHeader()
{
    sg1->setColumnCount(ColumnCount);
    sg1->setHorizontalHeaderLabels({QString(), QStringLiteral("ID"), QStringLiteral("考生姓名"), QStringLiteral("考试科目"),
                                    QStringLiteral("考试分数"), QStringLiteral("回答正确数"), QStringLiteral("回答错误数"),
                                    QStringLiteral("正确率"), QStringLiteral("考试时间")});
    sg1->horizontalHeaderItem(ColTick)->setData(Qt::AccessibleTextRole, QStringLiteral("全选"));
    const int widths[ColumnCount] = {40, 60, 80, 300, 85, 85, 85, 85, 140};
    for (int c = 0; c < ColumnCount; ++c)
        sg1->setColumnWidth(c, widths[c]);
    sg1->setColumnHidden(ColId, true);
}

void TfrmScoreManage::LoadSubjects()
{
    const QStringList titles = SubjectTitles();
    FFilling = true;
    cbbKm->clear();
    cbbKm->addItem(kAllSubjects);
    cbbKm->addItems(titles);
    cbbKm->setCurrentIndex(0);
    FFilling = false;
}

void TfrmScoreManage::LoadExaminees()
{
    const QStringList names = RecentNames(true);
    FFilling = true;
    cbbRealName->clear();
    cbbRealName->addItem(kAllExaminees);
    cbbRealName->addItems(names);
    cbbRealName->setCurrentIndex(0);
    FFilling = false;
}

void TfrmScoreManage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    RunAction([this] { FormShow(); });
}

void TfrmScoreManage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmScoreManage::FormShow()
{
    if (IsAdministrator()) {
        cbbRealName->setEnabled(true);
        LoadExaminees();
    } else {
        FFilling = true;
        cbbRealName->setEnabled(false);
        cbbRealName->clear();
        cbbRealName->setEditText(CurrentRealName);
        FFilling = false;
    }
    LoadScores();
}

void TfrmScoreManage::chkCreateTimeClick()
{
    edtBeginDate->setEnabled(chkCreateTime->isChecked());
    edtEndDate->setEnabled(chkCreateTime->isChecked());
    RunAction([this] { LoadScores(); });
}

void TfrmScoreManage::LoadScores()
{
    ScoreFilter filter;
    filter.byDate = chkCreateTime->isChecked();
    filter.begin = edtBeginDate->date();
    filter.end = edtEndDate->date();
    if (cbbKm->currentIndex() > 0)
        filter.title = cbbKm->currentText();
    // Rights are read now: an ordinary examinee sees only the own exams,
    // whatever the name box holds.
    if (IsAdministrator()) {
        filter.byName = cbbRealName->currentText() != kAllExaminees;
        filter.realName = cbbRealName->currentText();
    } else {
        filter.userId = CurrentUserID.isEmpty() ? QStringLiteral("-1") : CurrentUserID;
    }
    const ScoreList list = LoadScoreList(filter);

    sg1->clearContents();
    sg1->setRowCount(int(list.rows.size()));
    FHeader->setChecked(false);
    lblTotal->setText(QString::number(list.rows.size()));
    lblPass->setText(QString::number(list.passes));
    lblFail->setText(QString::number(list.fails));
    lblPassPercent->setText(list.passPercent);
    for (int r = 0; r < list.rows.size(); ++r) {
        const ScoreRow &s = list.rows[r];
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        tick->setData(Qt::AccessibleTextRole, QStringLiteral("选择"));
        sg1->setItem(r, ColTick, tick);
        const QString cells[] = {s.id, s.realName, s.title, s.score, s.rightCount, s.wrongCount, s.rightPercent, s.createTime};
        for (int c = ColId; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c - ColId]);
            item->setTextAlignment(alignmentOf(c));
            sg1->setItem(r, c, item);
        }
    }
}

bool TfrmScoreManage::isRowTicked(int row) const
{
    const QTableWidgetItem *item = sg1->item(row, ColTick);
    return item && item->checkState() == Qt::Checked;
}

void TfrmScoreManage::setRowTicked(int row, bool ticked)
{
    if (QTableWidgetItem *item = sg1->item(row, ColTick))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmScoreManage::sg1CheckBoxChange(bool checked)
{
    for (int r = 0; r < sg1->rowCount(); ++r)
        setRowTicked(r, checked);
}

void TfrmScoreManage::mniSelectAllClick()
{
    FHeader->setChecked(true);
    sg1CheckBoxChange(true);
}

void TfrmScoreManage::mniSelectInvertClick()
{
    bool noneTicked = true;
    for (int r = 0; r < sg1->rowCount(); ++r) {
        noneTicked = noneTicked && !isRowTicked(r);
        setRowTicked(r, !isRowTicked(r));
    }
    FHeader->setChecked(sg1->rowCount() > 0 && noneTicked);
}

void TfrmScoreManage::mniDeleteClick()
{
    // Rights are those of the examinee who is current now.
    if (!IsAdministrator()) {
        ShowInfo(QStringLiteral("只有【管理员】才能删除成绩！"));
        return;
    }
    if (!ShowConfirm(QStringLiteral("删除后无法恢复，是否继续删除？")))
        return;
    QStringList ids;
    for (int r = 0; r < sg1->rowCount(); ++r)
        if (isRowTicked(r) && sg1->item(r, ColId))
            ids << sg1->item(r, ColId)->text();
    RunAction([&] {
        // A failed deletion has shown its error; the other rows still go.
        for (const QString &id : ids)
            DeleteScore(id);
        LoadScores();
    });
}

ScoreSheet TfrmScoreManage::ListedSheet() const
{
    ScoreSheet sheet;
    sheet.title = windowTitle();
    QVector<int> columns;
    for (int c = 0; c < ColumnCount; ++c)
        if (c != ColTick && !sg1->isColumnHidden(c))
            columns << c;
    for (int c : columns)
        sheet.headers << sg1->horizontalHeaderItem(c)->text();
    for (int r = 0; r < sg1->rowCount(); ++r) {
        QStringList row;
        for (int c : columns)
            row << (sg1->item(r, c) ? sg1->item(r, c)->text() : QString());
        sheet.rows << row;
    }
    return sheet;
}

void TfrmScoreManage::exportTo(const QString &caption, const QString &filter, const QString &suffix,
                               void (*writer)(const QString &, const ScoreSheet &))
{
    QString path = CurrentDialogs().SaveFile(caption, filter, windowTitle() + QLatin1Char('.') + suffix);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    if (RunAction([&] { writer(path, ListedSheet()); }))
        ShowInfo(QStringLiteral("成绩已导出到：\r\r") + path);
}

void TfrmScoreManage::btnExportHTMLClick()
{
    exportTo(QStringLiteral("导出到 HTML"), QStringLiteral("HTML 文件 (*.html *.htm)"), QStringLiteral("html"),
             &ExportScoresHtml);
}

void TfrmScoreManage::btnExportWORDClick()
{
    exportTo(QStringLiteral("导出到 WORD"), QStringLiteral("Word 文档 (*.docx)"), QStringLiteral("docx"), &ExportScoresDocx);
}

void TfrmScoreManage::btnExportCSVClick()
{
    exportTo(QStringLiteral("导出到 CSV"), QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"), &ExportScoresCsv);
}
