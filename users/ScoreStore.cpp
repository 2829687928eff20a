/*
 * Reads, inserts and deletes examinee scores in the embedded data file, and converts score times
 * to and from fixed-width "yyyy-MM-dd HH:mm:ss" text. ForEachScore is the reader for the score
 * list. It loads the subject group titles once, builds one filtered query, and streams each row to
 * a callback, letting rows share repeated name and percent texts; LoadScoreList collects those
 * rows and counts passes and fails. InsertScore stores times through ScoreTimeText, and
 * ScoreTimeReader parses the same layout, caching the UTC offset of the last day it saw.
 */
#include "users/ScoreStore.h"
#include "AHelper/SqliteHelper.h"

#include <QHash>

namespace {

// Spaces around the id are ignored: " 42 " binds 42. Text that is not an integer, such as "abc",
// binds -1 instead of a string.
QVariant idValue(const QString &id)
{
    bool ok = false;
    const qlonglong value = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(value) : QVariant(-1LL);
}

// One copy of each distinct text, handed out to every row that holds it;
// a text already seen costs a lookup of its bytes and no decoding.
class TextPool
{
public:
    QString get(QByteArrayView utf8)
    {
        // fromRawData wraps the bytes without copying them, so a lookup of a text already pooled
        // allocates nothing. On insert the bytes are copied, because the view only lasts as long
        // as the current row.
        const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto it = m_texts.constFind(key);
        if (it == m_texts.constEnd())
            it = m_texts.insert(QByteArray(utf8.data(), utf8.size()), QString::fromUtf8(utf8));
        return it.value();
    }

private:
    QHash<QByteArray, QString> m_texts;
};

}  // namespace

void ForEachScore(const ScoreFilter &filter, const std::function<void(ScoreRow &&, qint64 examineeId)> &take)
{
    // The group titles are read once; joining the catalogue view per row
    // would evaluate it against every exam.
    QHash<qint64, QString> titles;
    // Maps each group id (the score's Car) to its title. A score whose Car is missing here is
    // skipped below.
    ResultTable groups = GetTable(QStringLiteral(" select id, Title \r\n from vb_StatCar \r\n"), kDataFile);
    for (; !groups.Eof(); groups.Next())
        titles.insert(groups.FieldAsInteger(QStringLiteral("id")), groups.FieldAsString(QStringLiteral("Title")));

    QString sql = QStringLiteral(" select c.id, a.id, a.RealName, c.Car, c.Score, c.RightCount, c.WrongCount, \r\n")
        + QStringLiteral("        c.RightPercent, c.CreateTime \r\n")
        + QStringLiteral(" from tb_score c join tb_user a on a.id = c.UserID \r\n")
        + QStringLiteral(" where 1 = 1 \r\n");
    Database::Params params;
    if (filter.byDate) {
        sql += QStringLiteral(" and  ( c.CreateTime between ? and ? ) \r\n");
        // CreateTime is stored as fixed-width text, so a text BETWEEN on the first and last second
        // of the range takes in both whole end days.
        params << filter.begin.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
               << filter.end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    }
    if (!filter.title.isEmpty()) {
        // Several group ids can share one title, so every id with a matching title becomes a
        // parameter. With no match, take is never called.
        QVariantList cars;
        for (auto it = titles.cbegin(); it != titles.cend(); ++it)
            if (it.value() == filter.title)
                cars << it.key();
        if (cars.isEmpty())
            return;
        // One placeholder per group id: for 3 ids, "?, " repeated three times with its last 2
        // characters chopped gives "?, ?, ?".
        sql += QStringLiteral(" and c.Car in (") + QStringLiteral("?, ").repeated(int(cars.size())).chopped(2)
            + QStringLiteral(") \r\n");
        params << cars;
    }
    if (filter.byName) {
        sql += QStringLiteral(" and a.RealName = ? \r\n");
        params << filter.realName;
    }
    if (!filter.userId.isEmpty()) {
        sql += QStringLiteral(" and a.id = ? \r\n");
        params << idValue(filter.userId);
    }
    if (filter.car != 0) {
        sql += QStringLiteral(" and c.Car = ? \r\n");
        params << filter.car;
    }
    sql += QStringLiteral(" order by c.CreateTime desc \r\n");

    QHash<qint64, QString> names;
    TextPool percents;
    Database::QueryEach(GetAppFile(kDataFile), sql, params, [&](const Database::RowReader &r) {
        // Column indexes follow the select list: 0 score id, 1 user id, 2 RealName, 3 Car, 4
        // Score, 5 RightCount, 6 WrongCount, 7 RightPercent, 8 CreateTime.
        const auto title = titles.constFind(r.Integer(3));
        if (title == titles.constEnd())
            return;
        ScoreRow row;
        row.id = r.Integer(0);
        const qint64 user = r.Integer(1);
        row.car = int(r.Integer(3));
        auto name = names.constFind(user);
        // Rows come newest first and mix examinees, so each name is decoded once per user id and
        // shared with that user's later rows.
        if (name == names.constEnd())
            name = names.insert(user, r.Text(2));
        row.realName = name.value();
        row.title = title.value();
        row.score = int(r.Integer(4));
        row.rightCount = int(r.Integer(5));
        row.wrongCount = int(r.Integer(6));
        row.rightPercent = percents.get(r.Utf8(7));
        row.createTime = r.Text(8);
        take(std::move(row), user);
    });
}

