#pragma once
#include <QString>
#include <QVector>

// How a simulated exam paper is drawn: per question kind, that many
// questions at random from the group's questions of the kind. The exam
// views of the bank are built from this, and the pass estimate models it.
struct PaperPart
{
    char kind;  // 'E' true/false, 'C' single choice, 'D' multiple choice
    int count;
};

// Subject one (groups 1-5): 40 true/false + 60 single choice; subject four
// (6, 7): 20 + 20 + 10 multiple choice.
QVector<PaperPart> PaperParts(int car);

// The kind a paper draws a question as: the last of C, D, E found in its
// special letters, 0 when none (such a question is never drawn).
char PaperKind(const QString &specialId);
