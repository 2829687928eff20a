#pragma once
#include "users/ScoreExport.h"
#include "users/ExamineeStore.h"
#include "users/ScoreStore.h"

#include <QHash>

#include <QAbstractTableModel>
#include <QSet>
#include <vector>

// The rows of the score statistics for these stored exams, titled by their
// vehicle group; exams of a group without a title are left out.
// The stored exams are let go as their rows are made.
ScoreList ScoreListOf(QVector<StoredScore> scores, const QHash<int, QString> &titles);

// The listed exams of the score statistics with a tick box per row. Texts
// are made when a cell is drawn, so the list costs its rows and no more.
class ScoreTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColTick, ColId, ColName, ColTitle, ColScore, ColRight, ColWrong, ColPercent, ColTime, ColumnCount };

    explicit ScoreTableModel(QObject *parent = nullptr);

    // Replaces the list; every tick box starts unticked.
    void setList(ScoreList list);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void setAllTicked(bool ticked);
    // Inverts every tick box; returns whether every row is ticked afterwards.
    bool invertTicks();
    bool allTicked() const;
    QVector<qint64> tickedIds() const;
    // Takes the rows of these exams out of the list and its counts.
    void removeIds(const QVector<qint64> &ids);

    int passes() const { return m_passes; }
    int fails() const { return m_fails; }
    QString passPercent() const;
    // The listed rows with the shown columns (no tick box, no id), for the exports.
    ScoreSheet sheet(const QString &title) const;

signals:
    // A tick box changed, by the user or by a call.
    void ticksChanged();

private:
    QString text(const ScoreRow &row, int column) const;

    QVector<ScoreRow> m_rows;
    std::vector<bool> m_ticked;
    int m_tickedCount = 0;
    int m_passes = 0;
    int m_fails = 0;
};
