#pragma once
#include <QString>
#include <QWidget>
#include <QtGlobal>

// The control of a window by its object name; a test cannot go on without it.
template <typename T>
T *FindControl(QWidget *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}
