/*
 * Shows the full-mock exam scores in a filterable table with pass counts, lets the administrator
 * tick and delete score rows, and exports the listed rows to HTML, Word or CSV. The constructor
 * puts every widget inside a scrolling content area, fills the subject box and wires each filter
 * to LoadScores through one guarded reload. FormShow, run on each show made by the program and
 * callable from outside, refills the name box according to the current rights and then loads the
 * scores. FFilling is set while this code refills a combo box, so the change signals raised by
 * refilling start no query. ScoreTableModel holds the rows and their ticks; the header box and the
 * context menu act on it, and the counts are read back from it after every load or delete.
 */
#include "users/ufrmScoreManage.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "bank/WindowFit.h"
#include "users/CheckHeader.h"
#include "users/ScoreExport.h"
#include "users/EmbeddedExamineeStore.h"
#include "users/SchoolSession.h"
#include "users/ScoreStore.h"
#include "users/ScoreTableModel.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// First entry of the name box; while it is the box's text, LoadScores turns the name filter off.
const QString kAllExaminees = QStringLiteral("全部考生");
// First entry of the subject box, stored with data 0; LoadScores sets a subject only for an index
// above 0.
const QString kAllSubjects = QStringLiteral("全部科目");
// Starting size of the dialog, before FitToScreen runs on showing.
const QSize kDesignSize(1000, 560);

}  // namespace

