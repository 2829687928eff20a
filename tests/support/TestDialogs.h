#pragma once
#include "AHelper/GlobalHelper.h"

#include <QQueue>
#include <QStringList>

// Answers modal boxes from a script and records what they showed.
class TestDialogs : public Dialogs
{
public:
    QQueue<bool> confirmAnswers;       // next answers of Confirm; empty → No
    QQueue<QString> fileAnswers;       // next answers of OpenFile/SaveFile/OpenFolder; empty → cancelled
    QQueue<QString> inputAnswers;      // next answers of InputQuery; empty → cancelled
    QStringList confirms, infos, errors, urls, fileCaptions;

    bool Confirm(const QString &text) override
    {
        confirms << text;
        return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    void Info(const QString &text) override { infos << text; }
    void Error(const QString &text) override { errors << text; }
    QString OpenFile(const QString &caption, const QString &) override { return nextFile(caption); }
    QString SaveFile(const QString &caption, const QString &, const QString &) override { return nextFile(caption); }
    QString OpenFolder(const QString &caption) override { return nextFile(caption); }
    bool InputQuery(const QString &, const QString &, QString &value) override
    {
        if (inputAnswers.isEmpty())
            return false;
        value = inputAnswers.dequeue();
        return true;
    }
    void OpenUrl(const QString &url) override { urls << url; }
    void clear()
    {
        confirms.clear();
        infos.clear();
        errors.clear();
        urls.clear();
        fileCaptions.clear();
        confirmAnswers.clear();
        fileAnswers.clear();
        inputAnswers.clear();
    }

private:
    QString nextFile(const QString &caption)
    {
        fileCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
};
