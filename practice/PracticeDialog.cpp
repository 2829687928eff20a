/*
 * Shared frame and helpers of the practice selection dialogs. A subclass adds its controls to
 * body() and implements BuildRun. Either start button calls StartPractice, which hands the run to
 * the main window through StartRun, calls AfterStart, closes the dialog and gives the main window
 * focus. showEvent fits the fixed size to the screen and positions the dialog before the base
 * handler runs. LoadCheckList and ResetGroupFlags serve the dialogs' chapter lists and maintenance
 * actions.
 */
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
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dialogs' client size as designed, and room for a window frame.
constexpr QSize kDesignSize(494, 372);
// Subtracted from the available screen area so that client and frame both fit. It also serves as
// the smallest frame size assumed while centring.
constexpr QSize kFrameAllowance(16, 40);

}  // namespace

// Clears the list first, so a view that fails IsCatalogueView leaves an empty list. The view name
// goes into the SQL text unchanged, and only names that pass that check reach it; order is
// appended as given.
void LoadCheckList(QListWidget *list, const QString &view, const QString &order)
{
    list->clear();
    if (!IsCatalogueView(view))
        return;
    for (ResultTable t = GetTable(QStringLiteral(" select * \r\n from ") + view + QStringLiteral(" \r\n") + order, kDataFile); !t.Eof();
         t.Next()) {
        // Created with the list as parent, so the list adds and owns the item.
        auto *item = new QListWidgetItem(t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("（")
                                             + t.FieldAsString(QStringLiteral("Total")) + QStringLiteral("）"),
                                         list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Rows without an id column leave the item's data invalid.
        if (t.HasField(QStringLiteral("id")))
            item->setData(Qt::UserRole, t.FieldAsInteger(QStringLiteral("id")));
    }
}

// Does nothing while the main window does not exist.
void StartRun(const PracticeRun &run)
{
    if (!frmMain)
        return;
    // The loader refreshes the title line and appends the suffix once the card
    // holds the run, so a failed query leaves card and title as they were.
    frmMain->setStringGridContent(run.sql, run.params, run.suffix);
}

// Returns false without touching the data when the current group is unknown or the user declines.
// kind is cast to ResetKind, so 0, 1 and 2 mean WrongTimes, WrongFlags and DoneFlags.
bool ResetGroupFlags(int kind, const QString &question)
{
    const CarEntry *car = FindCar(CurrentCar);
    if (!car || !ShowConfirm(question))
        return false;
    const QStringList statements = ResetStatements(car->tables, static_cast<ResetKind>(kind));
    // All the statements of the group commit together at Commit.
    Database::Transaction tx(GetAppFile(kDataFile));
    for (const QString &sql : statements)
        Database::Exec(GetAppFile(kDataFile), sql);
    tx.Commit();
    return true;
}

// Fixed-size dialog with a title and a close button only. The body is a scroll area whose content
// layout is exposed by body().
PracticeDialog::PracticeDialog(const QString &caption, const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignSize);
    auto *layout = new QVBoxLayout(this);
    // On a screen smaller than the dialog the body scrolls; the buttons stay.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrBody"));
    // The content stretches to the viewport, so scroll bars appear only when its minimum size
    // exceeds the viewport.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab skips the scroll area and goes straight to the controls in it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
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
    // Both buttons share StartPractice: true gives the ordered run and false the random one.
    connect(btnOrder, &QPushButton::clicked, this, [this] { RunAction([this] { StartPractice(true); }); });
    connect(btnRandom, &QPushButton::clicked, this, [this] { RunAction([this] { StartPractice(false); }); });
}

void PracticeDialog::StartPractice(bool ordered)
{
    // The order matters: AfterStart runs only after the main window was given the run, and the
    // dialog closes last.
    StartRun(BuildRun(ordered));
    AfterStart();
    close();
    // The keys answer the run at once: the main window takes the keyboard back.
    if (frmMain && frmMain->isVisible())
        frmMain->activateWindow();
}

void PracticeDialog::showEvent(QShowEvent *event)
{
    // A fixed border: the design size, cut to the screen it opens on.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Example: on a 480x400 area the size becomes 464x360; on larger screens it stays 494x372.
        setFixedSize(std::min(kDesignSize.width(), area.width() - kFrameAllowance.width()),
                     std::min(kDesignSize.height(), area.height() - kFrameAllowance.height()));
        // Centred on the main window, inside the screen.
        QRect r(QPoint(), frameGeometry().size().expandedTo(size() + kFrameAllowance));
        r.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center() : area.center());
        // Keeps the frame inside the area. When the frame is wider than the area, the max pins it
        // to the left edge; the next line does the same for the top.
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
        move(r.topLeft());
    }
    // Called after the placement, so the dialog is shown already sized and placed.
    QDialog::showEvent(event);
}

void PracticeDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc closes through close() and does not reach QDialog's own key handling; other keys do.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
