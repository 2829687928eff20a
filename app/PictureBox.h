#pragma once
#include <QByteArray>
#include <QLabel>
#include <QPixmap>

class QBuffer;
class QMovie;

// The one picture loader: shows a question picture from its bytes, JPEG or
// (animated) GIF as its name announces, and can be dragged and resized
// inside its parent when movable. Still pictures are decoded at the size
// shown and kept in a small process-wide cache, so a picture decoded ahead
// (Predecode) shows without decoding again.
class PictureBox : public QLabel
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // The format is taken from the lower-cased name: "jpg" → JPEG, "gif" →
    // animated GIF; anything else, or bytes that do not decode, clears the box.
    // Returns whether a picture is shown.
    bool SetPicture(const QByteArray &bytes, const QString &name);
    void Clear();
    bool HasPicture() const;
    QSize PictureSize() const;  // natural size of the picture shown
    QPixmap CurrentPixmap() const;
    QByteArray PictureBytes() const { return m_bytes; }
    QString PictureName() const { return m_name; }

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    void setMovable(bool movable);
    // Whether the user has moved or resized the box since it was placed.
    bool isPlacedByUser() const { return m_placedByUser; }
    void setPlacedByUser(bool placed) { m_placedByUser = placed; }

    // Decodes a still picture for a stretching box of that size ahead of
    // showing it; other pictures are left alone.
    static void Predecode(const QByteArray &bytes, const QString &name, const QSize &boxSize);
    // Decodes of still pictures done so far (for measurements and tests).
    static int DecodeCount();

    // Pointer shape for a position inside the box (edge zones of 4 pixels).
    Qt::CursorShape ShapeAt(const QPoint &pos) const;

signals:
    void clicked();
    void placedByUser();  // the user moved or resized the box

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshStill();

    QByteArray m_bytes;
    QString m_name;
    QSize m_natural;  // size of a still picture as stored
    QPixmap m_still;  // a still picture at the size shown
    QBuffer *m_buffer = nullptr;
    QMovie *m_movie = nullptr;
    bool m_stretch = false;
    bool m_movable = false;
    bool hasDown = false;
    int oldX = 0, oldY = 0;
    Qt::CursorShape m_dragShape = Qt::ArrowCursor;
    bool m_moved = false;
    bool m_placedByUser = false;
};
