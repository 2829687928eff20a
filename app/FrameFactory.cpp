#include "app/FrameFactory.h"
#include "app/Forms.h"
#include "practice/uframStudy.h"
#include "bank/uframTestManage.h"
#include "bank/uframWuKong.h"
#include "settings/uframSetting.h"
#include "settings/uframTheme.h"
#include "settings/ufrmSetting.h"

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
}

void ShowScoreWindow()
{
}

void ShowExamNotice()
{
}

void ShowSettingsWindow()
{
    ShowWindow(frmSetting);
}
