#include "app/FrameFactory.h"
#include "app/Forms.h"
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
    case 8:
        return new TframUser(parent);
    case 9:
        return new TframScore(parent);
    case 11:
        return new TframTheme(parent);
    case 12:
        return new TframSetting(parent);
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
