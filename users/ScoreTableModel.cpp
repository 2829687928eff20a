/*
 * Builds the score statistics list from stored exams and serves it to a Qt view as a table whose
 * first column is a tick box. ScoreListOf turns stored exams into rows with shared texts and pass
 * and fail counts, and setList hands that list to the model. The model keeps one tick flag per row
 * in m_ticked beside m_rows, plus a running m_tickedCount. Every tick change goes through
 * setTicked, setAllTicked, invertTicks or setData, and each emits dataChanged for the tick column
 * and then ticksChanged. tickedIds gives the ids a deletion needs, and removeIds takes deleted ids
 * back out, compacting rows and ticks together and lowering the pass and fail counts.
 */
#include "users/ScoreTableModel.h"
#include "practice/CardText.h"

#include <algorithm>

namespace {

// Indexed by Column, so the order must follow the enum; sheet copies these texts from ColName on
// as its export headers.
const char *const kHeaders[ScoreTableModel::ColumnCount] = {"", "ID", "考生姓名", "考试科目", "考试分数",
                                                            "回答正确数", "回答错误数", "正确率", "考试时间"};

// Titles read from the left, the score, count and rate columns from the right so their digits line
// up, and every other column is centred.
Qt::Alignment alignmentOf(int column)
{
    switch (column) {
    case ScoreTableModel::ColTitle:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ScoreTableModel::ColScore:
    case ScoreTableModel::ColRight:
    case ScoreTableModel::ColWrong:
    case ScoreTableModel::ColPercent:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

}  // namespace

// Scores are taken by value so each one's handedInAt can be cleared once its row is made, freeing
// memory while a long list builds. Rows keep the input order. An exam whose car has no entry in
// titles is skipped and counted in neither passes nor fails.
ScoreList ScoreListOf(QVector<StoredScore> scores, const QHash<int, QString> &titles)
{
    ScoreList list;
    list.rows.reserve(scores.size());
    // Names and times repeat: rows of one examinee share one name.
    QHash<qint64, QString> names;
    for (StoredScore &s : scores) {
        const auto title = titles.constFind(s.car);
        if (title == titles.constEnd())
            continue;
        ScoreRow row;
        row.id = s.id;
        row.car = s.car;
        // The first name read for an examinee id becomes the one text every later row of that id
        // shares: 300 exams of one examinee hold a single name string.
        auto name = names.constFind(s.examineeId);
        if (name == names.constEnd())
            name = names.insert(s.examineeId, s.realName);
        row.realName = name.value();
        row.title = title.value();
        row.score = s.score;
        row.rightCount = s.rightCount;
        row.wrongCount = s.wrongCount;
        row.rightPercent = s.rightPercent;
        // The time is turned into its stored text once, here, so drawing or exporting a cell needs
        // no conversion.
        row.createTime = ScoreTimeText(s.handedInAt);
        s.handedInAt = QDateTime();
        (IsPassScore(row.score) ? list.passes : list.fails) += 1;
        // Each kept row adds to exactly one of passes or fails, so passes plus fails equals the
        // row count.
        list.rows.push_back(std::move(row));
    }
    return list;
}

ScoreTableModel::ScoreTableModel(QObject *parent) : QAbstractTableModel(parent)
{
}

// Resets the view, sizes m_ticked to the new row count with every flag false, and takes the counts
// from the list. ticksChanged is emitted even when nothing was ticked before, so listeners refresh
// their totals.
void ScoreTableModel::setList(ScoreList list)
{
    beginResetModel();
    m_rows = std::move(list.rows);
    m_ticked.assign(size_t(m_rows.size()), false);
    m_tickedCount = 0;
    m_passes = list.passes;
    m_fails = list.fails;
    endResetModel();
    emit ticksChanged();
}

int ScoreTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ScoreTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ScoreTableModel::text(const ScoreRow &row, int column) const
{
    switch (column) {
    case ColId: return QString::number(row.id);
    case ColName: return row.realName;
    case ColTitle: return row.title;
    case ColScore: return QString::number(row.score);
    case ColRight: return QString::number(row.rightCount);
    case ColWrong: return QString::number(row.wrongCount);
    case ColPercent: return row.rightPercent;
    case ColTime: return row.createTime;
    default: return QString();
    }
}

QVariant ScoreTableModel::data(const QModelIndex &index, int role) const
{
    // An index past the current rows reads as empty rather than indexing out of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const ScoreRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // The tick column shows only its check box; every other cell's text is built on each call
        // from the row.
        return index.column() == ColTick ? QVariant() : QVariant(text(row, index.column()));
    case Qt::CheckStateRole:
        if (index.column() == ColTick)
            return m_ticked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::AccessibleTextRole:
        // A screen reader names the tick box by the exam it selects.
        if (index.column() == ColTick)
            return QStringLiteral("选择 %1 %2").arg(row.realName, row.createTime);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ScoreTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    if (role == Qt::AccessibleTextRole && section == ColTick)
        return QStringLiteral("全选");
    // Headers are centred whatever the alignment of their column's cells.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QVariant();
}

Qt::ItemFlags ScoreTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the tick column is user-checkable, which is what lets a view send CheckStateRole edits
    // to setData.
    if (index.column() == ColTick)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ScoreTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != ColTick || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, partially checked included, unticks. Returns true even
    // when the row already had that state, because setTicked then does nothing.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

bool ScoreTableModel::isTicked(int row) const
{
    return row >= 0 && row < m_rows.size() && m_ticked[size_t(row)];
}

void ScoreTableModel::setTicked(int row, bool ticked)
{
    // Out-of-range rows and unchanged states return without a signal, which keeps m_tickedCount
    // equal to the number of true flags.
    if (row < 0 || row >= m_rows.size() || m_ticked[size_t(row)] == ticked)
        return;
    m_ticked[size_t(row)] = ticked;
    m_tickedCount += ticked ? 1 : -1;
    const QModelIndex cell = index(row, ColTick);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit ticksChanged();
}

void ScoreTableModel::setAllTicked(bool ticked)
{
    // One dataChanged covers the whole tick column instead of one per row. ticksChanged is emitted
    // even for an empty list.
    std::fill(m_ticked.begin(), m_ticked.end(), ticked);
    m_tickedCount = ticked ? int(m_rows.size()) : 0;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, ColTick), index(int(m_rows.size()) - 1, ColTick), {Qt::CheckStateRole});
    emit ticksChanged();
}

