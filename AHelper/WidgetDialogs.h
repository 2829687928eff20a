#pragma once
#include "AHelper/GlobalHelper.h"

// Modal boxes and file dialogs of the desktop, owned by the active window.
class WidgetDialogs : public Dialogs
{
public:
    bool Confirm(const QString &text) override;
    void Info(const QString &text) override;
    void Error(const QString &text) override;
    QString OpenFile(const QString &caption, const QString &filter) override;
    QString SaveFile(const QString &caption, const QString &filter, const QString &suggested) override;
    QString OpenFolder(const QString &caption) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    void OpenUrl(const QString &url) override;
};
