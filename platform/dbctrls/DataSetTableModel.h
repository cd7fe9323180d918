#pragma once

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGridColumn.h"
#include "platform/dbctrls/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace norva::platform::dbctrls {

// The rows a dataset has read so far, as a table of the grid's columns. More rows are read as the
// view asks for them (canFetchMore/fetchMore), so a million-row result costs what its first screen
// costs: while the rows held do not fill the view, a read brings just enough to fill it (and the
// one row past it by which the view tells that there is more); beyond, a batch at a time. Changes
// of the dataset (edits, inserts, deletes, reopen) are passed on as the model's own signals.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 256;

    explicit DataSetTableModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    db::Query* dataSet() const;

    void setColumns(const QVector<DBGridColumn>& columns);
    const QVector<DBGridColumn>& columns() const { return m_columns; }
    // The field a column shows; nullptr when closed or the field does not exist.
    db::Field* columnField(int column) const;
    // A cell as it is shown.
    QString cellText(int row, int column) const;

    // How many rows the view shows; 0 when it shows none or does not say.
    void setRowsShown(int rows) { m_rowsShown = rows; }
    int rowsShown() const { return m_rowsShown; }

    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

Q_SIGNALS:
    // The dataset was opened, closed, or replaced (default columns may need rebuilding).
    void dataSetReset();

private:
    void attach();
    void resetAll();
    void recompute();
    void syncFetched();
    Qt::Alignment alignmentOf(int column) const;
    bool cellEditable(int column) const;

    QPointer<DataSource> m_source;
    QPointer<db::Query> m_attached;
    QVector<DBGridColumn> m_columns;
    QVector<int> m_fieldIndex; // per column, the field's index in the dataset (-1: none)
    int m_rows = 0;
    int m_rowsShown = 0;
    bool m_readOnly = false;
    bool m_pendingInsert = false;
    bool m_pendingRemove = false;
    int m_changing = 0; // a change is being announced
};

} // namespace norva::platform::dbctrls
