#pragma once
#include <QByteArray>
#include <QString>

// Builds a picture's bytes from data/pictures: name.jpg from name.svg
// (rendered on white, JPEG), name.gif from the frames of name.gif.d (each
// frame an SVG, looped animation). Files already in the final format are read
// unchanged. Throws std::runtime_error when the picture cannot be built.
QByteArray BuildPicture(const QString &pictureDir, const QString &name);

QByteArray RenderSvgToJpeg(const QString &svgPath);
QByteArray RenderGifAnimation(const QString &frameDir);
