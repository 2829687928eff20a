#include "app/FrameFactory.h"
#include "app/Forms.h"
#include "bank/uframTestManage.h"
#include "bank/uframWuKong.h"
#include "settings/uframSetting.h"
#include "settings/uframTheme.h"
#include "settings/ufrmSetting.h"

#include <QLabel>

QWidget *CreateNavigationFrame(int tag, QWidget *parent)
{
    switch (tag) {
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
