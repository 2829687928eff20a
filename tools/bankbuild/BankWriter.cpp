#include "tools/bankbuild/BankWriter.h"
#include "tools/bankbuild/BankValidator.h"
#include "tools/bankbuild/ExamGrade.h"
#include "tools/bankbuild/Pictures.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/Sqlite/Database.h"
#include "users/LearnerSchema.h"
#include "practice/PaperBlueprint.h"
#include "users/PasswordHash.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <stdexcept>

namespace {

const QString kColumns = QStringLiteral(
    "id, ChapterID, SpecialID, Question, OptionA, OptionB, OptionC, OptionD, Answer, Analysis, PicName, "
    "isWrong, WrongTimes, isDid, TableName, Uid");

const char *const kTopicTitles[18] = {
    "A.文字题", "B.图片题", "C.单选题", "D.多选题", "E.判断题", "F.选对的题", "G.选错的题", "H.手势题", "I.信号灯",
    "J.罚款题", "K.距离题", "L.速度题", "M.记分题", "N.时间题", "O.标志题", "P.酒驾题", "Q.动画题", "R.灯光题",
};

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

const SourceChapter &chapterOf(const QVector<SourceChapter> &chapters, const QString &table)
{
    for (const SourceChapter &c : chapters)
        if (c.table == table)
            return c;
    throw std::runtime_error(("no source for " + table).toStdString());
}

// Each field with its length, so that no two different banks hash alike.
void addToHash(QCryptographicHash &hash, const QStringList &fields)
{
    for (const QString &f : fields) {
        const QByteArray bytes = f.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    }
}

class Writer
{
public:
    explicit Writer(QString path) : m_path(std::move(path)) {}
    void exec(const QString &sql, const Database::Params &params = {}) { Database::Exec(m_path, sql, params); }

private:
    QString m_path;
};

QString specialRows(const QString &source)
{
    QStringList rows;
    for (int i = 0; i < 18; ++i) {
        const QChar letter = QLatin1Char(char('A' + i));
        rows << QStringLiteral("SELECT %1 AS Title, (SELECT count(*) FROM %2 WHERE instr(upper(SpecialID), '%3') > 0) AS Total")
                    .arg(literal(QString::fromUtf8(kTopicTitles[i])), source, letter);
    }
    return rows.join(QStringLiteral("\nUNION ALL "));
}

// The kinds by the answering rule: the last of C, D, E found wins.
QString kindCondition(char kind)
{
    switch (kind) {
    case 'E': return QStringLiteral("instr(upper(SpecialID), 'E') > 0");
    case 'D': return QStringLiteral("instr(upper(SpecialID), 'D') > 0 AND instr(upper(SpecialID), 'E') = 0");
    default:
        return QStringLiteral("instr(upper(SpecialID), 'C') > 0 AND instr(upper(SpecialID), 'D') = 0 AND instr(upper(SpecialID), 'E') = 0");
    }
}

QString examView(const CarEntry &car)
{
    QStringList selects;
    int part = 0;
    for (const PaperPart &p : PaperParts(car.car))
        selects << QStringLiteral("SELECT id, TableName, %4 AS Part FROM (SELECT id, TableName FROM %1 WHERE %2 ORDER BY random() LIMIT %3)")
                       .arg(car.mainView, kindCondition(p.kind))
                       .arg(p.count)
                       .arg(++part);
    // The outer ordering makes SQLite 3.15 read the whole compound: without
    // it a plain "select *" of the view stops after the first part.
    return QStringLiteral("CREATE VIEW %1 AS\nSELECT id, TableName FROM (\n%2\n) ORDER BY Part")
        .arg(car.examView, selects.join(QStringLiteral("\nUNION ALL\n")));
}

}  // namespace

