#include "exam/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

// The frame a window manager adds: known once the window was shown, else a
// title bar and thin borders are assumed.
QMargins frameOf(const QWidget *window)
{
    if (window->isVisible() && window->windowHandle()) {
        const QMargins m = window->windowHandle()->frameMargins();
        if (!m.isNull())
            return m;
    }
    return QMargins(4, 32, 4, 4);
}

// A dialog opens on the screen of the window it belongs to.
QScreen *screenOf(const QWidget *window)
{
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible() && parent->screen())
        return parent->screen();
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

}  // namespace

QScrollArea *ScrollingContent(QWidget *window, QWidget *content, bool resizable)
{
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scrollContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(resizable);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return scroll;
}

void PlaceOnScreen(QWidget *window, QSize preferred, bool fixed)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    const QSize size = preferred.boundedTo(room).expandedTo(QSize(1, 1));
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size.expandedTo(window->minimumSize()).boundedTo(room));

    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QPoint centre = parent && parent->isVisible() ? parent->geometry().center() : area.center();
    QRect outer(QPoint(0, 0), window->size().grownBy(frame));
    outer.moveCenter(centre);
    // Inside the available area, the title bar first.
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    window->move(outer.topLeft());
}
