#include "AHelper/PictureFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 kMiB = 1024 * 1024;

QString tooLarge(const QString &path)
{
    return QStringLiteral("图片文件 %1 超过了 %2 MB 的上限，不能保存到题库。\r\r请先把图片缩小后再试。")
        .arg(path)
        .arg(kMaxPictureBytes / kMiB);
}
}  // namespace

bool ReadPictureFile(const QString &path, QByteArray *bytes, QString *error)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到图片文件 %1。").arg(path);
        return false;
    }
    if (info.size() > kMaxPictureBytes) {
        *error = tooLarge(path);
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
        bytes->clear();
        *error = tooLarge(path);
        return false;
    }
    return true;
}