TfrmScoreManage::TfrmScoreManage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScoreManage"));
    setWindowTitle(QStringLiteral("全真模拟成绩"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The grip and the maximise button let the table grow, since only the table takes a stretch
    // factor in the vertical layout.
    setSizeGripEnabled(true);
    resize(kDesignSize);

    QWidget *content = ScrollingContent(this);
    ContentScrollArea(this)->setFocusPolicy(Qt::NoFocus);
    // Creates a label with the given object name, parented to the scrolling content.
    auto label = [content](const QString &name, const QString &text) {
        auto *l = new QLabel(text, content);
        l->setObjectName(name);
        return l;
    };
    auto *layout = new QVBoxLayout(content);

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
    // Caption and value pairs: each caption is its value's buddy, each value is bold, and 16
    // pixels separate the pairs. ShowCounts builds the same list, so both must keep the same
    // pairs.
    const QList<QPair<QLabel *, QLabel *>> pairs = {
        {lblTotalCaption, lblTotal}, {lbl4, lblPass}, {lbl6, lblFail}, {lbl8, lblPassPercent}};
    for (const auto &pair : pairs) {
        pair.first->setBuddy(pair.second);
        QFont bold = pair.second->font();
        bold.setBold(true);
        pair.second->setFont(bold);
        summary->addWidget(pair.first);
        summary->addWidget(pair.second);
        summary->addSpacing(16);
    }
    summary->addStretch();
    layout->addLayout(summary);
    lbl7 = label(QStringLiteral("lbl7"), QStringLiteral("温馨提示：【管理员】可以删除成绩记录！"));
    lbl7->setStyleSheet(QStringLiteral("color: #c00000;"));
    lbl7->setWordWrap(true);
    layout->addWidget(lbl7);

    // Filters and exports, in rows that fit a narrow screen.
    lbl2 = label(QStringLiteral("lbl2"), QStringLiteral("考试科目："));
    cbbKm = new QComboBox(content);
    cbbKm->setObjectName(QStringLiteral("cbbKm"));
    // Sized for about 12 characters instead of its longest title, so long subject titles do not
    // widen the filter row.
    cbbKm->setMinimumContentsLength(12);
    cbbKm->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lbl2->setBuddy(cbbKm);
    chkCreateTime = new QCheckBox(QStringLiteral("考试时间："), content);
    chkCreateTime->setObjectName(QStringLiteral("chkCreateTime"));
    edtBeginDate = new QDateEdit(content);
    edtBeginDate->setObjectName(QStringLiteral("edtBeginDate"));
    edtBeginDate->setAccessibleName(QStringLiteral("开始日期"));
    lbl5 = label(QStringLiteral("lbl5"), QStringLiteral("至"));
    edtEndDate = new QDateEdit(content);
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    edtEndDate->setAccessibleName(QStringLiteral("结束日期"));
    // Both dates start at today and stay disabled until the date check box is ticked;
    // chkCreateTimeClick enables them together.
    for (QDateEdit *e : {edtBeginDate, edtEndDate}) {
        e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e->setCalendarPopup(true);
        e->setDate(QDate::currentDate());
        e->setEnabled(false);
    }
    lbl1 = label(QStringLiteral("lbl1"), QStringLiteral("考生姓名："));
    cbbRealName = new QComboBox(content);
    cbbRealName->setObjectName(QStringLiteral("cbbRealName"));
    // Editable with NoInsert: a typed name is never added as an item, but each keystroke raises
    // currentTextChanged and so reloads the scores with the typed text.
    cbbRealName->setEditable(true);
    cbbRealName->setInsertPolicy(QComboBox::NoInsert);
    cbbRealName->setMinimumWidth(120);
    lbl1->setBuddy(cbbRealName);
    auto *filters = new QGridLayout;
    filters->addWidget(lbl2, 0, 0);
    filters->addWidget(cbbKm, 0, 1);
    filters->addWidget(lbl1, 0, 2);
    filters->addWidget(cbbRealName, 0, 3);
    filters->addWidget(chkCreateTime, 1, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(edtBeginDate);
    dates->addWidget(lbl5);
    dates->addWidget(edtEndDate);
    dates->addStretch();
    filters->addLayout(dates, 1, 1, 1, 3);
    // Column 1 (subject box and dates) takes twice the spare width that column 3 (the name box)
    // takes.
    filters->setColumnStretch(1, 2);
    filters->setColumnStretch(3, 1);
    layout->addLayout(filters);

    auto *exports = new QHBoxLayout;
    btnExportHTML = new QPushButton(QStringLiteral("导出到 HTML"), content);
    btnExportHTML->setObjectName(QStringLiteral("btnExportHTML"));
    btnExportWORD = new QPushButton(QStringLiteral("导出到 WORD"), content);
    btnExportWORD->setObjectName(QStringLiteral("btnExportWORD"));
    btnExportCSV = new QPushButton(QStringLiteral("导出到 CSV"), content);
    btnExportCSV->setObjectName(QStringLiteral("btnExportCSV"));
    // With autoDefault off, a focused export button does not become the default button that Enter
    // presses.
    for (QPushButton *b : {btnExportHTML, btnExportWORD, btnExportCSV}) {
        b->setAutoDefault(false);
        exports->addWidget(b);
    }
    exports->addStretch();
    layout->addLayout(exports);

    FModel = new ScoreTableModel(this);
    sg1 = new QTableView(content);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setAccessibleName(QStringLiteral("成绩列表"));
    // The header's check box ticks or unticks every listed row through sg1CheckBoxChange.
    FHeader = new CheckHeader(sg1);
    FHeader->setObjectName(QStringLiteral("sg1Header"));
    sg1->setHorizontalHeader(FHeader);
    sg1->setModel(FModel);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; the arrows move within the list.
    sg1->setTabKeyNavigation(false);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row the same height: a long list costs no per-row measuring.
    sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg1->verticalHeader()->setDefaultSectionSize(25);
    sg1->verticalHeader()->hide();
    sg1->setMinimumHeight(120);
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
    // The context menu opens where the table was clicked, the viewport point mapped to screen
    // coordinates.
    sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmDelete->popup(sg1->viewport()->mapToGlobal(pos)); });

    // Shared by every filter signal: skipped while FFilling marks a refill by this code, otherwise
    // one reload under RunAction.
    auto reload = [this] {
        if (!FFilling)
            RunAction([this] { LoadScores(); });
    };
    connect(cbbKm, &QComboBox::currentIndexChanged, this, reload);
    connect(cbbRealName, &QComboBox::currentTextChanged, this, reload);
    connect(edtBeginDate, &QDateEdit::dateChanged, this, reload);
    connect(edtEndDate, &QDateEdit::dateChanged, this, reload);
    // clicked fires only on a user's action, not on setChecked, so only a click enables the dates
    // and reloads.
    connect(chkCreateTime, &QCheckBox::clicked, this, &TfrmScoreManage::chkCreateTimeClick);
    connect(FHeader, &CheckHeader::checkBoxClicked, this, &TfrmScoreManage::sg1CheckBoxChange);
    // The header's box shows whether every listed row is ticked.
    connect(FModel, &ScoreTableModel::ticksChanged, this, [this] { FHeader->setChecked(FModel->allTicked()); });
    connect(mniSelectAll, &QAction::triggered, this, &TfrmScoreManage::mniSelectAllClick);
    connect(mniSelectInvert, &QAction::triggered, this, &TfrmScoreManage::mniSelectInvertClick);
    connect(mniDelete, &QAction::triggered, this, &TfrmScoreManage::mniDeleteClick);
    connect(btnExportHTML, &QPushButton::clicked, this, &TfrmScoreManage::btnExportHTMLClick);
    connect(btnExportWORD, &QPushButton::clicked, this, &TfrmScoreManage::btnExportWORDClick);
    connect(btnExportCSV, &QPushButton::clicked, this, &TfrmScoreManage::btnExportCSVClick);

    // The widths are set after the model is attached, when the header has a section for each
    // column.
    SetGridHeader();
    RunAction([this] { LoadSubjects(); });
}