const QVector<BankGroup> &BankGroups()
{
    static const QVector<BankGroup> groups = [] {
        static const char *const kTitles[] = {
            "【小车类科目一 C1/C2/C3/C4】", "【客车类科目一 A1/A3/B1】", "【货车类科目一 A2/B2】", "【摩托车科目一 D/E/F】",
            "【恢复驾驶资格考试】", "【安全文明驾驶常识 科目四】", "【摩托车科目四 D/E/F】",
        };
        QVector<BankGroup> g;
        for (const CarEntry &car : Cars())
            g.push_back({car.car, QString::fromUtf8(kTitles[car.car - 1]), car.tables, IsSubjectFour(car.car)});
        return g;
    }();
    return groups;
}

void WriteBank(const BankBuildInput &input, const QVector<SourceChapter> &chapters)
{
    QFile::remove(input.outputPath);
    QDir().mkpath(QFileInfo(input.outputPath).absolutePath());
    {
        QFile empty(input.outputPath);
        if (!empty.open(QIODevice::WriteOnly))
            throw std::runtime_error(("cannot create " + input.outputPath).toStdString());
    }
    Writer db(input.outputPath);
    // A one-off build: no journal, no syncing until the file is complete.
    db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    Database::Transaction transaction(input.outputPath);
    // The supplied content's identity: a merge skips a bank it already holds.
    QCryptographicHash hash(QCryptographicHash::Sha256);

    for (const ChapterTable &t : ChapterTables()) {
        const SourceChapter &ch = chapterOf(chapters, t.table);
        db.exec(QStringLiteral(
                    "CREATE TABLE %1 (\n"
                    "  id INTEGER PRIMARY KEY,\n"
                    "  ChapterID INTEGER NOT NULL DEFAULT %2,\n"
                    "  SpecialID TEXT NOT NULL DEFAULT '',\n"
                    "  Question TEXT NOT NULL DEFAULT '',\n"
                    "  OptionA TEXT NOT NULL DEFAULT '', OptionB TEXT NOT NULL DEFAULT '',\n"
                    "  OptionC TEXT NOT NULL DEFAULT '', OptionD TEXT NOT NULL DEFAULT '',\n"
                    "  Answer TEXT NOT NULL DEFAULT '',\n"
                    "  Analysis TEXT NOT NULL DEFAULT '',\n"
                    "  PicName TEXT NOT NULL DEFAULT '',\n"
                    "  isWrong INTEGER NOT NULL DEFAULT 0,\n"
                    "  WrongTimes INTEGER NOT NULL DEFAULT 0,\n"
                    "  isDid INTEGER NOT NULL DEFAULT 0,\n"
                    "  TableName TEXT NOT NULL DEFAULT '%1',\n"
                    "  Uid TEXT NOT NULL UNIQUE DEFAULT %3)")
                    .arg(t.table)
                    .arg(ch.chapterId)
                    .arg(LocalUidDefault()));
        int id = 0;
        for (const SourceQuestion &q : ch.questions) {
            // A question without a uid (allowed outside the product build) is a local one.
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)").arg(t.table, kColumns),
                    {++id, ch.chapterId, q.special, q.question, q.optionA, q.optionB, q.optionC, q.optionD, q.answer,
                     q.analysis, q.pic, t.table, q.uid.isEmpty() ? NewLocalUid() : q.uid});
            addToHash(hash, {t.table, QString::number(ch.chapterId), ch.title, q.uid, q.special, q.question, q.optionA,
                             q.optionB, q.optionC, q.optionD, q.answer, q.analysis, q.pic});
        }
    }

    // Pictures: each table receives the pictures its chapters name, once.
    QMap<QString, QSet<QString>> picturesByTable;
    for (const ChapterTable &t : ChapterTables())
        for (const SourceQuestion &q : chapterOf(chapters, t.table).questions)
            if (!q.pic.isEmpty())
                picturesByTable[t.picTable].insert(q.pic);
    const QString pictureDir = QDir(input.sourceDir).filePath(QStringLiteral("pictures"));
    for (const QString &picTable : {QStringLiteral("tb_km1_pic"), QStringLiteral("tb_km4_pic")}) {
        db.exec(QStringLiteral("CREATE TABLE %1 (PicName TEXT PRIMARY KEY, Pic BLOB)").arg(picTable));
        QStringList names = picturesByTable.value(picTable).values();
        names.sort();
        for (const QString &name : names) {
            const QByteArray picture = BuildPicture(pictureDir, name);
            db.exec(QStringLiteral("INSERT INTO %1 (PicName, Pic) VALUES (?, ?)").arg(picTable), {name, picture});
            addToHash(hash, {picTable, name, QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex())});
        }
    }

    db.exec(QStringLiteral(
        "CREATE TABLE tb_user (id INTEGER PRIMARY KEY AUTOINCREMENT, RealName TEXT NOT NULL DEFAULT '', "
        "IDNumber TEXT NOT NULL DEFAULT '', PWD TEXT NOT NULL DEFAULT '', Status INTEGER NOT NULL DEFAULT 1, "
        "LoginTime TEXT NOT NULL DEFAULT '')"));
    db.exec(QStringLiteral("INSERT INTO tb_user (id, RealName, IDNumber, PWD, Status, LoginTime) VALUES (1, ?, '', ?, 1, '')"),
            {QStringLiteral("管理员"), HashPassword(input.adminPassword)});
    // The placeholder examinee, current until somebody logs in; no password opens it.
    db.exec(QStringLiteral("INSERT INTO tb_user (id, RealName, IDNumber, PWD, Status, LoginTime) VALUES (2, ?, '', '', 1, '')"),
            {QStringLiteral("未登录")});
    db.exec(QStringLiteral(
        "CREATE TABLE tb_score (id INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER NOT NULL, Car INTEGER NOT NULL, "
        "Score INTEGER NOT NULL, RightCount INTEGER NOT NULL, WrongCount INTEGER NOT NULL, RightPercent TEXT NOT NULL, "
        "CreateTime TEXT NOT NULL)"));
    db.exec(QStringLiteral("CREATE INDEX ix_score_user ON tb_score (UserID)"));

    // Views of every group.
    QStringList statCar, statWrong;
    for (const BankGroup &g : BankGroups()) {
        const CarEntry &car = *FindCar(g.car);
        QStringList mainParts, chapterRows;
        for (const QString &table : g.tables) {
            mainParts << QStringLiteral("SELECT %1 FROM %2").arg(kColumns, table);
            const SourceChapter &ch = chapterOf(chapters, table);
            chapterRows << QStringLiteral("SELECT %1 AS id, %2 AS Title, (SELECT count(*) FROM %3) AS Total")
                               .arg(ch.chapterId)
                               .arg(literal(ch.title), table);
        }
        db.exec(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(car.mainView, mainParts.join(QStringLiteral("\nUNION ALL "))));
        db.exec(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(car.chapterView, chapterRows.join(QStringLiteral("\nUNION ALL "))));
        db.exec(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(car.specialView, specialRows(car.mainView)));
        db.exec(examView(car));
        statCar << QStringLiteral("SELECT %1 AS id, %2 AS Title, (SELECT count(*) FROM %3) AS Total")
                       .arg(g.car)
                       .arg(literal(g.title), car.mainView);
        statWrong << QStringLiteral("SELECT %1 AS id, (SELECT count(*) FROM %2 WHERE isWrong = 1) AS Total")
                         .arg(g.car)
                         .arg(car.mainView);
    }
    db.exec(QStringLiteral("CREATE VIEW vb_StatCar AS\n%1").arg(statCar.join(QStringLiteral("\nUNION ALL "))));
    db.exec(QStringLiteral("CREATE VIEW vb_StatWrong AS\n%1").arg(statWrong.join(QStringLiteral("\nUNION ALL "))));

    // Chapter overviews of each subject, and each chapter's topic counts.
    QStringList km1All, km4All;
    for (const ChapterTable &t : ChapterTables()) {
        QStringList &list = t.km4 ? km4All : km1All;
        list << QStringLiteral("SELECT %1 AS id, %2 AS Title, (SELECT count(*) FROM %3) AS Total")
                    .arg(list.size() + 1)
                    .arg(literal(chapterOf(chapters, t.table).title), t.table);
        db.exec(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(t.specialView, specialRows(t.table)));
    }
    db.exec(QStringLiteral("CREATE VIEW vb_km1_chapter_all AS\n%1").arg(km1All.join(QStringLiteral("\nUNION ALL "))));
    db.exec(QStringLiteral("CREATE VIEW vb_km4_chapter_all AS\n%1").arg(km4All.join(QStringLiteral("\nUNION ALL "))));
    transaction.Commit();
    EnsureLearnerSchema(input.outputPath);
    db.exec(QStringLiteral("INSERT INTO tb_meta (Key, Value) VALUES (?, ?)"),
            {kMetaBankHash, QString::fromLatin1(hash.result().toHex())});
    // Write-ahead logging: every later statement commits with one sync
    // instead of a rollback journal created, synced and deleted each time.
    db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

