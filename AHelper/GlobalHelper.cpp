/*
 * Sends every message box, file or folder dialog, input box and URL open through one replaceable
 * Dialogs object. Until the application installs one, a silent object answers instead.
 * ShowConfirm, ShowInfo and ShowError forward to whichever object is current at the moment of the
 * call. RunAction turns an exception thrown by a user action into an error box and a false result.
 */
#include "AHelper/GlobalHelper.h"

#include <QDebug>
#include <cxxabi.h>
#include <exception>

namespace {

// Used before the application installs its boxes: nothing is shown, a
// confirmation is refused.
class SilentDialogs : public Dialogs
{
public:
    // Silent answers: refuse every confirmation and input, show nothing, and return empty paths.
    // Errors still go to the debug log.
    bool Confirm(const QString &) override { return false; }
    void Info(const QString &) override {}
    void Error(const QString &text) override { qWarning().noquote() << text; }
    QString OpenFile(const QString &, const QString &) override { return {}; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString OpenFolder(const QString &) override { return {}; }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    void OpenUrl(const QString &) override {}
};

SilentDialogs g_silent;
// Not owned; whoever installs it must keep it alive until it is replaced or reset.
Dialogs *g_dialogs = nullptr;

}  // namespace

void SetDialogs(Dialogs *dialogs)
{
    g_dialogs = dialogs;
}

bool DialogsInstalled()
{
    return g_dialogs != nullptr;
}

Dialogs &CurrentDialogs()
{
    // Chosen on each call, so installing or removing takes effect at once.
    return g_dialogs ? *g_dialogs : g_silent;
}

bool ShowConfirm(const QString &text)
{
    return CurrentDialogs().Confirm(text);
}

void ShowInfo(const QString &text)
{
    CurrentDialogs().Info(text);
}

void ShowError(const QString &text)
{
    CurrentDialogs().Error(text);
}

bool RunAction(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (abi::__forced_unwind &) {
        throw;  // a thread being cancelled must unwind to its end
    } catch (const std::exception &e) {
        // The exception's message text becomes the box's text. ReadPictureFile's runtime_error,
        // for example, shows its size or missing-file message here.
        ShowError(QString::fromStdString(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}