void TfrmScoreManage::SetGridHeader()
{
    // One width per model column, in the model's column order; ColumnCount sizes the array.
    const int widths[ScoreTableModel::ColumnCount] = {40, 60, 80, 300, 85, 85, 85, 85, 140};
    for (int c = 0; c < ScoreTableModel::ColumnCount; ++c)
        sg1->setColumnWidth(c, widths[c]);
    sg1->setColumnHidden(ScoreTableModel::ColId, true);
}

void TfrmScoreManage::LoadSubjects()
{
    // Read before FFilling is set and the box is cleared, so a failing read leaves the box and
    // FTitles as they were.
    const QVector<QPair<int, QString>> groups = SubjectGroups();
    FFilling = true;
    FTitles.clear();
    cbbKm->clear();
    // Data 0 marks all subjects; each group's number becomes its item's data, and FTitles maps it
    // to the title ScoreListOf uses.
    cbbKm->addItem(kAllSubjects, 0);
    for (const auto &g : groups) {
        cbbKm->addItem(g.second, g.first);
        FTitles.insert(g.first, g.second);
    }
    // Chosen while FFilling still holds, so filling the box starts no query; the first load comes
    // from FormShow.
    cbbKm->setCurrentIndex(0);
    FFilling = false;
}

void TfrmScoreManage::LoadExaminees()
{
    // Up to 20 valid examinees, the latest login first.
    QVector<Examinee> examinees = Examinees().Examinees();
    // Invalid examinees are dropped before sorting, so the cap of 20 counts only valid ones.
    examinees.erase(std::remove_if(examinees.begin(), examinees.end(), [](const Examinee &e) { return !e.valid; }),
                    examinees.end());
    // Examinees with a valid login time come first, later times before earlier; those without keep
    // their stored order at the end. Example: logins at 9:00, none and 10:00 sort as 10:00, 9:00,
    // none.
    std::stable_sort(examinees.begin(), examinees.end(), [](const Examinee &a, const Examinee &b) {
        return a.lastLogin.isValid() && (!b.lastLogin.isValid() || a.lastLogin > b.lastLogin);
    });
    QStringList names;
    for (const Examinee &e : examinees)
        if (names.size() < 20)
            names << e.realName;
    // Exams taken without a login are this computer's own.
    if (!CurrentSchoolSession())
        names << kPlaceholderName;
    FFilling = true;
    cbbRealName->clear();
    cbbRealName->addItem(kAllExaminees);
    cbbRealName->addItems(names);
    // All examinees is chosen while FFilling holds; FormShow loads the scores once afterwards.
    cbbRealName->setCurrentIndex(0);
    FFilling = false;
}

void TfrmScoreManage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show made by the program refits the window and reloads.
    if (event->spontaneous())
        return;
    FitToScreen(this);
    RunAction([this] { FormShow(); });
}

void TfrmScoreManage::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled here with close() instead of being passed to QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmScoreManage::FormShow()
{
    // Rights are read at each call, so after another examinee logs in the name box changes on the
    // next FormShow.
    if (IsAdministrator()) {
        cbbRealName->setEnabled(true);
        LoadExaminees();
    } else {
        // An ordinary examinee gets a disabled, itemless name box showing the own name; FFilling
        // keeps these changes from starting queries, and LoadScores ignores the box for them.
        FFilling = true;
        cbbRealName->setEnabled(false);
        cbbRealName->clear();
        cbbRealName->setEditText(CurrentRealName);
        FFilling = false;
    }
    // One load, after the name box has settled.
    LoadScores();
}

void TfrmScoreManage::chkCreateTimeClick()
{
    // Both date boxes follow the check box, and the scores reload whether the date filter was
    // turned on or off.
    edtBeginDate->setEnabled(chkCreateTime->isChecked());
    edtEndDate->setEnabled(chkCreateTime->isChecked());
    RunAction([this] { LoadScores(); });
}

