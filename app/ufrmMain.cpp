#include "app/ufrmMain.h"
#include "users/SchoolSession.h"
#include "app/Forms.h"
#include "app/NavBar.h"
#include "app/NavIcons.h"
#include "app/PictureBox.h"
#include "app/FrameFactory.h"
#include "bank/WindowFit.h"
#include "exam/ufrmTesting.h"
#include "practice/ufrmReport.h"
#include "AHelper/AppSettings.h"
#include "AHelper/ClearMemoryHelper.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"
#include "settings/Skins.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace {

struct BarItem
{
    int tag;
    const char *caption;
    int image;  // -1: none
};

const BarItem kBarItems[] = {
    {1, "小车类科目一\r\n[C1  C2  C3 C4]", 0},
    {2, "客车类科目一\r\n[A1 A3 B1 N P]", 1},
    {3, "货车类科目一\r\n[A2   B2]", 2},
    {4, "摩托车科目一\r\n[D   E   F]", 3},
    {5, "恢复驾驶资格考试\r\n[注销不超过两年]", 4},
    {6, "安全文明驾驶常识\r\n[即俗称：科目四]", 5},
    {7, "摩托车科目四\r\n[D   E   F]", 6},
    {8, "考生管理", 7},
    {9, "成绩统计", 8},
    {10, "试题管理", 9},
    {11, "界面风格", 10},
    {12, "系统设置", 11},
    {13, "        悟空花果山", -1},
};

}  // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    ApplySkin(AppSettings::ReadText(QStringLiteral("Skin")));
    setWindowTitle(QStringLiteral("澄川驾考语音版") + QStringLiteral(" V16.03.11"));
    resize(984, 692);

    // On a screen too small for the whole window the content scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrMain"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    pnlMain = new QWidget(scroll);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    QWidget *central = pnlMain;
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 5, 5);
    layout->setSpacing(5);
    auto *barScroll = new QScrollArea(central);
    barScroll->setObjectName(QStringLiteral("scrNavBar"));
    barScroll->setWidgetResizable(true);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setFixedWidth(200);
    barScroll->setFocusPolicy(Qt::NoFocus);
    sfrmbr1 = new NavBar(barScroll);
    barScroll->setWidget(sfrmbr1);
    for (const BarItem &item : kBarItems)
        sfrmbr1->addItem(item.tag, QString::fromUtf8(item.caption), GuideIcon(item.image));
    sfrmbr1->setFrameFactory([this](int tag, QWidget *parent) { return sfrmbr1Items0CreateFrame(tag, parent); });
    layout->addWidget(barScroll);

    gbQuestion = new QGroupBox(central);
    gbQuestion->setObjectName(QStringLiteral("gbQuestion"));
    layout->addWidget(gbQuestion, 1);
    scroll->setWidget(pnlMain);
    setCentralWidget(scroll);
    buildPracticeView(gbQuestion);

    pmQuickMenu = new QMenu(this);
    pmQuickMenu->setObjectName(QStringLiteral("pmQuickMenu"));
    QAction *login = pmQuickMenu->addAction(QuickMenuIcon(0), QStringLiteral("考生登录"));
    login->setObjectName(QStringLiteral("mniQuickLogin"));
    QAction *scores = pmQuickMenu->addAction(QuickMenuIcon(1), QStringLiteral("我的成绩"));
    scores->setObjectName(QStringLiteral("mniQuickSocre"));
    QAction *report = pmQuickMenu->addAction(QuickMenuIcon(1), QStringLiteral("学习报告"));
    report->setObjectName(QStringLiteral("mniQuickReport"));
    connect(report, &QAction::triggered, this, [] { ShowReportWindow(CurrentCar); });
    QAction *settings = pmQuickMenu->addAction(QuickMenuIcon(2), QStringLiteral("系统设置"));
    settings->setObjectName(QStringLiteral("mniQuickSetting"));
    connect(login, &QAction::triggered, this, [] { ShowLoginWindow(); });
    connect(scores, &QAction::triggered, this, [] { ShowScoreWindow(); });
    connect(settings, &QAction::triggered, this, [] { ShowSettingsWindow(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmQuickMenu->popup(mapToGlobal(pos)); });
    btnUser->setMenu(pmQuickMenu);
    connect(btnUser, &QToolButton::clicked, this, [] { ShowScoreWindow(); });

    // Hints stay up for ten seconds.
    imgTest->setToolTip(QStringLiteral("1、点击查看图片原图；\n\n2、移动图片可改变显示位置；\n\n3、拖动图片边框可改变大小。"));
    imgTest->setToolTipDuration(10000);

    // The hidden tools item shows only for the right switch value, in any letter case.
    const bool tools = AppSettings::ReadText(QStringLiteral("Fuck")).toUpper() == QLatin1String("TARV");
    sfrmbr1->setItemVisible(13, tools);

    tmClearMemory = new QTimer(this);
    tmClearMemory->setObjectName(QStringLiteral("tmClearMemory"));
    tmClearMemory->setInterval(1000);
    connect(tmClearMemory, &QTimer::timeout, this, &TfrmMain::tmClearMemoryTimer);
    tmClearMemory->start();
}

