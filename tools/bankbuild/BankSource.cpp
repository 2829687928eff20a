#include "tools/bankbuild/BankSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void SourceErrors::add(const QString &file, int line, const QString &message)
{
    messages << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

namespace {

const QStringList kRecordKeys = {QStringLiteral("q"), QStringLiteral("a"), QStringLiteral("b"),
                                 QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("answer"),
                                 QStringLiteral("special"), QStringLiteral("pic"), QStringLiteral("analysis")};

struct Pending
{
    SourceQuestion q;
    QMap<QString, int> seen;  // key -> line
};

void finish(Pending &p, SourceChapter &chapter, SourceErrors &errors)
{
    if (p.seen.isEmpty())
        return;
    for (const char *required : {"q", "answer", "special", "analysis"})
        if (!p.seen.contains(QLatin1String(required)))
            errors.add(chapter.file, p.q.line, QStringLiteral("missing key \"%1\"").arg(QLatin1String(required)));
    chapter.questions.push_back(p.q);
    p = Pending();
}

}  // namespace

SourceChapter ParseChapterFile(const QString &path, SourceErrors &errors)
{
    SourceChapter chapter;
    chapter.file = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        errors.add(chapter.file, 0, QStringLiteral("cannot read the file"));
        return chapter;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    Pending pending;
    bool inRecords = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            finish(pending, chapter, errors);
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            errors.add(chapter.file, lineNo, QStringLiteral("expected \"key: value\""));
            continue;
        }
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (!inRecords && key != QLatin1String("q")) {
            if (key == QLatin1String("table"))
                chapter.table = value;
            else if (key == QLatin1String("chapter"))
                chapter.chapterId = value.toInt();
            else if (key == QLatin1String("title"))
                chapter.title = value;
            else
                errors.add(chapter.file, lineNo, QStringLiteral("unknown header key \"%1\"").arg(key));
            continue;
        }
        inRecords = true;
        if (!kRecordKeys.contains(key)) {
            errors.add(chapter.file, lineNo, QStringLiteral("unknown key \"%1\"").arg(key));
            continue;
        }
        if (key == QLatin1String("q") && !pending.seen.isEmpty())
            finish(pending, chapter, errors);
        if (pending.seen.contains(key)) {
            errors.add(chapter.file, lineNo, QStringLiteral("key \"%1\" given twice").arg(key));
            continue;
        }
        if (pending.seen.isEmpty()) {
            pending.q.line = lineNo;
            if (key != QLatin1String("q"))
                errors.add(chapter.file, lineNo, QStringLiteral("a question must start with \"q:\""));
        }
        pending.seen.insert(key, lineNo);
        SourceQuestion &q = pending.q;
        if (key == QLatin1String("q")) q.question = value;
        else if (key == QLatin1String("a")) { q.optionA = value; q.hasOptions = true; }
        else if (key == QLatin1String("b")) { q.optionB = value; q.hasOptions = true; }
        else if (key == QLatin1String("c")) { q.optionC = value; q.hasOptions = true; }
        else if (key == QLatin1String("d")) { q.optionD = value; q.hasOptions = true; }
        else if (key == QLatin1String("answer")) q.answer = value;
        else if (key == QLatin1String("special")) q.special = value;
        else if (key == QLatin1String("pic")) q.pic = value;
        else if (key == QLatin1String("analysis")) q.analysis = value;
    }
    finish(pending, chapter, errors);
    if (chapter.table.isEmpty())
        errors.add(chapter.file, 1, QStringLiteral("missing header \"table\""));
    if (chapter.chapterId <= 0)
        errors.add(chapter.file, 1, QStringLiteral("missing or invalid header \"chapter\""));
    if (chapter.title.isEmpty())
        errors.add(chapter.file, 1, QStringLiteral("missing header \"title\""));
    return chapter;
}

QVector<SourceChapter> ParseBank(const QString &sourceDir, SourceErrors &errors)
{
    QVector<SourceChapter> chapters;
    QDir dir(QDir(sourceDir).filePath(QStringLiteral("bank")));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        chapters.push_back(ParseChapterFile(dir.filePath(name), errors));
    return chapters;
}