bool ScoreTableModel::invertTicks()
{
    // The count becomes its complement: with 10 rows and 3 ticked, 7 are ticked afterwards, and
    // true comes back only if none were ticked before.
    m_ticked.flip();
    m_tickedCount = int(m_rows.size()) - m_tickedCount;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, ColTick), index(int(m_rows.size()) - 1, ColTick), {Qt::CheckStateRole});
    emit ticksChanged();
    return allTicked();
}

bool ScoreTableModel::allTicked() const
{
    // An empty list counts as not all ticked, although its count 0 equals its size 0.
    return !m_rows.isEmpty() && m_tickedCount == m_rows.size();
}

QVector<qint64> ScoreTableModel::tickedIds() const
{
    QVector<qint64> ids;
    // Ids come out in list order; m_tickedCount sizes the vector exactly.
    ids.reserve(m_tickedCount);
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_ticked[size_t(r)])
            ids << m_rows[r].id;
    return ids;
}

void ScoreTableModel::removeIds(const QVector<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    // Ids that match no row are ignored, and a repeated id counts once.
    const QSet<qint64> gone(ids.cbegin(), ids.cend());
    // One pass that keeps the other rows in order: removing ticked rows one
    // run at a time would move the rest of a long list once per run.
    beginResetModel();
    // Compacts in place: for rows A B C D with B and D gone, C moves to index 1 with its tick
    // flag, and kept ends at 2.
    int kept = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        // Each removed row lowers whichever of the pass and fail counts ScoreListOf counted it in.
        if (gone.contains(m_rows[r].id)) {
            (IsPassScore(m_rows[r].score) ? m_passes : m_fails) -= 1;
            continue;
        }
        if (kept != r) {
            m_rows[kept] = std::move(m_rows[r]);
            m_ticked[size_t(kept)] = m_ticked[size_t(r)];
        }
        ++kept;
    }
    m_rows.resize(kept);
    m_ticked.resize(size_t(kept));
    // Recounted, because any of the removed rows may have been ticked.
    m_tickedCount = int(std::count(m_ticked.begin(), m_ticked.end(), true));
    endResetModel();
    emit ticksChanged();
}

QString ScoreTableModel::passPercent() const
{
    // Passes measured against every listed row, formatted by RightPercent.
    return RightPercent(m_passes, int(m_rows.size()));
}

ScoreSheet ScoreTableModel::sheet(const QString &title) const
{
    ScoreSheet s;
    s.title = title;
    // Headers and cells both start at ColName and end at ColumnCount, so they stay aligned column
    // for column.
    for (int c = ColName; c < ColumnCount; ++c)
        s.headers << QString::fromUtf8(kHeaders[c]);
    s.rows.reserve(m_rows.size());
    for (const ScoreRow &row : m_rows) {
        QStringList cells;
        for (int c = ColName; c < ColumnCount; ++c)
            cells << text(row, c);
        s.rows << cells;
    }
    return s;
}