ScoreList LoadScoreList(const ScoreFilter &filter)
{
    ScoreList list;
    ForEachScore(filter, [&list](ScoreRow &&row, qint64) {
        (IsPassScore(row.score) ? list.passes : list.fails) += 1;
        list.rows.push_back(std::move(row));
    });
    return list;
}

QStringList SubjectTitles()
{
    ResultTable t = GetTable(QStringLiteral(" select Title \r\n from vb_StatCar \r\n"), kDataFile);
    QStringList titles;
    for (; !t.Eof(); t.Next())
        titles << t.FieldAsString(QStringLiteral("Title"));
    return titles;
}

bool InsertScore(const QString &userId, int car, const PaperScore &score, const QDateTime &when, const QUuid &paperKey)
{
    // The order of the parameters matches the column list; the PaperKey value, when present, is
    // appended last to match the column added after them.
    Database::Params params{idValue(userId), car, score.score, score.rightCount, score.wrongCount, score.rightPercent,
                            ScoreTimeText(when)};
    // A file from before paper keys has no column for them; a paper without
    // a key needs none.
    QString sql = QStringLiteral(" insert into tb_score(UserID, Car, Score, RightCount, WrongCount, RightPercent, CreateTime");
    if (!paperKey.isNull()) {
        sql += QStringLiteral(", PaperKey");
        params << paperKey.toString(QUuid::WithoutBraces);
    }
    // Placeholders follow the parameter count: 7 without a paper key, 8 with one.
    sql += QStringLiteral(" ) \r\n values(") + QStringLiteral("?, ").repeated(int(params.size())).chopped(2)
        + QStringLiteral(") \r\n");
    return ExecSQL(sql, kDataFile, params);
}

bool HasPaper(const QUuid &paperKey)
{
    // A null key is never stored, so the answer is false without a query.
    if (paperKey.isNull())
        return false;
    return !GetTable(QStringLiteral(" select 1 \r\n from tb_score \r\n where PaperKey = ? \r\n"), kDataFile,
                     {paperKey.toString(QUuid::WithoutBraces)})
                .Eof();
}

QVector<QPair<int, QString>> SubjectGroups()
{
    ResultTable t = GetTable(QStringLiteral(" select id, Title \r\n from vb_StatCar \r\n"), kDataFile);
    QVector<QPair<int, QString>> groups;
    for (; !t.Eof(); t.Next())
        groups.push_back({int(t.FieldAsInteger(QStringLiteral("id"))), t.FieldAsString(QStringLiteral("Title"))});
    return groups;
}

namespace {

// Reads n decimal digits, for example "12" gives 12. Any non-digit gives -1, which makes the QDate
// or QTime built from it invalid.
int digits(const QChar *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = p[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace

QDateTime ScoreTime(const QString &text)
{
    // A new reader is made for each call, so its per-day cache helps only when one ScoreTimeReader
    // is reused across many rows.
    return ScoreTimeReader()(text);
}

QDateTime ScoreTimeReader::operator()(const QString &text)
{
    // "yyyy-MM-dd HH:mm:ss"
    if (text.size() != 19 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-') || text[10] != QLatin1Char(' ')
        || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QChar *p = text.constData();
    const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    const QTime time(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    if (date != m_day) {
        m_day = date;
        // The offset is looked up once per distinct date. The day counts as steady when it starts
        // and ends with the same UTC offset.
        m_offset = date.startOfDay().offsetFromUtc();
        m_steady = m_offset == date.endOfDay().offsetFromUtc();
    }
    // Same wall time, same instant; a day with a change of offset is
    // converted time by time.
    return m_steady ? QDateTime(date, time, Qt::OffsetFromUTC, m_offset) : QDateTime(date, time);
}

QString ScoreTimeText(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Years outside 0 to 9999 do not fit four digits, so they, like invalid dates, go through Qt's
    // formatting.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999)
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char buffer[20];
    auto put = [&buffer](int at, int value, int width) {
        // Writes digits from right to left and pads with zeros, so month 3 at width 2 gives "03".
        // Only 19 of the 20 bytes are used, and the length is passed explicitly, so no terminator
        // is needed.
        for (int i = width - 1; i >= 0; --i, value /= 10)
            buffer[at + i] = char('0' + value % 10);
    };
    put(0, d.year(), 4);
    buffer[4] = '-';
    put(5, d.month(), 2);
    buffer[7] = '-';
    put(8, d.day(), 2);
    buffer[10] = ' ';
    put(11, t.hour(), 2);
    buffer[13] = ':';
    put(14, t.minute(), 2);
    buffer[16] = ':';
    put(17, t.second(), 2);
    return QString::fromLatin1(buffer, 19);
}

int DeleteScores(const QVector<qint64> &ids)
{
    if (ids.isEmpty())
        return 0;
    const QString path = GetAppFile(kDataFile);
    // A few hundred ids per statement keep under the library's limit of 999
    // bound parameters.
    constexpr int kChunk = 500;
    // All the chunks run in one transaction, which is committed only after every statement has
    // run.
    Database::Transaction transaction(path);
    int deleted = 0;
    for (int from = 0; from < ids.size(); from += kChunk) {
        const int count = std::min(kChunk, int(ids.size()) - from);
        Database::Params params;
        params.reserve(count);
        for (int i = from; i < from + count; ++i)
            params << ids[i];
        deleted += Database::Exec(path,
                       QStringLiteral(" delete from tb_score \r\n where id in (")
                           + QStringLiteral("?, ").repeated(count).chopped(2) + QStringLiteral(") \r\n"),
                       params);
    }
    transaction.Commit();
    // The sum of the rows deleted by each chunk; ids that match no score add nothing.
    return deleted;
}
