#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The vehicle catalogue: a vehicle number 1..7 selects the picture table and
// the views that hold its group's questions. Table and view names that enter
// SQL come only from here.
struct CarEntry
{
    int car;
    QString title;  // caption of the group (first line of its navigation item)
    QString picTable, mainView, examView, chapterView, specialView;
    QStringList tables;  // the chapter tables of the group, in chapter order
};

const QVector<CarEntry> &Cars();
const CarEntry *FindCar(int car);
// Subject four (2 points per right answer in the exam) for 6 and 7.
bool IsSubjectFour(int car);

// The chapter tables: questions live here, addressed by (table, id).
struct ChapterTable
{
    QString table;        // tb_km1_chapter1 …
    QString specialView;  // its per-chapter special-topic view
    QString picTable;     // picture table of its subject
    bool km4;
};
const QVector<ChapterTable> &ChapterTables();
const ChapterTable *FindChapterTable(const QString &table);
bool IsPictureTable(const QString &table);
bool IsCatalogueView(const QString &view);

// Process-wide state, empty texts and 0 at start.
extern int CurrentCar;
extern QString PicTable, MainView, ExamView, ChapterView, SpecialView;
extern QString CurrentTableName;  // chapter table of the question shown now
extern int CurrentBarTag;         // tag of the navigation item whose frame was created last
extern bool IsOrderPractice;      // the card loader offers to resume only while true
// The current examinee; the administrator is the examinee with id "1" of
// the embedded file or, while a school session is open, whoever the
// server makes one (the ids are then the server's).
extern QString CurrentUserID, CurrentRealName, CurrentIDNumber, CurrentPWD;
bool IsAdministrator();

// Sets CurrentCar and, for 1..7, the five names of the group. Any other
// number leaves the names as they were.
void SelectCar(int car);

// Per-question flag updates. A table outside the catalogue is refused.
void AddWrongTimes(const QString &id, const QString &table);
void SetWrongFlag(const QString &id, const QString &table);
void ClearWrongFlag(const QString &id, const QString &table);
void SetDidFlag(const QString &id, const QString &table);
// Stamps the current examinee's login time in the embedded file (nothing
// while a school session is open: the server stamped it).
void UpdateLoginTime();
