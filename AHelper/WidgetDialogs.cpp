#include "AHelper/WidgetDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

// Message texts separate paragraphs with "\r\r".
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget *owner()
{
    return QApplication::activeWindow();
}

}  // namespace

bool WidgetDialogs::Confirm(const QString &text)
{
    return QMessageBox::question(owner(), QStringLiteral("确认"), displayText(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void WidgetDialogs::Info(const QString &text)
{
    QMessageBox::information(owner(), QStringLiteral("提示"), displayText(text));
}

void WidgetDialogs::Error(const QString &text)
{
    QMessageBox::critical(owner(), QStringLiteral("澄川驾考"), displayText(text));
}

QString WidgetDialogs::OpenFile(const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), caption, QString(), filter);
}

QString WidgetDialogs::SaveFile(const QString &caption, const QString &filter, const QString &suggested)
{
    return QFileDialog::getSaveFileName(owner(), caption, suggested, filter);
}

QString WidgetDialogs::OpenFolder(const QString &caption)
{
    return QFileDialog::getExistingDirectory(owner(), caption);
}

bool WidgetDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

void WidgetDialogs::OpenUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}
