/*
 * Builds the wrong-question practice dialog: an explanation, a checkbox for the auto-remove
 * switch, a label with the current wrong count, and two reset buttons. Each time the dialog is
 * shown, the checkbox is loaded from frmMain's autoWrongClear and the count is read again through
 * RunAction. The reset buttons redraw the count only when ResetGroupFlags returns true. AfterStart
 * writes the checkbox state back to frmMain, so the switch changes only when a run starts.
 * BuildRun hands the run to WrongRun over MainView.
 */
#include "practice/ufrmWrong.h"
#include "practice/PracticeQueries.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWrong::TfrmWrong(QWidget *parent) : PracticeDialog(QStringLiteral("错题练习"), QStringLiteral("frmWrong"), parent)
{
    auto *group = new QGroupBox(this);
    auto *g = new QVBoxLayout(group);
    auto *text = new QLabel(QStringLiteral("错题练习试题组成：\n\n1、练习中手工设置为错题的试题。\n\n2、软件自动记录练习中答错的试题。\n\n"
                                           "3、软件自动记录模拟考试中答错的试题。"),
                            group);
    text->setWordWrap(true);
    g->addWidget(text);
    body()->addWidget(group, 1);
    // Kept as a member because showEvent loads it and AfterStart reads it after the constructor
    // has returned.
    cbAutoSetIsWrongFalse = new QCheckBox(QStringLiteral("答对的试题从错题练习中自动去除"), this);
    cbAutoSetIsWrongFalse->setObjectName(QStringLiteral("cbAutoSetIsWrongFalse"));
    body()->addWidget(cbAutoSetIsWrongFalse);
    lblMsg = new QLabel(QStringLiteral("当前题库错题数量有：0 题"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    body()->addWidget(lblMsg);
    auto *row = new QHBoxLayout;
    auto *btnClearWrongTimesZero = new QPushButton(QStringLiteral("清空做错累计次数"), this);
    btnClearWrongTimesZero->setObjectName(QStringLiteral("btnClearWrongTimesZero"));
    auto *btnClear = new QPushButton(QStringLiteral("清空错题库"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    row->addWidget(btnClearWrongTimesZero);
    row->addWidget(btnClear);
    body()->addLayout(row);
    connect(btnClearWrongTimesZero, &QPushButton::clicked, this, [this] { RunAction([this] { btnClearWrongTimesZeroClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { RunAction([this] { btnClearClick(); }); });
}

void TfrmWrong::showEvent(QShowEvent *event)
{
    PracticeDialog::showEvent(event);
    // The box shows whether the switch is on now.
    if (frmMain)
        cbAutoSetIsWrongFalse->setChecked(frmMain->autoWrongClear());
    // The count is reloaded on every show, so a reset or a run finished elsewhere is reflected
    // here.
    RunAction([this] { ShowWrongCount(); });
}

void TfrmWrong::ShowWrongCount()
{
    // Reads the vb_StatWrong row whose id is CurrentCar from kDataFile; the label shows that row's
    // Total field between the fixed prefix and suffix.
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from  vb_StatWrong \r\n where id = ? \r\n"), kDataFile, {CurrentCar});
    lblMsg->setText(QStringLiteral("当前题库错题数量有：") + t.FieldAsString(QStringLiteral("Total")) + QStringLiteral(" 题"));
}

void TfrmWrong::btnClearWrongTimesZeroClick()
{
    // The count is redrawn only when ResetGroupFlags reports true.
    if (ResetGroupFlags(int(ResetKind::WrongTimes), QStringLiteral("确定把本题库所有试题的做错累计次数清零吗？")))
        ShowWrongCount();
}

void TfrmWrong::btnClearClick()
{
    // The same pattern applies here, with the WrongFlags kind.
    if (ResetGroupFlags(int(ResetKind::WrongFlags), QStringLiteral("确定清空本题库的错题库吗？\r\r清空后错题练习中将没有试题。")))
        ShowWrongCount();
}

PracticeRun TfrmWrong::BuildRun(bool ordered)
{
    return WrongRun(MainView, ordered);
}

void TfrmWrong::AfterStart()
{
    // The box is the switch: a run started with it unticked turns it off again.
    if (frmMain)
        frmMain->setAutoWrongClear(cbAutoSetIsWrongFalse->isChecked());
}
