#include "bank/ufrmTestSearch.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "app/Forms.h"
#include "bank/BankQueries.h"
#include "bank/WindowFit.h"
#include "bank/ufrmTestView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const int kColumns = 10;
const int kTableNameColumn = 9;

// Header sorting detects the data type: numbers compare as numbers.
class GridItem : public QTableWidgetItem
{
public:
    explicit GridItem(const QString &text, Qt::Alignment horizontal) : QTableWidgetItem(text)
    {
        setTextAlignment(horizontal | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        bool leftIsNumber = false, rightIsNumber = false;
        const double left = text().toDouble(&leftIsNumber);
        const double right = other.text().toDouble(&rightIsNumber);
        if (leftIsNumber && rightIsNumber)
            return left < right;
        return text().localeAwareCompare(other.text()) < 0;
    }
};

Qt::Alignment columnAlignment(int column)
{
    return (column == 0 || column == 1 || (column >= 3 && column <= 6)) ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

TfrmTestSearch::TfrmTestSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTestSearch"));
    setWindowTitle(QStringLiteral("搜索试题"));
    resize(984, 662);

    srdgrpCar = new QGroupBox(QStringLiteral("选择题库"), this);
    srdgrpCar->setObjectName(QStringLiteral("srdgrpCar"));
    FCarItems = new QButtonGroup(this);
    auto *carLayout = new QGridLayout(srdgrpCar);
    const QStringList cars = {QStringLiteral("小车（C1、C2、C3）"), QStringLiteral("客车（A1、A3、B1）"),
                              QStringLiteral("货车（A2、B2）"), QStringLiteral("摩托车科目一专用试题"),
                              QStringLiteral("恢复驾驶资格"), QStringLiteral("安全文明驾驶常识（科目四）"),
                              QStringLiteral("摩托车科目四专用试题")};
    for (int i = 0; i < cars.size(); ++i) {
        auto *rb = new QRadioButton(cars[i], srdgrpCar);
        rb->setObjectName(QStringLiteral("srdgrpCar%1").arg(i));
        FCarItems->addButton(rb, i);
        carLayout->addWidget(rb, i / 4, i % 4);
    }
    connect(FCarItems, &QButtonGroup::idToggled, this, [this](int, bool) { srdgrpCarChanging(); });

    auto *lblResult = new QLabel(QStringLiteral("搜索结果："), this);
    lblCount = new QLabel(QStringLiteral("0"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    QFont bold = lblCount->font();
    bold.setBold(true);
    lblCount->setFont(bold);
    auto *lblFields = new QLabel(QStringLiteral("搜索字段："), this);
    auto makeBox = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    chkQuestion = makeBox("chkQuestion", QStringLiteral("提问"));
    chkQuestion->setChecked(true);
    chkQuestion->setEnabled(false);  // the question text is always searched
    chkOptionA = makeBox("chkOptionA", QStringLiteral("选项A"));
    chkOptionB = makeBox("chkOptionB", QStringLiteral("选项B"));
    chkOptionC = makeBox("chkOptionC", QStringLiteral("选项C"));
    chkOptionD = makeBox("chkOptionD", QStringLiteral("选项D"));
    auto *lblKeyword = new QLabel(QStringLiteral("关键字："), this);
    edtKeyword = new QLineEdit(this);
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    edtKeyword->setAccessibleName(QStringLiteral("关键字"));
    lblKeyword->setBuddy(edtKeyword);
    btnSearch = new QPushButton(QStringLiteral("模糊搜索"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setDefault(true);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmTestSearch::btnSearchClick);

    sg = new QTableWidget(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setAccessibleName(QStringLiteral("搜索结果"));
    sg->setToolTip(QStringLiteral("双击查看试题"));
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this](int, int) { sgDblClick(); });

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(lblResult), static_cast<QWidget *>(lblCount), static_cast<QWidget *>(lblFields),
                       static_cast<QWidget *>(chkQuestion), static_cast<QWidget *>(chkOptionA), static_cast<QWidget *>(chkOptionB),
                       static_cast<QWidget *>(chkOptionC), static_cast<QWidget *>(chkOptionD), static_cast<QWidget *>(lblKeyword)})
        bar->addWidget(w);
    bar->addWidget(edtKeyword, 1);
    bar->addWidget(btnSearch);
    auto *layout = new QVBoxLayout(ScrollingContent(this));
    layout->addWidget(srdgrpCar);
    layout->addLayout(bar);
    layout->addWidget(sg, 1);
    FormCreate();
}

void TfrmTestSearch::FormCreate()
{
    const QStringList headers = {QStringLiteral("序号"),  QStringLiteral("题号"),  QStringLiteral("试题提问"),
                                 QStringLiteral("正确答案"), QStringLiteral("选项A"), QStringLiteral("选项B"),
                                 QStringLiteral("选项C"), QStringLiteral("选项D"), QStringLiteral("章节名称"),
                                 QStringLiteral("表格名称")};
    const int widths[kColumns] = {50, 50, 400, 80, 100, 100, 100, 100, 300, 0};
    sg->setColumnCount(kColumns);
    sg->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < kColumns; ++c) {
        sg->setColumnWidth(c, widths[c]);
        sg->horizontalHeaderItem(c)->setTextAlignment(columnAlignment(c) | Qt::AlignVCenter);
    }
    sg->setColumnHidden(kTableNameColumn, true);
    sg->verticalHeader()->setVisible(false);
    sg->verticalHeader()->setDefaultSectionSize(28);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; the arrows move within the list.
    sg->setTabKeyNavigation(false);
    sg->horizontalHeader()->setSectionsClickable(true);
    connect(sg->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmTestSearch::sgHeaderClick);
}

void TfrmTestSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToScreen(this);
    if (QAbstractButton *b = FCarItems->button(CurrentCar - 1))
        b->setChecked(true);
}

void TfrmTestSearch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmTestSearch::btnSearchClick()
{
    // The chosen group becomes the application's group; nothing else is told.
    SelectCar(FCarItems->checkedId() + 1);
    const QString keyword = edtKeyword->text().trimmed();
    if (keyword.isEmpty())
        return;
    RunAction([&] {
        SearchFields fields;
        fields.optionA = chkOptionA->isChecked();
        fields.optionB = chkOptionB->isChecked();
        fields.optionC = chkOptionC->isChecked();
        fields.optionD = chkOptionD->isChecked();
        ResultTable t = SearchQuestions(keyword, fields);
        const int n = t.RowCount();
        frmTestView->setTestCount(n);
        // A new list shows the result order until a header is clicked again.
        FSortColumn = -1;
        sg->horizontalHeader()->setSortIndicatorShown(false);
        sg->clearContents();
        sg->setRowCount(n);
        lblCount->setText(QStringLiteral("0"));
        const char *fields10[kColumns - 1] = {"aID", "Question", "Answer", "OptionA", "OptionB",
                                              "OptionC", "OptionD", "Title", "TableName"};
        for (int r = 1; !t.Eof(); ++r, t.Next()) {
            sg->setItem(r - 1, 0, new GridItem(QString::number(r), columnAlignment(0)));
            for (int c = 1; c < kColumns; ++c)
                sg->setItem(r - 1, c, new GridItem(t.FieldAsString(QLatin1String(fields10[c - 1])), columnAlignment(c)));
            lblCount->setText(QString::number(r));
            QApplication::processEvents();
        }
    });
}

void TfrmTestSearch::sgHeaderClick(int column)
{
    if (sg->rowCount() < 2)
        return;
    FSortOrder = (column == FSortColumn && FSortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    FSortColumn = column;
    sg->sortItems(column, FSortOrder);
    sg->horizontalHeader()->setSortIndicatorShown(true);
    sg->horizontalHeader()->setSortIndicator(column, FSortOrder);
}

void TfrmTestSearch::sgDblClick()
{
    const int row = sg->currentRow();
    if (row < 0 || !sg->item(row, 1) || !sg->item(row, kTableNameColumn))
        return;
    frmTestView->setCurrentRow(row + 1);
    frmTestView->ShowTestView(sg->item(row, 1)->text(), sg->item(row, kTableNameColumn)->text());
    ShowWindow(frmTestView);
}
