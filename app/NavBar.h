#pragma once
#include <QIcon>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QToolButton;
class QVBoxLayout;

// A collapsible bar of titled items; opening an item asks for its frame and
// shows it under the title. At most one item is open; clicking the open
// item's title closes it. Frames are created anew on every opening.
class NavBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavBar(QWidget *parent = nullptr);

    using FrameFactory = std::function<QWidget *(int tag, QWidget *parent)>;
    void setFrameFactory(FrameFactory factory) { m_factory = std::move(factory); }

    void addItem(int tag, const QString &caption, const QIcon &icon);
    void setItemVisible(int tag, bool visible);
    bool isItemVisible(int tag) const;
    int itemCount() const { return int(m_items.size()); }
    QToolButton *titleButton(int tag) const;

    void openItem(int tag);  // opens it, closing any other
    void closeAll();
    int openTag() const { return m_openTag; }  // 0 when none is open
    QWidget *openFrame() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        int tag;
        QToolButton *title;
        QWidget *holder;  // hosts the frame while open
        QPointer<QWidget> frame;
    };
    Item *find(int tag);
    const Item *find(int tag) const;
    void placeInTabOrder(const Item &item);

    QVector<Item> m_items;
    QVBoxLayout *m_layout;
    FrameFactory m_factory;
    int m_openTag = 0;
    bool m_syncing = false;  // check states being set by the bar itself
};
