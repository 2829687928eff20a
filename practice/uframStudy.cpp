/*
 * Builds the study navigation tree and dispatches each entry by its caption. Sequential and random
 * practice start a run in the main view, the list-based practices open their dialogs, and the
 * report opens for the frame's group. Smart review reads the learner record to collect the due
 * questions. Its caption is rewritten with the due count whenever the frame shows and after each
 * review run, so lookups match it by prefix, not exact text.
 */
#include "practice/uframStudy.h"
#include "practice/PracticeDialog.h"
#include "practice/PracticeQueries.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmFavourite.h"
#include "practice/GroupQuestions.h"
#include "practice/ReviewSchedule.h"
#include "users/LearnerRecord.h"
#include "users/SchoolCourier.h"
#include "practice/ufrmReport.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmWrong.h"
#include "app/FrameFactory.h"
#include "app/Forms.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"
#include "settings/NavTree.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kReviewEntry = QStringLiteral("智能复习");

// An id that does not parse gives 0, which callers treat as nobody logged in and skip reading the
// record.
qint64 CurrentExaminee()
{
    bool ok = false;
    const qint64 id = CurrentUserID.toLongLong(&ok);
    return ok ? id : 0;
}

}  // namespace

// The frame's group is fixed from the bar tag at construction.
TframStudy::TframStudy(QWidget *parent) : QWidget(parent), m_car(CurrentBarTag)
{
    setObjectName(QStringLiteral("framStudy"));
    tvFunction = NewNavTree(this, {QStringLiteral("顺序练习"), QStringLiteral("随机练习"), QStringLiteral("未做习题"),
                                   QStringLiteral("章节练习"), QStringLiteral("专项练习"), QStringLiteral("错题练习"),
                                   QStringLiteral("收藏练习"), QStringLiteral("智能复习"), QStringLiteral("全真模拟"),
                                   QStringLiteral("学习报告")},
                            /*emptyAreaRunsCurrent=*/true);
    // Every entry in view: the bar makes room for the whole tree.
    tvFunction->setMinimumHeight(NavTreeFullHeight(tvFunction));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvFunction);
    // Each activation runs the selected entry once: a click on it or below the
    // entries, Enter or Space.
    connect(tvFunction, &QTreeWidget::itemClicked, this, [this] { RunAction([this] { tvFunctionClick(); }); });
}

void TframStudy::RunEntry(const QString &caption)
{
    // The smart review's caption carries its due count.
    const auto found = tvFunction->findItems(caption, Qt::MatchStartsWith);
    // With no match, whatever item is current runs instead.
    if (!found.isEmpty())
        tvFunction->setCurrentItem(found.first());
    tvFunctionClick();
}

void TframStudy::tvFunctionClick()
{
    const QTreeWidgetItem *entry = tvFunction->currentItem();
    if (!entry)
        return;
    // The group is selected from the bar tag before any entry runs, so each run and dialog uses
    // it.
    SelectCar(CurrentBarTag);
    const QString caption = entry->text(0);
    // Set on every activation; only sequential practice leaves it true.
    IsOrderPractice = caption == QStringLiteral("顺序练习");
    if (caption == QStringLiteral("顺序练习"))
        StartRun(SequentialRun(MainView));
    else if (caption == QStringLiteral("随机练习"))
        StartRun(RandomRun(MainView));
    else if (caption == QStringLiteral("未做习题"))
        ShowWindow(frmUndo);
    else if (caption == QStringLiteral("章节练习"))
        ShowWindow(frmChapter);
    else if (caption == QStringLiteral("专项练习"))
        ShowWindow(frmSpecial);
    else if (caption == QStringLiteral("错题练习"))
        ShowWindow(frmWrong);
    else if (caption == QStringLiteral("收藏练习"))
        ShowWindow(frmFavourite);
    else if (caption.startsWith(kReviewEntry)) {
        const qint64 examinee = CurrentExaminee();
        QVector<QuestionRef> due;
        // ReadRecordQuietly reports whether the record could be read. With no examinee the body
        // does nothing and an empty due list is passed on to the run.
        const bool read = ReadRecordQuietly([&] {
            if (examinee > 0)
                due = DueQuestions(Records(), GetAppFile(kDataFile), examinee, CurrentCar, QDateTime::currentDateTime());
        });
        // On a failed read the message is shown, the caption is updated and no run starts.
        if (!read) {
            ShowInfo(kReviewAwayMessage);
            ShowDueCount();
            return;
        }
        StartRun(QuestionListRun(due, true, QStringLiteral("［智能复习］")));
        // The count is refreshed after the run starts.
        ShowDueCount();
    } else if (caption == QStringLiteral("全真模拟"))
        ShowExamNotice();
    else if (caption == QStringLiteral("学习报告"))
        ShowReportWindow(m_car);
}

void TframStudy::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    RunAction([this] { ShowDueCount(); });
}

void TframStudy::ShowDueCount()
{
    const auto found = tvFunction->findItems(kReviewEntry, Qt::MatchStartsWith);
    if (found.isEmpty())
        return;
    const qint64 examinee = CurrentExaminee();
    int due = 0;
    const bool read = ReadRecordQuietly([&] {
        if (examinee > 0)
            due = DueCount(Records(), GetAppFile(kDataFile), examinee, m_car, QDateTime::currentDateTime());
    });
    // The caption gets the due count, for example 智能复习（3题到期）, or a not-connected note when the
    // record could not be read.
    found.first()->setText(0, kReviewEntry + (read ? QStringLiteral("（%1题到期）").arg(due) : QStringLiteral("（服务器未连接）")));
}
