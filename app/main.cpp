#include "app/Application.h"
#include "app/Forms.h"
#include "app/ufrmMain.h"
#include "AHelper/AppSettings.h"
#include "AHelper/QtSpeechService.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/WidgetDialogs.h"
#include "AHelper/Sqlite/SqliteLibrary.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    SetupApplicationLook();
    WidgetDialogs dialogs;
    SetDialogs(&dialogs);

    try {
        LoadSqliteLibrary();
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("无法加载数据库组件 %1：\n%2").arg(GetAppFile(kSqliteLibraryFile), QString::fromStdString(e.what())));
        return 1;
    }
    const QString key = AppSettings::ReadText(QStringLiteral("DbKey"));
    if (key.isEmpty()) {
        ShowError(QStringLiteral("缺少数据库密钥：请在 %1 的 [Main] 段设置 DbKey。").arg(GetAppFile(kConfigFile)));
        return 1;
    }
    Database::SetKey(key.toUtf8());

    QtSpeechService speech;
    SetSpeech(&speech);
    CreateForms();
    frmMain->showMaximized();
    const int rc = app.exec();
    DestroyForms();
    SetSpeech(nullptr);
    return rc;
}