QWidget *TfrmMain::sfrmbr1Items0CreateFrame(int tag, QWidget *parent)
{
    CurrentBarTag = tag;
    return CreateNavigationFrame(tag, parent);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    fitToScreen();
    // The show step runs once the window is on screen, like the first show of a form.
    QTimer::singleShot(0, this, [this] { RunAction([this] { FormShow(); }); });
}

void TfrmMain::fitToScreen()
{
    // On a screen smaller than the design size the window takes the screen
    // and its content scrolls.
    FitToScreen(this);
}

void TfrmMain::FormShow()
{
    SelectCar(AppSettings::ReadInt(QStringLiteral("CurrentCar")));
    IsOrderPractice = true;
    ShowCartTitle();
    setStringGridContent(QString());
    LoadDefaultUser();
}

void TfrmMain::ShowCartTitle()
{
    // The title line of the group selected now; a run's loader calls it once
    // the card holds that group's list.
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from  vb_StatCar \r\n where id = ? \r\n"), kDataFile, {CurrentCar});
    gbQuestion->setTitle(t.FieldAsString(QStringLiteral("Title")) + QStringLiteral("题库共 ")
                         + t.FieldAsString(QStringLiteral("Total")) + QStringLiteral(" 题"));
}

void TfrmMain::LoadDefaultUser()
{
    // Nobody is logged in to the school's server any more.
    SetCurrentSchoolSession(nullptr);
    ResultTable t = GetTable(QStringLiteral(" select * \r\n from  tb_user \r\n where RealName = ? \r\n"), kDataFile,
                             {QStringLiteral("未登录")});
    const QString id = t.FieldAsString(QStringLiteral("id"));
    const QString name = t.FieldAsString(QStringLiteral("RealName"));
    const QString idNumber = t.FieldAsString(QStringLiteral("IDNumber"));
    const QString pwd = t.FieldAsString(QStringLiteral("PWD"));
    CurrentUserID = id;
    CurrentRealName = name;
    CurrentIDNumber = idNumber;
    CurrentPWD = pwd;
    SetUserCaption(CurrentRealName);
}

void TfrmMain::SetUserCaption(const QString &name)
{
    btnUser->setText(name);
    btnUser->setAccessibleName(QStringLiteral("当前考生：") + name);
    // The favourite switch shows the new examinee's favourites.
    RunAction([this] { ShowFavouriteState(); });
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // An exam paper is never thrown away unasked: the exam window decides.
    if (frmTesting && !frmTesting->close()) {
        event->ignore();
        return;
    }
    AppSettings::WriteInt(QStringLiteral("CurrentCar"), CurrentCar);
    SavePlaceNow();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QApplication::closeAllWindows();
}

void TfrmMain::tmClearMemoryTimer()
{
    if (--FClearMemoryCounter > 0)
        return;
    TrimWorkingSet();
    ++FTrimCount;
    QCoreApplication::processEvents();
    FClearMemoryCounter = 10;
}
