#pragma once
#include <QString>

// The text of one answer-card cell:
//   n{id}[answer]【state】《table》
// state "-1" unanswered, "0" wrong, "1" right, "2" right in a subject-four exam.
struct CardCell
{
    int number = 0;
    QString id;
    QString answer;
    QString state;
    QString table;
};

QString BuildCardCell(int number, const QString &id, const QString &table);
// Parses a cell with the marker rules of the substring helpers.
CardCell ParseCardCell(const QString &text);
// Replaces the first answer piece, then the first state piece.
QString ReplaceCardAnswer(const QString &text, const QString &oldAnswer, const QString &oldState,
                          const QString &newAnswer, const QString &newState);
// The state piece as points: 1 or 2 for a right answer, 0 otherwise.
int CardPoints(const QString &text);
bool CardIsRight(const QString &text);
bool CardIsWrong(const QString &text);
// What a screen reader says for a card cell: its number and its state
// ("第 12 题，未做" / "答对" / "答错").
QString CardCellSpoken(int number, const QString &text);

// Question kinds by the special letters: 1 single choice (C), 2 multiple
// choice (D), 3 true/false (E); the last of C, D, E found wins; 0 for none.
int QuestionKind(const QString &specialId);

// A multiple-choice selection after pressing key: toggles the letter and
// keeps A-D order ("OK" changes nothing).
QString ToggleChoice(const QString &selection, const QString &key);

// The answer an answering key stands for in the practice and exam windows:
// A-D for choice questions (O confirms a multiple choice), A and B for
// true/false; empty for any other key. Keys are Qt key codes.
QString AnswerForKey(int key, int testType);

// The question as shown and read aloud: number, question, and for choice
// questions the four option lines.
QString QuestionText(int number, const QString &question, const QString &specialId, const QString &a,
                     const QString &b, const QString &c, const QString &d);

// Right answers' share with two decimals and "%" ("90.00%"); "0.00%" for no questions.
QString RightPercent(int right, int total);
