#include "tests/support/TestScreens.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

const QList<TestScreen> &TestScreens()
{
    static const QList<TestScreen> screens = {
        {"1366x768 100%", {1366, 768}, 1.0},  // the primary screen
        {"1024x768 100%", {1024, 768}, 1.0},
        {"1024x600 100%", {1024, 600}, 1.0},
        {"1024x600 125%", {819, 480}, 1.25},
        {"1024x600 150%", {683, 400}, 1.5},
        {"1024x600 200%", {512, 300}, 2.0},
        {"1366x768 125%", {1093, 614}, 1.25},
        {"1366x768 150%", {911, 512}, 1.5},
        {"1366x768 200%", {683, 384}, 2.0},
    };
    return screens;
}

QString UseTestScreens()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("offscreen"))
        return QString();
    QJsonArray list;
    int x = 0;
    for (const TestScreen &s : TestScreens()) {
        list.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(s.name)},
                                {QStringLiteral("x"), x},
                                {QStringLiteral("y"), 0},
                                {QStringLiteral("width"), s.logicalSize.width()},
                                {QStringLiteral("height"), s.logicalSize.height()},
                                {QStringLiteral("logicalDpi"), 96},
                                {QStringLiteral("dpr"), s.scale}});
        x += s.logicalSize.width();
    }
    // One file per process: test programs run side by side.
    const QString path = QDir::temp().filePath(QStringLiteral("trainer-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    return path;
}

QScreen *FindTestScreen(const char *name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    return nullptr;
}

namespace {

// The part of w's rectangle that its ancestors up to the window show, in w's coordinates.
QRect shownPart(QWidget *w)
{
    QRect shown = w->rect();
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        QWidget *parent = p->parentWidget();
        const QRect inParent = QRect(w->mapTo(parent, shown.topLeft()), shown.size()) & parent->rect();
        shown = QRect(w->mapFrom(parent, inParent.topLeft()), inParent.size());
        if (shown.isEmpty())
            break;
    }
    return shown;
}

void scrollIntoView(QScrollArea *scroll, QWidget *c)
{
    const QRect r(c->mapTo(scroll->widget(), QPoint(0, 0)), c->size());
    const QSize view = scroll->viewport()->size();
    QScrollBar *h = scroll->horizontalScrollBar();
    QScrollBar *v = scroll->verticalScrollBar();
    if (r.right() >= h->value() + view.width())
        h->setValue(r.right() - view.width() + 1);
    if (r.left() < h->value())
        h->setValue(r.left());
    if (r.bottom() >= v->value() + view.height())
        v->setValue(r.bottom() - view.height() + 1);
    if (r.top() < v->value())
        v->setValue(r.top());
}

}  // namespace

QString FitProblem(QWidget *window, const QList<QWidget *> &controls)
{
    // Layouts and scroll bars settle over a few rounds of posted events.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QScreen *screen = window->screen();
    if (!screen)
        return QStringLiteral("no screen");
    const QRect area = screen->availableGeometry();
    if (!area.contains(window->frameGeometry()))
        return QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen %6 (%7x%8)")
            .arg(window->objectName())
            .arg(window->frameGeometry().x())
            .arg(window->frameGeometry().y())
            .arg(window->frameGeometry().width())
            .arg(window->frameGeometry().height())
            .arg(screen->name())
            .arg(area.width())
            .arg(area.height());
    for (QWidget *c : controls) {
        if (!c->isVisibleTo(window))
            return c->objectName() + QStringLiteral(" is hidden");
        // Each scroll area around the control scrolls all of it into view, the innermost first.
        for (QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(p); scroll && scroll->widget()) {
                scrollIntoView(scroll, c);
                QCoreApplication::processEvents();
            }
        if (shownPart(c) != c->rect()) {
            QString chain;
            for (QWidget *p = c; p; p = p->parentWidget())
                chain += QStringLiteral(" < %1 %2,%3 %4x%5").arg(p->objectName()).arg(p->x()).arg(p->y()).arg(p->width()).arg(p->height());
            return QStringLiteral("%1 is cut off: %2x%3 of %4x%5 shown;%6")
                .arg(c->objectName())
                .arg(shownPart(c).width())
                .arg(shownPart(c).height())
                .arg(c->width())
                .arg(c->height())
                .arg(chain);
        }
    }
    return QString();
}
