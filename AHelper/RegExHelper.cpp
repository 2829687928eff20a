#include "AHelper/RegExHelper.h"

#include <QRegularExpression>
#include <stdexcept>

QStringList RegExMatches(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid())
        throw std::runtime_error(QStringLiteral("Invalid regular expression %1: %2").arg(pattern, re.errorString()).toStdString());
    QStringList matches;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        matches << it.next().captured(0);
    }
    return matches;
}
