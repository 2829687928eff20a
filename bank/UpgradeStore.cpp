#include "bank/UpgradeStore.h"
#include "AHelper/DriverHelper.h"
#include "AHelper/SqliteHelper.h"
#include "AHelper/StringGrid.h"
#include "bank/BankRights.h"
#include "AHelper/PictureFile.h"
#include "bank/QuestionPageParser.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

void SaveGridRows(const StringGrid &grid, const ChapterTable &chapter, int chapterId, int first, int last,
                  const GridProgress &progress)
{
    RequireBankAdministrator();
    const ChapterTable *t = FindChapterTable(chapter.table);
    if (!t)
        throw std::runtime_error(QStringLiteral("未知的试题表：%1").arg(chapter.table).toStdString());
    const QString sql = QStringLiteral("insert into ") + t->table + QStringLiteral(" \r\n")
        + QStringLiteral(" ( ChapterID, Question, OptionA, OptionB, OptionC, OptionD, \r\n")
        + QStringLiteral(" Answer, Analysis, PicName, isWrong, WrongTimes, TableName ) \r\n")
        + QStringLiteral(" values(?,?,\r\n?,?,?,?,\r\n?,?,?,\r\n0,0,?) \r\n");
    // One transaction: a cancelled save leaves the table as it was. A row
    // whose insert fails is reported and skipped; the others still land.
    Database::Transaction transaction(GetAppFile(kDataFile));
    for (int row = first; row <= last; ++row) {
        ExecSQL(sql, kDataFile,
                {chapterId, grid.Cell(colQuestion, row), grid.Cell(colOptionA, row), grid.Cell(colOptionB, row),
                 grid.Cell(colOptionC, row), grid.Cell(colOptionD, row), grid.Cell(colAnswer, row),
                 grid.Cell(colAnalysis, row), grid.Cell(colPicName, row), t->table});
        if (progress)
            progress(row);
    }
    transaction.Commit();
}

int ImportPictureFolder(const QString &folder, const QString &picTable, const GridProgress &progress)
{
    RequireBankAdministrator();
    if (!IsPictureTable(picTable))
        throw std::runtime_error(QStringLiteral("未知的图片表：%1").arg(picTable).toStdString());
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(path);
    if (path.trimmed().isEmpty() || !dir.exists())
        throw std::runtime_error(QStringLiteral("图片文件夹不存在：%1").arg(folder).toStdString());
    const QString sql = QStringLiteral(" insert into ") + picTable + QStringLiteral("( Pic, PicName ) \r\n")
        + QStringLiteral(" values( ?, ? ) \r\n");
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Sizes first: an oversized file stops the import before anything is read or stored.
    for (const QString &name : names) {
        const QString problem = PictureFileProblem(dir.filePath(name));
        if (!problem.isEmpty())
            throw std::runtime_error((problem + QStringLiteral("没有导入任何图片。")).toStdString());
    }
    int count = 0;
    Database::Transaction transaction(GetAppFile(kDataFile));
    try {
        for (const QString &name : names) {
            ExecBlobSQL(sql, ReadPictureFile(dir.filePath(name)), kDataFile, {name});
            ++count;
            if (progress)
                progress(count);
        }
    } catch (const WorkCancelled &) {
        throw;  // rolled back: a cancelled import stores nothing
    } catch (...) {
        transaction.Commit();  // a failing file stops the import; the pictures before it stay
        throw;
    }
    transaction.Commit();
    return count;
}
