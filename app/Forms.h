#pragma once
#include <functional>

// Every window of the program is created once at start-up, in a fixed
// order, and lives until the program ends; closing a dialog only hides it.
class TfrmMain;
class TfrmBigPic;
class TfrmWrong;
class TfrmNotice;
class TfrmTesting;
class TfrmSubmit;
class TfrmScore;
class TfrmChapter;
class TfrmSpecial;
class TfrmUserEdit;
class TfrmUserManage;
class TfrmLogin;
class TfrmScoreManage;
class TfrmTestSearch;
class TfrmTestView;
class TfrmTestModify;
class TfrmTestModifySelectChapter;
class TfrmTestUpgrade;
class TfrmSetting;
class TfrmUndo;
class TfrmFavourite;
class SchoolCourier;

extern TfrmMain *frmMain;
extern TfrmBigPic *frmBigPic;
extern TfrmWrong *frmWrong;
extern TfrmNotice *frmNotice;
extern TfrmTesting *frmTesting;
extern TfrmSubmit *frmSubmit;
extern TfrmScore *frmScore;
extern TfrmChapter *frmChapter;
extern TfrmSpecial *frmSpecial;
extern TfrmUserEdit *frmUserEdit;
extern TfrmUserManage *frmUserManage;
extern TfrmLogin *frmLogin;
extern TfrmScoreManage *frmScoreManage;
extern TfrmTestSearch *frmTestSearch;
extern TfrmTestView *frmTestView;
extern TfrmTestModify *frmTestModify;
extern TfrmTestModifySelectChapter *frmTestModifySelectChapter;
extern TfrmTestUpgrade *frmTestUpgrade;
extern TfrmSetting *frmSetting;
extern TfrmUndo *frmUndo;
extern TfrmFavourite *frmFavourite;
// Sends on what waits for the school's server (owned by the main window).
extern SchoolCourier *schoolCourier;

// Reads the examinee's record (on the school's server while a session is
// open). A server that is away makes it return false, quietly, instead of
// an error: the caller says so where the result would have been shown.
bool ReadRecordQuietly(const std::function<void()> &read);

// Creates every window: CreateFirstForms, then CreateOtherForms.
void CreateForms();
// The windows the first screen needs: the main window, and the settings
// dialog, whose creation loads every setting.
void CreateFirstForms();
// The other windows, in the start-up order. The program makes them once its
// main window is on screen, so that they do not delay it.
void CreateOtherForms();
// Deletes them again (tests create a fresh set per case).
void DestroyForms();
// Shows a non-modal window, bringing it forward if it is already open.
class QWidget;
void ShowWindow(QWidget *window);
// Font size of the exam window's question text (no-op before it exists).
void ApplyExamQuestionFontSize(int size);
