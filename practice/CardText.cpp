/*
 * Builds, parses and edits answer-card cell texts, and turns a cell's state into points, a colour
 * test and spoken text. For example, BuildCardCell(12, "305", "t") gives "12{305}[]【-1】《t》", which
 * ParseCardCell splits back into its pieces. The other functions are small helpers for the
 * practice and exam windows: question kind, multiple-choice toggling, key-to-answer mapping,
 * question text and percentage text.
 */
#include "practice/CardText.h"
#include "AHelper/StringHelper.h"

QString BuildCardCell(int number, const QString &id, const QString &table)
{
    // Every new cell starts with an empty answer and state -1.
    return QString::number(number) + QLatin1Char('{') + id + QLatin1Char('}') + QStringLiteral("[]")
        + QStringLiteral("【-1】") + QStringLiteral("《") + table + QStringLiteral("》");
}

CardCell ParseCardCell(const QString &text)
{
    CardCell c;
    // toInt gives 0 when the text before "{" is not a number.
    c.number = CopyBefore(text, 0, QStringLiteral("{")).toInt();
    c.id = CopyBetween(text, QStringLiteral("{"), QStringLiteral("}"));
    c.answer = CopyBetween(text, QStringLiteral("["), QStringLiteral("]"));
    c.state = CopyBetween(text, QStringLiteral("【"), QStringLiteral("】"));
    c.table = CopyBetween(text, QStringLiteral("《"), QStringLiteral("》"));
    return c;
}

static QString replaceFirst(QString text, const QString &from, const QString &to)
{
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
    return text;
}

QString ReplaceCardAnswer(const QString &text, const QString &oldAnswer, const QString &oldState,
                          const QString &newAnswer, const QString &newState)
{
    // Both pieces are matched together with their brackets, so an answer is never confused with a
    // state. The state replacement works on the result of the first step. For example,
    // "12{305}[]【-1】《t》" with "", "-1" → "A", "1" becomes "12{305}[A]【1】《t》".
    QString t = replaceFirst(text, QLatin1Char('[') + oldAnswer + QLatin1Char(']'), QLatin1Char('[') + newAnswer + QLatin1Char(']'));
    return replaceFirst(t, QStringLiteral("【") + oldState + QStringLiteral("】"), QStringLiteral("【") + newState + QStringLiteral("】"));
}

int CardPoints(const QString &text)
{
    const int state = CopyBetween(text, QStringLiteral("【"), QStringLiteral("】")).toInt();
    // A state of "-1", an empty state or a non-numeric state all give 0.
    return state == 1 || state == 2 ? state : 0;
}

bool CardIsRight(const QString &text)
{
    // Looks for the marker anywhere in the text, not only in the state piece.
    return text.contains(QStringLiteral("【1】")) || text.contains(QStringLiteral("【2】"));
}

bool CardIsWrong(const QString &text)
{
    return text.contains(QStringLiteral("【0】"));
}

QString CardCellSpoken(int number, const QString &text)
{
    const QString state = CardIsRight(text) ? QStringLiteral("答对") : CardIsWrong(text) ? QStringLiteral("答错") : QStringLiteral("未做");
    return QStringLiteral("第 %1 题，").arg(number) + state;
}

int QuestionKind(const QString &specialId)
{
    const QString up = specialId.toUpper();
    // Later checks override earlier ones: "CD" gives 2, and "ce" gives 3 after upper-casing.
    int kind = 0;
    if (up.contains(QLatin1Char('C')))
        kind = 1;
    if (up.contains(QLatin1Char('D')))
        kind = 2;
    if (up.contains(QLatin1Char('E')))
        kind = 3;
    return kind;
}

QString ToggleChoice(const QString &selection, const QString &key)
{
    QString s = selection;
    // Any key other than "OK" is added if absent and removed if present. The result is then
    // rebuilt in A-D order, dropping other characters. For example, "CA" with "B" gives "ABC", and
    // "ABC" with "B" gives "AC".
    if (key != QLatin1String("OK")) {
        const qsizetype at = s.indexOf(key);
        if (at >= 0)
            s.remove(at, key.size());
        else
            s += key;
    }
    QString ordered;
    for (const QChar letter : QStringLiteral("ABCD"))
        if (s.contains(letter))
            ordered += letter;
    return ordered;
}

QString AnswerForKey(int key, int testType)
{
    if (testType == 1 || testType == 2) {
        // Qt's key codes for A to D are consecutive, so the offset maps directly to a letter. O
        // counts only for multiple choice.
        if (key >= Qt::Key_A && key <= Qt::Key_D)
            return QString(QChar(char16_t(u'A' + (key - Qt::Key_A))));
        if (key == Qt::Key_O && testType == 2)
            return QStringLiteral("OK");
    } else if (testType == 3) {
        if (key == Qt::Key_A)
            return QStringLiteral("对");
        if (key == Qt::Key_B)
            return QStringLiteral("错");
    }
    return QString();
}

QString QuestionText(int number, const QString &question, const QString &specialId, const QString &a,
                     const QString &b, const QString &c, const QString &d)
{
    // Lines are separated by "\r", with a blank line after the question. True/false questions (E)
    // get no option lines.
    QString text = QString::number(number) + QStringLiteral(". ") + question + QStringLiteral("\r\r");
    if (!specialId.toUpper().contains(QLatin1Char('E')))
        text += QStringLiteral("A. ") + a + QStringLiteral("\r") + QStringLiteral("B. ") + b + QStringLiteral("\r")
            + QStringLiteral("C. ") + c + QStringLiteral("\r") + QStringLiteral("D. ") + d;
    return text;
}

QString RightPercent(int right, int total)
{
    // For example, 9 of 10 gives "90.00%". A total of 0 skips the division.
    const double share = total > 0 ? 100.0 * right / total : 0.0;
    return QString::number(share, 'f', 2) + QLatin1Char('%');
}
