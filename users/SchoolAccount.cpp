/*
 * Derives an examinee's server role name from the name alone, so names that are equal after
 * trimming and NFKC share one role.
 */
#include "users/SchoolAccount.h"

#include <QCryptographicHash>

QString SchoolRoleName(const QString &name)
{
    const QByteArray utf8 = name.trimmed().normalized(QString::NormalizationForm_KC).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("examinee_") + QString::fromLatin1(hash.left(24));
}