void TfrmScoreManage::LoadScores()
{
    ScoreQuery query;
    // Both dates are always passed; byDate decides whether they count.
    query.byDate = chkCreateTime->isChecked();
    query.begin = edtBeginDate->date();
    query.end = edtEndDate->date();
    // Index 0 leaves query.car at its default; any other index passes the group number stored as
    // the item's data.
    if (cbbKm->currentIndex() > 0)
        query.car = cbbKm->currentData().toInt();
    // Rights are read now: an ordinary examinee sees only the own exams,
    // whatever the name box holds (and on the school's server, the server
    // shows them no other).
    if (IsAdministrator()) {
        // Any text in the box other than exactly kAllExaminees, typed or chosen, becomes the name
        // filter.
        query.byName = cbbRealName->currentText() != kAllExaminees;
        query.realName = cbbRealName->currentText();
    } else {
        bool ok = false;
        const qint64 id = CurrentUserID.toLongLong(&ok);
        // An id that does not parse, or parses to 0, is passed as -1.
        query.examineeId = ok && id != 0 ? id : -1;
    }
    // The rows are rebuilt from the query with FTitles giving each subject's title, then the list
    // scrolls to its top and the counts are redrawn.
    FModel->setList(ScoreListOf(Examinees().Scores(query), FTitles));
    sg1->scrollToTop();
    ShowCounts();
}

void TfrmScoreManage::ShowCounts()
{
    // All four counts come from the model, so they describe the rows now listed, whatever filters
    // produced them.
    lblTotal->setText(QString::number(FModel->rowCount()));
    lblPass->setText(QString::number(FModel->passes()));
    lblFail->setText(QString::number(FModel->fails()));
    lblPassPercent->setText(FModel->passPercent());
    // A screen reader reads each count with its caption.
    const QList<QPair<QLabel *, QLabel *>> pairs = {
        {lblTotalCaption, lblTotal}, {lbl4, lblPass}, {lbl6, lblFail}, {lbl8, lblPassPercent}};
    for (const auto &pair : pairs)
        pair.second->setAccessibleName(pair.first->text() + pair.second->text());
}

// listedCount, isRowTicked and setRowTicked reach the model's rows and ticks by row number without
// handing out the model.
int TfrmScoreManage::listedCount() const
{
    return FModel->rowCount();
}

bool TfrmScoreManage::isRowTicked(int row) const
{
    return FModel->isTicked(row);
}

void TfrmScoreManage::setRowTicked(int row, bool ticked)
{
    FModel->setTicked(row, ticked);
}

// Called with the header box's new state; the resulting ticksChanged sets the header back to
// allTicked.
void TfrmScoreManage::sg1CheckBoxChange(bool checked)
{
    FModel->setAllTicked(checked);
}

void TfrmScoreManage::mniSelectAllClick()
{
    FModel->setAllTicked(true);
}

void TfrmScoreManage::mniSelectInvertClick()
{
    // Every listed row's tick flips, and the header box then follows through ticksChanged.
    FModel->invertTicks();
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
    // The ids are collected only after the confirmation.
    const QVector<qint64> ids = FModel->tickedIds();
    // All ticked rows go in one transaction, or none when it fails; the
    // list then loses exactly the deleted rows, where the user left it.
    RunAction([&] {
        Examinees().DeleteScores(ids);
        const int scrolled = sg1->verticalScrollBar()->value();
        FModel->removeIds(ids);
        // When fewer rows remain, the scroll bar clamps the restored value to its new maximum.
        sg1->verticalScrollBar()->setValue(scrolled);
        ShowCounts();
    });
}

ScoreSheet TfrmScoreManage::ListedSheet() const
{
    // The sheet holds the rows listed now and takes the window title as its title.
    return FModel->sheet(windowTitle());
}

void TfrmScoreManage::exportTo(const QString &caption, const QString &filter, const QString &suffix,
                               void (*writer)(const QString &, const ScoreSheet &))
{
    // The suggested file name is the window title plus the suffix, for example the title followed
    // by .csv for a CSV export.
    QString path = CurrentDialogs().SaveFile(caption, filter, windowTitle() + QLatin1Char('.') + suffix);
    // An empty path writes nothing.
    if (path.isEmpty())
        return;
    // A name without a suffix gets the expected one: scores becomes scores.csv, while scores.txt
    // is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    // The path is shown only when RunAction returns true for the writer.
    if (RunAction([&] { writer(path, ListedSheet()); }))
        ShowInfo(QStringLiteral("成绩已导出到：\r\r") + path);
}

// Each export button passes its caption, file filter, default suffix and writer to exportTo.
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
