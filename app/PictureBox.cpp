#include "app/PictureBox.h"

#include <QBuffer>
#include <QCache>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <algorithm>

namespace {

bool isJpeg(const QString &lowerName)
{
    return lowerName.contains(QLatin1String("jpg")) || lowerName.contains(QLatin1String("jpeg"));
}

// Decoded still pictures by content and size; about 16 MB of pixels.
QCache<QString, QImage> &stillCache()
{
    static QCache<QString, QImage> cache(16 * 1024 * 1024);
    return cache;
}

int g_decodes = 0;

QString cacheKey(const QByteArray &bytes, const QSize &size)
{
    return QString::number(qHash(bytes), 16) + QLatin1Char('/') + QString::number(bytes.size()) + QLatin1Char('/')
        + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

// The picture at target size (the stored size when target is empty); JPEG
// decodes straight to a smaller size, which costs a fraction of a full decode.
QImage decodeStill(const QByteArray &bytes, const QSize &target)
{
    const QString key = cacheKey(bytes, target);
    if (const QImage *hit = stillCache().object(key))
        return *hit;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (target.isValid() && !target.isEmpty())
        reader.setScaledSize(target);
    QImage image = reader.read();
    ++g_decodes;
    if (image.isNull())
        return image;
    auto *kept = new QImage(image);
    stillCache().insert(key, kept, int(std::min<qsizetype>(kept->sizeInBytes(), INT_MAX)));
    return image;
}

QSize storedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.size() : QSize();
}

QSize pixelSize(const QSize &size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return (QSizeF(size) * ratio).toSize();
}

}  // namespace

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
    m_natural = QSize();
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
    if (isJpeg(lower)) {
        const QSize natural = storedSize(bytes);
        if (!natural.isValid())
            return false;
        m_bytes = bytes;
        m_name = name;
        m_natural = natural;
        refreshStill();
        if (m_still.isNull()) {
            Clear();
            return false;
        }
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
        m_natural = m_still.size();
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

void PictureBox::Predecode(const QByteArray &bytes, const QString &name, const QSize &boxSize)
{
    if (!bytes.isEmpty() && isJpeg(name.toLower()))
        decodeStill(bytes, pixelSize(boxSize));
}

int PictureBox::DecodeCount()
{
    return g_decodes;
}

bool PictureBox::HasPicture() const
{
    return !m_still.isNull();
}

QSize PictureBox::PictureSize() const
{
    return m_natural;
}

QPixmap PictureBox::CurrentPixmap() const
{
    return m_movie ? m_movie->currentPixmap() : m_still;
}

void PictureBox::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    refreshStill();
}

void PictureBox::refreshStill()
{
    if (m_movie) {
        m_movie->setScaledSize(m_stretch ? size() : QSize());
        return;
    }
    if (m_bytes.isEmpty())
        return;
    QImage image = decodeStill(m_bytes, m_stretch ? pixelSize(size()) : QSize());
    image.setDevicePixelRatio(m_stretch && qApp ? qApp->devicePixelRatio() : 1.0);
    m_still = QPixmap::fromImage(std::move(image));
    setPixmap(m_still);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_stretch)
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
    m_placedByUser = true;
    QWidget *host = parentWidget();
    if (m_dragShape == Qt::SizeAllCursor) {
        QPoint to = pos() + QPoint(p.x() - oldX, p.y() - oldY);
        // However far it is dragged, the box stays inside its host.
        if (host) {
            to.setX(std::clamp(to.x(), 0, std::max(0, host->width() - width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, host->height() - height())));
        }
        move(to);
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
    else if (m_moved)
        emit placedByUser();
}
