#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

// A practice run: the query over the group's main view that yields id and
// TableName in the run's order, its bound values, and the title suffix.
struct PracticeRun
{
    QString sql;
    QVariantList params;
    QString suffix;
};

// Runs over the main view of the current group. An empty main view name
// (no group selected) gives an empty query.
PracticeRun SequentialRun(const QString &mainView);
PracticeRun RandomRun(const QString &mainView);
PracticeRun UndoneRun(const QString &mainView, bool ordered);
PracticeRun ChapterRun(const QString &mainView, const QList<int> &chapterIds, bool ordered);
// Topics by their key letters; no letter means the whole group.
PracticeRun SpecialRun(const QString &mainView, const QStringList &topicLetters, bool ordered);
PracticeRun WrongRun(const QString &mainView, bool ordered);

// The maintenance statements of the wrong-question and not-done dialogs,
// for every chapter table of a group.
enum class ResetKind { WrongTimes, WrongFlags, DoneFlags };
QStringList ResetStatements(const QStringList &tables, ResetKind kind);
