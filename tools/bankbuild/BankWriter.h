#pragma once
#include "tools/bankbuild/BankSource.h"

#include <QString>
#include <QVector>

struct BankGroup
{
    int car;
    QString title;          // title line of the group, e.g. "【小车类科目一 C1/C2/C3/C4】"
    QStringList tables;     // chapter tables of the group, in chapter order
    bool subjectFour;       // exam of 50 (20 true/false, 20 single, 10 multiple) instead of 100 (40, 60)
};
const QVector<BankGroup> &BankGroups();

struct BankBuildInput
{
    QString sourceDir;       // holds bank/ and pictures/
    QString outputPath;      // the database file to create (replaced)
    QString adminPassword;   // stored hashed
};

// Creates the keyed database from parsed, validated chapters. The SQLite
// library must be loaded and the key set (Database::SetKey). Throws on error.
void WriteBank(const BankBuildInput &input, const QVector<SourceChapter> &chapters);

// A Markdown summary: counts per chapter, kind, topic and picture.
QString BankSummary(const QVector<SourceChapter> &chapters);
