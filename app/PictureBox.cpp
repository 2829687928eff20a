#include "app/PictureBox.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QMovie>
#include <algorithm>

PictureBox::PictureBox(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(10, 10);
}

PictureBox::~PictureBox()
{
    Clear();
}

void PictureBox::Clear()
{
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
        m_movie = nullptr;
    }
    delete m_buffer;
    m_buffer = nullptr;
    m_still = QPixmap();
    m_bytes.clear();
    m_name.clear();
    QLabel::clear();
}

bool PictureBox::SetPicture(const QByteArray &bytes, const QString &name)
{
    Clear();
    const QString lower = name.toLower();
    if (bytes.isEmpty())
        return false;
    if (lower.contains(QLatin1String("jpg")) || lower.contains(QLatin1String("jpeg"))) {
        QImage image;
        if (!image.loadFromData(bytes, "JPEG") && !image.loadFromData(bytes))
            return false;
        m_still = QPixmap::fromImage(image);
        m_bytes = bytes;
        m_name = name;
        refreshStill();
        return true;
    }
    if (lower.contains(QLatin1String("gif"))) {
        m_buffer = new QBuffer;
        m_buffer->setData(bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_movie = new QMovie(m_buffer, "GIF");
        if (!m_movie->isValid()) {
            Clear();
            return false;
        }
        m_movie->jumpToFrame(0);
        m_still = m_movie->currentPixmap();
        m_bytes = bytes;
        m_name = name;
        setMovie(m_movie);
        if (m_stretch)
            m_movie->setScaledSize(size());
        m_movie->start();
        return true;
    }
    return false;
}

bool PictureBox::HasPicture() const
{
    return !m_still.isNull();
}

QSize PictureBox::PictureSize() const
{
    return m_still.size();
}

QPixmap PictureBox::CurrentPixmap() const
{
    return m_movie ? m_movie->currentPixmap() : m_still;
}

void PictureBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    refreshStill();
}

void PictureBox::refreshStill()
{
    if (m_movie) {
        m_movie->setScaledSize(m_stretch ? size() : QSize());
        return;
    }
    if (m_still.isNull())
        return;
    setPixmap(m_stretch ? m_still.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : m_still);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refreshStill();
}

void PictureBox::setMovable(bool movable)
{
    m_movable = movable;
    setMouseTracking(movable);
}

Qt::CursorShape PictureBox::ShapeAt(const QPoint &pos) const
{
    const int x = pos.x(), y = pos.y(), w = width(), h = height(), e = 4;
    const bool left = x < e, right = x > w - e, top = y < e, bottom = y > h - e;
    if ((top && left) || (bottom && right))
        return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left))
        return Qt::SizeBDiagCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    return Qt::SizeAllCursor;
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    hasDown = true;
    m_moved = false;
    oldX = int(event->position().x());
    oldY = int(event->position().y());
    m_dragShape = m_movable ? ShapeAt(event->position().toPoint()) : Qt::ArrowCursor;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (!m_movable) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    if (!hasDown) {
        setCursor(ShapeAt(p));
        return;
    }
    m_moved = true;
    QWidget *host = parentWidget();
    if (m_dragShape == Qt::SizeAllCursor) {
        move(pos() + QPoint(p.x() - oldX, p.y() - oldY));
    } else {
        // The top-left corner stays where it is whichever edge was grabbed.
        const int maxW = host ? host->width() - x() : p.x();
        const int maxH = host ? host->height() - y() : p.y();
        resize(std::clamp(p.x(), 10, std::max(10, maxW)), std::clamp(p.y(), 10, std::max(10, maxH)));
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasClick = hasDown && !m_moved;
    hasDown = false;
    QLabel::mouseReleaseEvent(event);
    if (wasClick && event->button() == Qt::LeftButton)
        emit clicked();
}
