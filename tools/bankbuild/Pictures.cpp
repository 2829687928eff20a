#include "tools/bankbuild/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gif_lib.h>
#include <stdexcept>
#include <vector>

namespace {

const QSize kCanvas(640, 360);

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QImage renderSvg(const QString &svgPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        fail(QStringLiteral("cannot render %1").arg(svgPath));
    QSize size = renderer.viewBox().size();
    if (size.isEmpty())
        size = kCanvas;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

int writeToBuffer(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

}  // namespace

QByteArray RenderSvgToJpeg(const QString &svgPath)
{
    const QImage image = renderSvg(svgPath);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        fail(QStringLiteral("cannot encode %1 as JPEG").arg(svgPath));
    return bytes;
}

QByteArray RenderGifAnimation(const QString &frameDir)
{
    QDir dir(frameDir);
    const QStringList frames = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (frames.isEmpty())
        fail(QStringLiteral("no frames in %1").arg(frameDir));
    int delay = 60;
    if (QFile::exists(dir.filePath(QStringLiteral("delay"))))
        delay = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("delay")))).trimmed().toInt();
    if (delay <= 0)
        delay = 60;

    std::vector<QImage> images;
    for (const QString &frame : frames)
        images.push_back(renderSvg(dir.filePath(frame)).convertToFormat(QImage::Format_RGB888));
    const int w = images.front().width();
    const int h = images.front().height();

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, writeToBuffer, &error);
    if (!gif)
        fail(QStringLiteral("GIF encoder: %1").arg(QString::fromLatin1(GifErrorString(error))));
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
    // Loop forever.
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    const size_t pixels = size_t(w) * size_t(h);
    std::vector<GifByteType> r(pixels), g(pixels), b(pixels), indexed(pixels);
    for (const QImage &img : images) {
        if (!ok)
            break;
        const QImage frame = img.size() == QSize(w, h) ? img : img.scaled(w, h).convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < h; ++y) {
            const uchar *line = frame.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                r[i] = line[3 * x];
                g[i] = line[3 * x + 1];
                b[i] = line[3 * x + 2];
            }
        }
        int colours = 256;
        GifColorType palette[256];
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, r.data(), g.data(), b.data(), indexed.data(), palette) != GIF_OK) {
            ok = false;
            break;
        }
        ColorMapObject *map = GifMakeMapObject(256, palette);
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = delay;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t extLen = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK
            && EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
        for (int y = 0; ok && y < h; ++y)
            ok = EGifPutLine(gif, indexed.data() + size_t(y) * size_t(w), w) == GIF_OK;
        GifFreeMapObject(map);
    }
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        fail(QStringLiteral("cannot encode the animation %1").arg(frameDir));
    return out;
}

QByteArray BuildPicture(const QString &pictureDir, const QString &name)
{
    QDir dir(pictureDir);
    if (QFile::exists(dir.filePath(name)) && QFileInfo(dir.filePath(name)).isFile())
        return readFile(dir.filePath(name));
    if (name.endsWith(QLatin1String(".jpg")))
        return RenderSvgToJpeg(dir.filePath(name.left(name.size() - 4) + QStringLiteral(".svg")));
    if (name.endsWith(QLatin1String(".gif")))
        return RenderGifAnimation(dir.filePath(name + QStringLiteral(".d")));
    fail(QStringLiteral("picture %1 is neither .jpg nor .gif").arg(name));
}
