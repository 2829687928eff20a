/*
 * Builds the SQL text, bound values and title suffix of each practice run over a group's main
 * view, and the reset updates for a group's chapter tables. Every run selects id and TableName;
 * the runs differ only in their where clause, their order and their suffix. Each returns an empty
 * PracticeRun when the view fails IsCatalogueView, because the view name is pasted into the SQL.
 */
#include "practice/PracticeQueries.h"
#include "AHelper/DriverHelper.h"

namespace {

// Each part, including the last, ends with CRLF.
QString lines(const QStringList &parts)
{
    QString text;
    for (const QString &p : parts)
        text += p + QStringLiteral("\r\n");
    return text;
}

const QString kSelect = QStringLiteral(" select id, TableName ");
const QString kOrdered = QStringLiteral(" order by ChapterID asc, id asc ");
const QString kRandom = QStringLiteral(" order by random() ");

QString from(const QString &mainView)
{
    return QStringLiteral(" from ") + mainView;
}

QString mode(const QString &dialog, bool ordered)
{
    return QStringLiteral("［") + dialog + QStringLiteral(" - ") + (ordered ? QStringLiteral("顺序练习") : QStringLiteral("随机练习"))
        + QStringLiteral("］");
}

bool usable(const QString &mainView)
{
    return IsCatalogueView(mainView);
}

}  // namespace

PracticeRun SequentialRun(const QString &mainView)
{
    // Empty run: no SQL, no values and no suffix.
    if (!usable(mainView))
        return {};
    return {lines({kSelect, from(mainView), QStringLiteral(" order by ChapterID asc, id  asc ")}), {},
            QStringLiteral("［顺序练习］")};
}

PracticeRun RandomRun(const QString &mainView)
{
    if (!usable(mainView))
        return {};
    return {lines({kSelect, from(mainView), kRandom}), {}, QStringLiteral("［随机练习］")};
}

PracticeRun UndoneRun(const QString &mainView, bool ordered)
{
    if (!usable(mainView))
        return {};
    return {lines({kSelect, from(mainView), QStringLiteral(" where isDid = 0 "),
                   ordered ? QStringLiteral(" order by ChapterID asc, id  asc ") : kRandom}),
            {}, mode(QStringLiteral("未做习题"), ordered)};
}

// One placeholder per chapter id, bound in the same order. Example: ids {3, 5} give "ChapterID in
// ( ?,? )" with values 3 and 5.
PracticeRun ChapterRun(const QString &mainView, const QList<int> &chapterIds, bool ordered)
{
    if (!usable(mainView))
        return {};
    QStringList marks;
    QVariantList params;
    for (int id : chapterIds) {
        marks << QStringLiteral("?");
        params << id;
    }
    // No chapter ticked: an empty list that matches nothing.
    return {lines({kSelect, from(mainView), QStringLiteral(" where ChapterID in ( ") + marks.join(QLatin1Char(',')) + QStringLiteral(" ) "),
                   ordered ? kOrdered : kRandom}),
            params, mode(QStringLiteral("章节练习"), ordered)};
}

// Topic conditions are joined with or, so a question matches when its SpecialID contains any given
// letter. Example: letters {A, C} bind "%A%" and "%C%". SQLite's LIKE ignores ASCII case by
// default. Without letters there is no where clause.
PracticeRun SpecialRun(const QString &mainView, const QStringList &topicLetters, bool ordered)
{
    if (!usable(mainView))
        return {};
    QStringList parts = {kSelect, from(mainView)};
    QStringList conditions;
    QVariantList params;
    for (const QString &letter : topicLetters) {
        conditions << QStringLiteral("SpecialID like ?");
        params << QStringLiteral("%") + letter + QStringLiteral("%");
    }
    if (!conditions.isEmpty())
        parts << QStringLiteral(" where  ") + conditions.join(QStringLiteral(" or ")) + QLatin1Char(' ');
    parts << (ordered ? kOrdered : kRandom);
    return {lines(parts), params, mode(QStringLiteral("专项练习"), ordered)};
}

// The ordered run sorts by WrongTimes descending, so the most-missed questions come first.
PracticeRun WrongRun(const QString &mainView, bool ordered)
{
    if (!usable(mainView))
        return {};
    return {lines({kSelect, from(mainView), QStringLiteral(" where isWrong = 1 "),
                   ordered ? QStringLiteral(" order by WrongTimes desc ") : kRandom}),
            {}, mode(QStringLiteral("错题练习"), ordered)};
}

// kind selects the single column to reset; any value other than WrongTimes or WrongFlags resets
// isDid. Each update has no where clause, so it touches every row of its table. Names unknown to
// FindChapterTable are skipped, so only known tables reach the SQL text.
QStringList ResetStatements(const QStringList &tables, ResetKind kind)
{
    const QString set = kind == ResetKind::WrongTimes ? QStringLiteral(" set WrongTimes = 0 ")
        : kind == ResetKind::WrongFlags                ? QStringLiteral(" set isWrong = 0 ")
                                                       : QStringLiteral(" set isDid = 0 ");
    QStringList statements;
    for (const QString &table : tables)
        if (FindChapterTable(table))
            statements << lines({QStringLiteral(" update ") + table, set});
    return statements;
}
