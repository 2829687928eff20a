#include "app/FrameFactory.h"
#include "app/Forms.h"
#include "practice/uframStudy.h"
#include "bank/uframTestManage.h"
#include "bank/uframWuKong.h"
#include "settings/uframSetting.h"
#include "settings/uframTheme.h"
#include "settings/ufrmSetting.h"
#include "exam/ufrmNotice.h"
#include "users/uframScore.h"
#include "users/uframUser.h"
#include "users/ufrmLogin.h"
#include "users/ufrmScoreManage.h"
#include "AHelper/GlobalHelper.h"

#include <QLabel>

QWidget *CreateNavigationFrame(int tag, QWidget *parent)
{
    switch (tag) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return new TframStudy(parent);
    case 8:
        return new TframUser(parent);
    case 9:
        return new TframScore(parent);
    case 10:
        return new TframTestManage(parent);
    case 11:
        return new TframTheme(parent);
    case 12:
        return new TframSetting(parent);
    case 13:
        return new TframWuKong(parent);
    default:
        return new QLabel(parent);
    }
}

void ShowLoginWindow()
{
    ShowWindow(frmLogin);
}

void ShowScoreWindow()
{
    // An open window is brought up to date, so a score handed in since shows.
    if (frmScoreManage && frmScoreManage->isVisible())
        RunAction([] { frmScoreManage->FormShow(); });
    ShowWindow(frmScoreManage);
}

void ShowExamNotice()
{
    // An open notice shows the examinee who is current now.
    if (frmNotice && frmNotice->isVisible())
        frmNotice->FormShow();
    ShowWindow(frmNotice);
}

void ShowSettingsWindow()
{
    ShowWindow(frmSetting);
}
