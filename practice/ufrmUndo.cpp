/*
 * Builds the practice dialog for questions not yet done. The dialog holds an explanatory group
 * box, which takes the spare height, and one reset button. BuildRun passes MainView and the order
 * flag to UndoneRun.
 */
#include "practice/ufrmUndo.h"
#include "practice/PracticeQueries.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUndo::TfrmUndo(QWidget *parent) : PracticeDialog(QStringLiteral("未做习题"), QStringLiteral("frmUndo"), parent)
{
    auto *group = new QGroupBox(QStringLiteral("说明"), this);
    auto *g = new QVBoxLayout(group);
    auto *text = new QLabel(QStringLiteral("【未做习题】是指没有被做过的习题，\n\n  只要做过一次且回答正确则自动变为【已做习题】，\n\n"
                                           "  可以通过以下按钮将所有试题重置为【未做习题】。"),
                            group);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    g->addWidget(text);
    auto *btnReset = new QPushButton(QStringLiteral("重置所有试题为【未做习题】"), group);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    g->addWidget(btnReset);
    body()->addWidget(group, 1);
    // The reset handler runs inside RunAction, just as the buttons of TfrmWrong do.
    connect(btnReset, &QPushButton::clicked, this, [this] { RunAction([this] { btnResetClick(); }); });
}

void TfrmUndo::btnResetClick()
{
    // Asks ResetGroupFlags to clear the DoneFlags kind, passing the confirmation text it shows.
    // Unlike TfrmWrong, this dialog ignores the result because it has no count to redraw.
    ResetGroupFlags(int(ResetKind::DoneFlags), QStringLiteral("确定把本题库所有试题重置为【未做习题】吗？"));
}

PracticeRun TfrmUndo::BuildRun(bool ordered)
{
    return UndoneRun(MainView, ordered);
}
