#pragma once
#include <QHeaderView>

// A horizontal header whose first section holds a tick box (the tick box
// for all rows of a list).
class CheckHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit CheckHeader(QWidget *parent = nullptr);
    bool isChecked() const { return m_checked; }
    // Sets the box without announcing it as the user's change.
    void setChecked(bool checked);

signals:
    // The user ticked or unticked the box.
    void checkBoxClicked(bool checked);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_checked = false;
};
