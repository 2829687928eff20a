/*
 * Keeps the catalogue of vehicle groups and chapter tables, the process-wide state of the current
 * group and examinee, and the per-question flag updates. SelectCar copies one group's picture
 * table and four view names into globals that later queries read. Each flag update first looks up
 * the given table in the chapter catalogue, and only a known table gets a parameterised update on
 * the data file. The table name placed in the SQL is therefore the catalogue's spelling, never the
 * caller's text. IsAdministrator and UpdateLoginTime defer to an open school session when there is
 * one.
 */
#include "AHelper/DriverHelper.h"
#include "users/SchoolSession.h"
#include "AHelper/GlobalHelper.h"
#include "AHelper/SqliteHelper.h"

#include <QDateTime>

int CurrentCar = 0;
QString PicTable, MainView, ExamView, ChapterView, SpecialView;
QString CurrentTableName;
int CurrentBarTag = 0;
bool IsOrderPractice = false;
QString CurrentUserID, CurrentRealName, CurrentIDNumber, CurrentPWD;

const QVector<CarEntry> &Cars()
{
    // These lists are rebuilt on every call, but only the first call's values go into the static
    // table below.
    const QStringList km1 = {QStringLiteral("tb_km1_chapter1"), QStringLiteral("tb_km1_chapter2"),
                             QStringLiteral("tb_km1_chapter3"), QStringLiteral("tb_km1_chapter4")};
    QStringList km4;
    for (int i = 1; i <= 7; ++i)
        km4 << QStringLiteral("tb_km4_chapter%1").arg(i);
    // Each row holds the number, caption, picture table, main, exam, chapter and special views,
    // then its chapter tables. Only group 6 uses tb_km4_pic.
    static const QVector<CarEntry> cars = {
        {1, QStringLiteral("小车类科目一"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km1_1xiaoche"),
         QStringLiteral("vb_km1_1xiaoche_exam"), QStringLiteral("vb_km1_1xiaoche_chapter"), QStringLiteral("vb_km1_1xiaoche_special"), km1},
        {2, QStringLiteral("客车类科目一"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km1_2keche"),
         QStringLiteral("vb_km1_2keche_exam"), QStringLiteral("vb_km1_2keche_chapter"), QStringLiteral("vb_km1_2keche_special"), km1 + QStringList{QStringLiteral("tb_km1_chapter5_keche")}},
        {3, QStringLiteral("货车类科目一"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km1_3huoche"),
         QStringLiteral("vb_km1_3huoche_exam"), QStringLiteral("vb_km1_3huoche_chapter"), QStringLiteral("vb_km1_3huoche_special"), km1 + QStringList{QStringLiteral("tb_km1_chapter6_huoche")}},
        {4, QStringLiteral("摩托车科目一"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km1_4motuo"),
         QStringLiteral("vb_km1_4motuo_exam"), QStringLiteral("vb_km1_4motuo_chapter"), QStringLiteral("vb_km1_4motuo_special"), {QStringLiteral("tb_km1_chapter7_motuo")}},
        {5, QStringLiteral("恢复驾驶资格考试"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km1_5huifu"),
         QStringLiteral("vb_km1_5huifu_exam"), QStringLiteral("vb_km1_5huifu_chapter"), QStringLiteral("vb_km1_5huifu_special"), km1},
        {6, QStringLiteral("安全文明驾驶常识"), QStringLiteral("tb_km4_pic"), QStringLiteral("vb_km4"),
         QStringLiteral("vb_km4_exam"), QStringLiteral("vb_km4_chapter"), QStringLiteral("vb_km4_special"), km4},
        {7, QStringLiteral("摩托车科目四"), QStringLiteral("tb_km1_pic"), QStringLiteral("vb_km4_4motuo"),
         QStringLiteral("vb_km4_4motuo_exam"), QStringLiteral("vb_km4_4motuo_chapter"), QStringLiteral("vb_km4_4motuo_special"), {QStringLiteral("tb_km4_chapter8_motuo")}},
    };
    return cars;
}

const CarEntry *FindCar(int car)
{
    // Returns a pointer into the static vector, valid for the life of the process. Any number
    // outside 1..7 gives nullptr.
    for (const CarEntry &c : Cars())
        if (c.car == car)
            return &c;
    return nullptr;
}

bool IsSubjectFour(int car)
{
    // Decided by the number alone, without consulting the catalogue row.
    return car == 6 || car == 7;
}

const QVector<ChapterTable> &ChapterTables()
{
    // Filled once by the lambda with 4 + 3 subject-one tables, then 7 + 1 subject-four tables, 15
    // in all. The km4 flag follows the subject; the last table takes tb_km1_pic.
    static const QVector<ChapterTable> tables = [] {
        QVector<ChapterTable> t;
        const QString km1Pic = QStringLiteral("tb_km1_pic");
        const QString km4Pic = QStringLiteral("tb_km4_pic");
        for (int i = 1; i <= 4; ++i)
            t.push_back({QStringLiteral("tb_km1_chapter%1").arg(i), QStringLiteral("vb_km1_chapter%1_special").arg(i), km1Pic, false});
        t.push_back({QStringLiteral("tb_km1_chapter5_keche"), QStringLiteral("vb_km1_chapter5_keche_special"), km1Pic, false});
        t.push_back({QStringLiteral("tb_km1_chapter6_huoche"), QStringLiteral("vb_km1_chapter6_huoche_special"), km1Pic, false});
        t.push_back({QStringLiteral("tb_km1_chapter7_motuo"), QStringLiteral("vb_km1_chapter7_motuo_special"), km1Pic, false});
        for (int i = 1; i <= 7; ++i)
            t.push_back({QStringLiteral("tb_km4_chapter%1").arg(i), QStringLiteral("vb_km4_chapter%1_special").arg(i), km4Pic, true});
        t.push_back({QStringLiteral("tb_km4_chapter8_motuo"), QStringLiteral("vb_km4_chapter8_motuo_special"), km1Pic, true});
        return t;
    }();
    return tables;
}

const ChapterTable *FindChapterTable(const QString &table)
{
    for (const ChapterTable &t : ChapterTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool IsPictureTable(const QString &table)
{
    return table == QLatin1String("tb_km1_pic") || table == QLatin1String("tb_km4_pic");
}

bool IsCatalogueView(const QString &view)
{
    // Accepts any of the four views of every group, each chapter's special view and four fixed
    // names. Anything else, including a different case, is rejected.
    for (const CarEntry &c : Cars())
        if (view == c.mainView || view == c.examView || view == c.chapterView || view == c.specialView)
            return true;
    for (const ChapterTable &t : ChapterTables())
        if (view == t.specialView)
            return true;
    return view == QLatin1String("vb_km1_chapter_all") || view == QLatin1String("vb_km4_chapter_all")
        || view == QLatin1String("vb_StatCar") || view == QLatin1String("vb_StatWrong");
}

bool IsAdministrator()
{
    // Logged in to the school's server, the server says who administers.
    if (const SchoolSession *session = CurrentSchoolSession())
        return session->IsAdministrator();
    // Without a session, only the examinee whose id is exactly "1" administers.
    return CurrentUserID == QLatin1String("1");
}

void SelectCar(int car)
{
    // Set before the lookup, so an unknown number still changes CurrentCar while the five names
    // keep an earlier group's values.
    CurrentCar = car;
    const CarEntry *c = FindCar(car);
    if (!c)
        return;
    PicTable = c->picTable;
    MainView = c->mainView;
    ExamView = c->examView;
    ChapterView = c->chapterView;
    SpecialView = c->specialView;
}

namespace {

// Runs " update <table> <set> where id = ?" for a catalogue table.
void updateFlag(const QString &id, const QString &table, const QString &setClause)
{
    // An unknown table shows an error box and runs no SQL.
    const ChapterTable *t = FindChapterTable(table);
    if (!t) {
        ShowError(QStringLiteral("未知的试题表：%1").arg(table));
        return;
    }
    // The id is bound as a parameter after trimming and conversion to a 64-bit number. " 42 "
    // binds 42; text that is not a number binds 0.
    ExecSQL(QStringLiteral(" update %1 \r\n %2 \r\n where id = ? \r\n").arg(t->table, setClause), kDataFile,
            {id.trimmed().toLongLong()});
}

}  // namespace

void AddWrongTimes(const QString &id, const QString &table)
{
    // The increment happens inside SQL, so each call adds one without reading the count first.
    updateFlag(id, table, QStringLiteral("set WrongTimes = WrongTimes + 1"));
}

void SetWrongFlag(const QString &id, const QString &table)
{
    updateFlag(id, table, QStringLiteral("set isWrong = 1"));
}

void ClearWrongFlag(const QString &id, const QString &table)
{
    updateFlag(id, table, QStringLiteral("set isWrong = 0"));
}

void SetDidFlag(const QString &id, const QString &table)
{
    updateFlag(id, table, QStringLiteral("set isDid = 1"));
}

void UpdateLoginTime()
{
    // The school's server stamped its own login; its ids are not this file's.
    if (CurrentSchoolSession())
        return;
    // Local time is stored as text in year-month-day hour:minute:second form. A non-numeric user
    // id converts to 0.
    ExecSQL(QStringLiteral(" update tb_user \r\n set LoginTime = ? \r\n where id = ? \r\n"), kDataFile,
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), CurrentUserID.toLongLong()});
}
