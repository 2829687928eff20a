#include "bank/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

QWidget *ScrollingContent(QWidget *window)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("scrollContent"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *content = new QWidget(area);
    content->setObjectName(QStringLiteral("content"));
    area->setWidget(content);
    outer->addWidget(area);
    return content;
}

void AddBelowContent(QWidget *window, QWidget *widget, bool alignRight)
{
    auto *outer = qobject_cast<QVBoxLayout *>(window->layout());
    if (!outer)
        return;
    auto *row = new QHBoxLayout;
    const int margin = window->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    row->setContentsMargins(margin, 0, margin, margin);
    if (alignRight)
        row->addStretch(1);
    row->addWidget(widget, alignRight ? 0 : 1);
    outer->addLayout(row);
}

QScrollArea *ContentScrollArea(QWidget *window)
{
    return window->findChild<QScrollArea *>(QStringLiteral("scrollContent"), Qt::FindDirectChildrenOnly);
}

void FitToScreen(QWidget *window)
{
    const QScreen *screen = window->windowHandle() && window->windowHandle()->screen() ? window->windowHandle()->screen()
                                                                                        : QGuiApplication::primaryScreen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    // The frame (title bar, borders) is known once the window has been shown;
    // before, a title bar and thin borders are assumed.
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (frame.isEmpty())
        frame = QSize(8, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    const QSize room(std::max(1, area.width() - frame.width()), std::max(1, area.height() - frame.height()));
    const QSize size = window->size().boundedTo(room);
    if (size != window->size()) {
        // A window of fixed size (a dialog with a fixed border) stays fixed, smaller.
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(size);
        else
            window->resize(size);
    }
    QRect outer = window->frameGeometry();
    outer.setSize(size + frame);
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    if (outer.topLeft() != window->frameGeometry().topLeft())
        window->move(outer.topLeft());
}

void GrowToContent(QWidget *window)
{
    QScrollArea *area = ContentScrollArea(window);
    if (!window->isVisible() || !area || !area->widget())
        return;
    // What the content needs now, with the border around the scroll area's
    // view; the scroll area keeps its content's old size hint.
    const QSize border = window->size() - area->viewport()->size();
    window->setFixedSize((area->widget()->sizeHint() + border).expandedTo(window->size()));
    FitToScreen(window);
}