QString BankSummary(const QVector<SourceChapter> &chapters)
{
    QString out;
    out += QStringLiteral("# Question bank summary\n\nGenerated by `tools/bankbuild --summary`; do not edit by hand.\n\n");
    out += QStringLiteral("| Chapter table | Title | Questions | 单选 C | 多选 D | 判断 E | With picture | Animations |\n");
    out += QStringLiteral("|---|---|---:|---:|---:|---:|---:|---:|\n");
    int total = 0, cited = 0;
    QMap<QChar, int> topics;
    QSet<QString> jpg, gif;
    for (const ChapterTable &t : ChapterTables()) {
        auto it = std::find_if(chapters.begin(), chapters.end(), [&](const SourceChapter &c) { return c.table == t.table; });
        if (it == chapters.end())
            continue;
        int c = 0, d = 0, e = 0, pics = 0, anims = 0;
        for (const SourceQuestion &q : it->questions) {
            const char k = KindOf(q.special);
            c += k == 'C';
            d += k == 'D';
            e += k == 'E';
            pics += !q.pic.isEmpty();
            anims += q.pic.endsWith(QLatin1String(".gif"));
            if (q.pic.endsWith(QLatin1String(".gif")))
                gif.insert(q.pic);
            else if (!q.pic.isEmpty())
                jpg.insert(q.pic);
            for (const QChar ch : q.special)
                ++topics[ch];
            cited += q.analysis.contains(QStringLiteral("《")) || q.analysis.contains(QLatin1String("GB"));
        }
        total += int(it->questions.size());
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(t.table, it->title)
                   .arg(it->questions.size())
                   .arg(c)
                   .arg(d)
                   .arg(e)
                   .arg(pics)
                   .arg(anims);
    }
    out += QStringLiteral("\nTotal: %1 questions; %2 distinct pictures (%3 JPEG, %4 animated GIF); "
                          "%5 analyses (%6%) name a law or a standard.\n\n")
               .arg(total)
               .arg(jpg.size() + gif.size())
               .arg(jpg.size())
               .arg(gif.size())
               .arg(cited)
               .arg(total ? QString::number(100.0 * cited / total, 'f', 1) : QStringLiteral("0"));
    out += QStringLiteral("| Topic | Questions |\n|---|---:|\n");
    for (int i = 0; i < 18; ++i)
        out += QStringLiteral("| %1 | %2 |\n").arg(QString::fromUtf8(kTopicTitles[i])).arg(topics.value(QLatin1Char(char('A' + i))));
    out += QStringLiteral("\n| Group | Title | Questions |\n|---|---|---:|\n");
    for (const BankGroup &g : BankGroups()) {
        int n = 0;
        for (const QString &table : g.tables)
            for (const SourceChapter &c : chapters)
                if (c.table == table)
                    n += int(c.questions.size());
        out += QStringLiteral("| %1 | %2 | %3 |\n").arg(g.car).arg(g.title).arg(n);
    }
    out += QLatin1Char('\n') + ExamGradeMarkdown(CheckExamGrade(chapters));
    return out;
}
