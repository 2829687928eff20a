#include "app/Forms.h"
#include "AHelper/AppSettings.h"
#include "app/ufrmMain.h"
#include "app/ufrmBigPic.h"
#include "practice/ufrmChapter.h"
#include "practice/ufrmSpecial.h"
#include "practice/ufrmUndo.h"
#include "practice/ufrmFavourite.h"
#include "practice/ufrmWrong.h"
#include "bank/ufrmTestModify.h"
#include "bank/ufrmTestModifySelectChapter.h"
#include "bank/ufrmTestSearch.h"
#include "bank/ufrmTestUpgrade.h"
#include "bank/ufrmTestView.h"
#include "exam/ufrmNotice.h"
#include "exam/ufrmScore.h"
#include "exam/ufrmSubmit.h"
#include "exam/ufrmTesting.h"
#include "settings/ufrmSetting.h"
#include "users/ufrmLogin.h"
#include "users/ufrmScoreManage.h"
#include "users/ufrmUserEdit.h"
#include "users/ufrmUserManage.h"
#include "users/SchoolCourier.h"

#include <QWidget>

TfrmMain *frmMain = nullptr;
TfrmBigPic *frmBigPic = nullptr;
TfrmWrong *frmWrong = nullptr;
TfrmNotice *frmNotice = nullptr;
TfrmTesting *frmTesting = nullptr;
TfrmSubmit *frmSubmit = nullptr;
TfrmScore *frmScore = nullptr;
TfrmChapter *frmChapter = nullptr;
TfrmSpecial *frmSpecial = nullptr;
TfrmUserEdit *frmUserEdit = nullptr;
TfrmUserManage *frmUserManage = nullptr;
TfrmLogin *frmLogin = nullptr;
TfrmScoreManage *frmScoreManage = nullptr;
TfrmTestSearch *frmTestSearch = nullptr;
TfrmTestView *frmTestView = nullptr;
TfrmTestModify *frmTestModify = nullptr;
TfrmTestModifySelectChapter *frmTestModifySelectChapter = nullptr;
TfrmTestUpgrade *frmTestUpgrade = nullptr;
TfrmSetting *frmSetting = nullptr;
TfrmUndo *frmUndo = nullptr;
TfrmFavourite *frmFavourite = nullptr;
SchoolCourier *schoolCourier = nullptr;

bool ReadRecordQuietly(const std::function<void()> &read)
{
    if (schoolCourier)
        return schoolCourier->Read(read);
    read();
    return true;
}

void CreateForms()
{
    CreateFirstForms();
    CreateOtherForms();
}

void CreateFirstForms()
{
    frmMain = new TfrmMain;
    schoolCourier = new SchoolCourier(frmMain);
    frmSetting = new TfrmSetting(frmMain);
}

void CreateOtherForms()
{
    if (frmBigPic)
        return;
    frmBigPic = new TfrmBigPic(frmMain);
    frmWrong = new TfrmWrong(frmMain);
    frmNotice = new TfrmNotice(frmMain);
    frmTesting = new TfrmTesting(frmMain);
    // The hand-in confirmation and the result belong to the exam window, so
    // closing them returns to the exam, not to the main window.
    frmSubmit = new TfrmSubmit(frmTesting);
    frmScore = new TfrmScore(frmTesting);
    frmChapter = new TfrmChapter(frmMain);
    frmSpecial = new TfrmSpecial(frmMain);
    frmUserEdit = new TfrmUserEdit(frmMain);
    frmUserManage = new TfrmUserManage(frmMain);
    frmLogin = new TfrmLogin(frmMain);
    frmScoreManage = new TfrmScoreManage(frmMain);
    frmTestSearch = new TfrmTestSearch(frmMain);
    frmTestView = new TfrmTestView(frmMain);
    frmTestModify = new TfrmTestModify(frmMain);
    frmTestModifySelectChapter = new TfrmTestModifySelectChapter(frmMain);
    frmTestUpgrade = new TfrmTestUpgrade(frmMain);
    frmUndo = new TfrmUndo(frmMain);
    frmFavourite = new TfrmFavourite(frmMain);
    // The settings were loaded before the exam window existed.
    ApplyExamQuestionFontSize(Config.FontSize);
}

void DestroyForms()
{
    delete frmMain;  // owns the other windows
    frmMain = nullptr;
    frmBigPic = nullptr;
    frmWrong = nullptr;
    frmNotice = nullptr;
    frmTesting = nullptr;
    frmSubmit = nullptr;
    frmScore = nullptr;
    frmChapter = nullptr;
    frmSpecial = nullptr;
    frmUserEdit = nullptr;
    frmUserManage = nullptr;
    frmLogin = nullptr;
    frmScoreManage = nullptr;
    frmTestSearch = nullptr;
    frmTestView = nullptr;
    frmTestModify = nullptr;
    frmTestModifySelectChapter = nullptr;
    frmTestUpgrade = nullptr;
    frmSetting = nullptr;
    frmUndo = nullptr;
    frmFavourite = nullptr;
    schoolCourier = nullptr;
}

void ShowWindow(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void ApplyExamQuestionFontSize(int size)
{
    if (frmTesting)
        frmTesting->SetQuestionFontSize(size);
}
