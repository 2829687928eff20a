#include "app/NavBar.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kTitleIcon = 28;
constexpr int kTitleFrame = 8;  // the skins' padding and focus border, above and below

}  // namespace

NavBar::NavBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sfrmbr1"));
    setAccessibleName(QStringLiteral("导航栏"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_layout->addStretch(1);
}

void NavBar::addItem(int tag, const QString &caption, const QIcon &icon)
{
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto *title = new QToolButton(this);
    title->setObjectName(QStringLiteral("navItem%1").arg(tag));
    title->setText(text);
    title->setAccessibleName(text.simplified());
    title->setIcon(icon);
    title->setIconSize(QSize(kTitleIcon, kTitleIcon));
    title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    title->setCheckable(true);
    // As high as its caption (in the titles' bold) and icon need, and no
    // higher, so that an open group's whole practice tree fits beside the
    // titles on a 768-pixel screen.
    QFont bold = title->font();
    bold.setBold(true);
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    title->setFixedHeight(std::max(kTitleIcon, lines * QFontMetrics(bold).lineSpacing()) + kTitleFrame);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title->setProperty("navTitle", true);
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("navFrameHolder%1").arg(tag));
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holder->hide();
    const int at = m_layout->count() - 1;  // before the stretch
    m_layout->insertWidget(at, title);
    m_layout->insertWidget(at + 1, holder, 0);
    m_items.push_back({tag, title, holder, nullptr});
    // The pointer, Space and a screen reader's toggle action all toggle the
    // title; its new state opens or closes the item.
    connect(title, &QToolButton::toggled, this, [this, tag](bool on) {
        if (m_syncing)
            return;
        if (on)
            openItem(tag);
        else if (m_openTag == tag)
            closeAll();
    });
    title->installEventFilter(this);
}

bool NavBar::eventFilter(QObject *watched, QEvent *event)
{
    // Enter acts on a focused title as Space does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *title = qobject_cast<QToolButton *>(watched);
        if (title && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            title->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

NavBar::Item *NavBar::find(int tag)
{
    for (Item &i : m_items)
        if (i.tag == tag)
            return &i;
    return nullptr;
}

const NavBar::Item *NavBar::find(int tag) const
{
    for (const Item &i : m_items)
        if (i.tag == tag)
            return &i;
    return nullptr;
}

QToolButton *NavBar::titleButton(int tag) const
{
    const Item *i = find(tag);
    return i ? i->title : nullptr;
}

void NavBar::setItemVisible(int tag, bool visible)
{
    if (Item *i = find(tag)) {
        i->title->setVisible(visible);
        if (!visible && m_openTag == tag)
            closeAll();
    }
}

bool NavBar::isItemVisible(int tag) const
{
    const Item *i = find(tag);
    return i && !i->title->isHidden();
}

QWidget *NavBar::openFrame() const
{
    const Item *i = find(m_openTag);
    return i ? i->frame.data() : nullptr;
}

void NavBar::closeAll()
{
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    for (Item &i : m_items) {
        i.title->setChecked(false);
        i.holder->hide();
        if (i.frame)
            i.frame->deleteLater();
        i.frame = nullptr;
    }
    m_openTag = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        m_layout->setStretch(i, 0);
    m_layout->setStretch(m_layout->count() - 1, 1);
}

void NavBar::openItem(int tag)
{
    Item *item = find(tag);
    if (!item || item->title->isHidden())
        return;
    closeAll();
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    m_openTag = tag;
    item->title->setChecked(true);
    if (m_factory) {
        QWidget *frame = m_factory(tag, item->holder);
        if (frame) {
            frame->setAccessibleName(item->title->accessibleName());
            item->holder->layout()->addWidget(frame);
            item->frame = frame;
            placeInTabOrder(*item);
        }
    }
    // The open frame keeps a usable height; the bar scrolls when the screen is short.
    // A frame that asks for more (a tree that shows every entry) gets it.
    item->holder->setMinimumHeight(
        item->frame ? std::max(std::min(item->frame->sizeHint().height(), 200), item->frame->minimumSizeHint().height()) : 0);
    item->holder->show();
    // The open frame takes the free height.
    m_layout->setStretch(m_layout->count() - 1, 0);
    m_layout->setStretch(m_layout->indexOf(item->holder), 1);
}

void NavBar::placeInTabOrder(const Item &item)
{
    // A new frame's controls come right after its title, before the next title.
    QList<QWidget *> focusable;
    for (QWidget *w : item.frame->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus)
            focusable << w;
    if (focusable.isEmpty())
        return;
    QWidget *previous = item.title;
    for (QWidget *w : focusable) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    const int at = int(&item - m_items.constData());
    for (int next = at + 1; next < m_items.size(); ++next)
        if (!m_items[next].title->isHidden()) {
            QWidget::setTabOrder(previous, m_items[next].title);
            break;
        }
}
