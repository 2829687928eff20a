#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// One question as written in a chapter source file.
struct SourceQuestion
{
    int line = 0;  // line of its "q:" key
    QString question, optionA, optionB, optionC, optionD;
    QString answer, special, pic, analysis;
    bool hasOptions = false;  // any of a..d present
};

// One chapter source file: data/bank/<table>.txt.
struct SourceChapter
{
    QString file;
    QString table;
    int chapterId = 0;
    QString title;
    QVector<SourceQuestion> questions;
};

// Source problems, each "file:line: message".
struct SourceErrors
{
    QStringList messages;
    void add(const QString &file, int line, const QString &message);
    bool isEmpty() const { return messages.isEmpty(); }
};

// Parses one chapter file; syntax errors go to errors.
SourceChapter ParseChapterFile(const QString &path, SourceErrors &errors);
// Parses every *.txt under dir/bank, sorted by name.
QVector<SourceChapter> ParseBank(const QString &sourceDir, SourceErrors &errors);
