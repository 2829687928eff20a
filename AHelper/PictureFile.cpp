/*
 * Reads question pictures from disk under the size cap kMaxPictureBytes and describes any refusal
 * as a message for the user. PictureFileProblem checks the size only. Of the two ReadPictureFile
 * forms, one returns false with the message and the other throws it as std::runtime_error.
 */
#include "AHelper/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
constexpr qint64 kMiB = 1024 * 1024;

QString tooLarge(const QString &path, qint64 size)
{
    // The size is shown in MB with one decimal and the limit in whole MB by integer division.
    // 3,670,016 bytes, for example, shows as 3.5.
    return QStringLiteral("图片文件“%1”有 %2 MB，超过了 %3 MB 的上限，不能保存为试题图片。请先把图片缩小后再试。")
        .arg(QFileInfo(path).fileName())
        .arg(double(size) / kMiB, 0, 'f', 1)
        .arg(kMaxPictureBytes / kMiB);
}
}  // namespace

QString PictureFileProblem(const QString &path)
{
    // A missing file reports size 0 and so passes this check; only ReadPictureFile reports it as
    // missing.
    const qint64 size = QFileInfo(path).size();
    return size > kMaxPictureBytes ? tooLarge(path, size) : QString();
}

bool ReadPictureFile(const QString &path, QByteArray *bytes, QString *error)
{
    // Cleared first, so every failure returns an empty buffer and never a partial picture.
    bytes->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        *error = QStringLiteral("找不到图片文件 %1。").arg(path);
        return false;
    }
    if (info.size() > kMaxPictureBytes) {
        *error = tooLarge(path, info.size());
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取图片文件 %1：%2").arg(path, f.errorString());
        return false;
    }
    // Read at most one byte past the limit: the file may have grown since.
    *bytes = f.read(kMaxPictureBytes + 1);
    if (bytes->size() > kMaxPictureBytes) {
        const qint64 size = bytes->size();
        bytes->clear();
        *error = tooLarge(path, size);
        return false;
    }
    return true;
}

QByteArray ReadPictureFile(const QString &path)
{
    QByteArray bytes;
    QString error;
    if (!ReadPictureFile(path, &bytes, &error))
        throw std::runtime_error(error.toStdString());
    return bytes;
}
