#pragma once
#include <QString>
#include <functional>

// The one seam between the program and modal boxes, file dialogs, the input
// box and the desktop's URL handler. The application installs the widget
// implementation; tests install one that answers from a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual bool Confirm(const QString &text) = 0;                // "确认", Yes/No
    virtual void Info(const QString &text) = 0;                   // "提示", OK
    virtual void Error(const QString &text) = 0;                  // error box of a failed action
    virtual QString OpenFile(const QString &caption, const QString &filter) = 0;  // empty: cancelled
    virtual QString SaveFile(const QString &caption, const QString &filter, const QString &suggested) = 0;
    virtual QString OpenFolder(const QString &caption) = 0;
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    virtual void OpenUrl(const QString &url) = 0;
};

// Installs the seam (not owned); nullptr restores the silent default.
void SetDialogs(Dialogs *dialogs);
Dialogs &CurrentDialogs();
bool DialogsInstalled();

// Message boxes. Texts use "\r\r" between paragraphs.
bool ShowConfirm(const QString &text);
void ShowInfo(const QString &text);
void ShowError(const QString &text);

// Runs a user action; an error thrown by it ends the action and is shown in
// the error box. Returns false when the action failed.
bool RunAction(const std::function<void()> &action);
