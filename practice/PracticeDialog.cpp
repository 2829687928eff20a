#include "practice/PracticeDialog.h"
#include "practice/PracticeQueries.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void LoadCheckList(QListWidget *list, const QString &view, const QString &order)
{
    list->clear();
    if (!IsCatalogueView(view))
        return;
    for (ResultTable t = GetTable(QStringLiteral(" select * \r\n from ") + view + QStringLiteral(" \r\n") + order, kDataFile); !t.Eof();
         t.Next()) {
        auto *item = new QListWidgetItem(t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("（")
                                             + t.FieldAsString(QStringLiteral("Total")) + QStringLiteral("）"),
                                         list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (t.HasField(QStringLiteral("id")))
            item->setData(Qt::UserRole, t.FieldAsInteger(QStringLiteral("id")));
    }
}

void StartRun(const PracticeRun &run)
{
    if (!frmMain)
        return;
    frmMain->ShowCartTitle();
    frmMain->setStringGridContent(run.sql, run.params);
    frmMain->questionBox()->setTitle(frmMain->questionBox()->title() + run.suffix);
}

bool ResetGroupFlags(int kind, const QString &question)
{
    const CarEntry *car = FindCar(CurrentCar);
    if (!car || !ShowConfirm(question))
        return false;
    const QStringList statements = ResetStatements(car->tables, static_cast<ResetKind>(kind));
    Database::Transaction tx(GetAppFile(kDataFile));
    for (const QString &sql : statements)
        Database::Exec(GetAppFile(kDataFile), sql);
    tx.Commit();
    return true;
}

PracticeDialog::PracticeDialog(const QString &caption, const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(494, 372);
    auto *layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    auto *buttons = new QHBoxLayout;
    btnOrder = new QPushButton(QStringLiteral("顺序练习"), this);
    btnOrder->setObjectName(QStringLiteral("btnOrder"));
    btnRandom = new QPushButton(QStringLiteral("随机练习"), this);
    btnRandom->setObjectName(QStringLiteral("btnRandom"));
    buttons->addStretch();
    buttons->addWidget(btnOrder);
    buttons->addWidget(btnRandom);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnOrder, &QPushButton::clicked, this, [this] { RunAction([this] { StartPractice(true); }); });
    connect(btnRandom, &QPushButton::clicked, this, [this] { RunAction([this] { StartPractice(false); }); });
}

void PracticeDialog::StartPractice(bool ordered)
{
    StartRun(BuildRun(ordered));
    AfterStart();
    close();
}

void PracticeDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
