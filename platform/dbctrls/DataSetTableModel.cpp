/*
 * Presents the rows a query has fetched so far as a Qt table model. m_rows is the number of rows
 * announced to the views, not the size of the result, and it changes only between the matching
 * begin and end calls. The query's signals drive those changes, and m_changing is above 0 during
 * them so that no fetch can start in between. Edits travel the other way: setData() moves the
 * dataset to the row, starts an edit and sets the field.
 */
#include "platform/dbctrls/DataSetTableModel.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DataSource.h"

namespace norva::platform::dbctrls {

DataSetTableModel::DataSetTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void DataSetTableModel::setDataSource(DataSource* source) {
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetReplaced, this, [this] {
            // The source now has another query: its signals and the row count must be in place
            // before dataSetReset() lets listeners read the model.
            attach();
            resetAll();
            Q_EMIT dataSetReset();
        });
    attach();
    resetAll();
    Q_EMIT dataSetReset();
}

db::Query* DataSetTableModel::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

// Moves the signal connections from the query followed until now to the source's present one,
// which may be none.
void DataSetTableModel::attach() {
    if (m_attached)
        disconnect(m_attached, nullptr, this, nullptr);
    m_attached = dataSet();
    db::Query* q = m_attached;
    if (!q)
        return;
    // Opening and closing may change the fields, so listeners are also told to rebuild their
    // columns; rowsReset, below, resets the rows alone.
    auto reopen = [this] {
        resetAll();
        Q_EMIT dataSetReset();
    };
    connect(q, &db::Query::afterOpen, this, reopen);
    connect(q, &db::Query::afterClose, this, reopen);
    connect(q, &db::Query::rowsReset, this, &DataSetTableModel::resetAll);
    connect(q, &db::Query::rowsFetched, this, &DataSetTableModel::syncFetched);
    connect(q, &db::Query::rowAboutToBeInserted, this, [this](int row) {
        // Rows beyond those announced do not concern the views yet. With 10 rows, an insert at 10
        // is appended and one at 12 is ignored.
        if (row > m_rows)
            return;
        ++m_changing;
        beginInsertRows({}, row, row);
        m_pendingInsert = true;
    });
    // The pending flag pairs this with the signal before it, as endInsertRows() may only follow a
    // beginInsertRows(). The count goes up first because views read it during endInsertRows().
    connect(q, &db::Query::rowInserted, this, [this](int) {
        if (!m_pendingInsert)
            return;
        m_pendingInsert = false;
        ++m_rows;
        endInsertRows();
        --m_changing;
    });
    connect(q, &db::Query::rowAboutToBeRemoved, this, [this](int row) {
        // With 10 rows, removing row 9 is announced and removing row 10 is not.
        if (row >= m_rows)
            return;
        ++m_changing;
        beginRemoveRows({}, row, row);
        m_pendingRemove = true;
    });
    connect(q, &db::Query::rowRemoved, this, [this](int) {
        if (!m_pendingRemove)
            return;
        m_pendingRemove = false;
        --m_rows;
        endRemoveRows();
        --m_changing;
    });
    connect(q, &db::Query::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // The row marks depend on the record and the state, and the row that loses its mark is not
    // known here, so the whole vertical header is refreshed.
    auto indicator = [this] {
        if (m_rows > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    };
    connect(q, &db::Query::stateChanged, this, indicator);
    connect(q, &db::Query::currentChanged, this, indicator);
}

// Columns and their field positions change within one reset, so a view never sees new columns with
// old positions.
void DataSetTableModel::setColumns(const QVector<DBGridColumn>& columns) {
    ++m_changing;
    beginResetModel();
    m_columns = columns;
    recompute();
    endResetModel();
    --m_changing;
}

void DataSetTableModel::resetAll() {
    ++m_changing;
    beginResetModel();
    recompute();
    endResetModel();
    --m_changing;
}

// Finds each column's field once, so that cells need no search by name. A column without a field
// gets -1 rather than being left out, which keeps m_fieldIndex in step with m_columns: if only the
// second of three columns is unknown, its entry alone is -1.
void DataSetTableModel::recompute() {
    m_fieldIndex.clear();
    db::Query* q = dataSet();
    for (const DBGridColumn& c : std::as_const(m_columns)) {
        const db::Field* f = q && q->active() ? q->findField(c.fieldName) : nullptr;
        m_fieldIndex.append(f ? f->index() : -1);
    }
    m_rows = q && q->active() ? q->fetchedRowCount() : 0;
    m_pendingInsert = m_pendingRemove = false;
}

// Brings the announced rows up to what the query holds.
void DataSetTableModel::syncFetched() {
    const db::Query* q = dataSet();
    const int n = q && q->active() ? q->fetchedRowCount() : 0;
    if (m_changing > 0)
        return; // picked up when the change under way ends
    if (n > m_rows) {
        ++m_changing;
        // Growth is announced as an insert, which keeps the view's current cell and scroll
        // position: from 50 to 150 rows it covers 50 to 149. Fewer rows than before lead to a full
        // reset.
        beginInsertRows({}, m_rows, n - 1);
        m_rows = n;
        endInsertRows();
        --m_changing;
    } else if (n < m_rows) {
        resetAll();
    }
}

db::Field* DataSetTableModel::columnField(int column) const {
    db::Query* q = dataSet();
    // value() gives -1 for a column out of range, so callers may pass the -1 that stands for no
    // column.
    const int fi = m_fieldIndex.value(column, -1);
    if (!q || !q->active() || fi < 0 || fi >= q->fieldCount())
        return nullptr;
    return &q->field(fi);
}

QString DataSetTableModel::cellText(int row, int column) const {
    const db::Field* f = columnField(column);
    if (!f)
        return {};
    // Formats the value of the given row through the field, without moving the dataset from its
    // current record.
    return f->displayTextOf(dataSet()->valueAt(row, f->index()));
}

void DataSetTableModel::setReadOnly(bool on) {
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // Whether cells can be edited has changed for the whole table, so views are told to look at it
    // again.
    if (m_rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

Qt::Alignment DataSetTableModel::alignmentOf(int column) const {
    const DBGridColumn& c = m_columns.at(column);
    // An alignment that is only horizontal gets vertical centring added; one such as right and top
    // is used unchanged.
    if (c.alignment)
        return c.alignment |
               (c.alignment & Qt::AlignVertical_Mask ? Qt::Alignment{} : Qt::AlignVCenter);
    const db::Field* f = columnField(column);
    const bool number = f && (f->fieldClass() == db::FieldClass::Integer ||
                              f->fieldClass() == db::FieldClass::Float);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const DBGridColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column has no text beside its box.
        return c.checkBox ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole: {
        const db::Field* f = columnField(index.column());
        // The editor gets the plain text of the value, not the display text the field formats.
        return f ? db::Field::textOf(dataSet()->valueAt(index.row(), f->index())) : QString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return {};
        // Compares the display text, ignoring case: with a checkedValue of "Y", a cell showing "y"
        // is checked. Text that differs gives an unchecked box.
        return cellText(index.row(), index.column()).compare(c.checkedValue, Qt::CaseInsensitive) ==
                       0
                   ? Qt::Checked
                   : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        const DBGridColumn& c = m_columns.at(section);
        // A check-box column without a title keeps an empty header instead of showing its field
        // name.
        if (role == Qt::DisplayRole)
            return c.title.isEmpty() && !c.checkBox ? c.fieldName : c.title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(c.titleAlignment ? c.titleAlignment
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    const db::Query* q = dataSet();
    // Only the current record's row carries a mark, which tells whether it is being inserted,
    // edited or just viewed.
    if (!q || q->recNo() != section)
        return QString();
    switch (q->state()) {
    case db::DataSetState::Insert:
        return QStringLiteral("*");
    case db::DataSetState::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral("\u25B6");
    }
}

// Besides the read-only flags, the dataset must accept changes and either be in an edit already or
// have a source that starts one by itself. The column must be in range.
bool DataSetTableModel::cellEditable(int column) const {
    if (m_readOnly || m_columns.at(column).readOnly)
        return false;
    const db::Query* q = dataSet();
    if (!q || !columnField(column) || !q->canModify())
        return false;
    return q->editing() || m_source->autoEdit();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check-box cells are checkable but not editable, so no text editor opens over the box.
    if (cellEditable(index.column()))
        f |= m_columns.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// The role must fit the column: check-box columns take only a check state and store one of their
// two texts, others take only edited text. No dataChanged is emitted here; it comes from the
// query's rowChanged.
bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_rows || !cellEditable(index.column()))
        return false;
    const DBGridColumn& c = m_columns.at(index.column());
    QVariant stored;
    if (c.checkBox && role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue;
    else if (!c.checkBox && role == Qt::EditRole)
        stored = value;
    else
        return false;
    const int column = index.column();
    return ControlGuard::run(this, [&] {
        db::Query* q = dataSet();
        // The field writes to the current record, so the dataset has to stand on the edited row
        // first; if the move or the edit is refused, nothing is stored.
        if (!q->moveTo(index.row()) || !m_source->edit())
            return;
        if (db::Field* f = columnField(column))
            f->setValue(stored);
    });
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const {
    const db::Query* q = dataSet();
    // Whoever reacts to a change sees the model as the change left it: no rows are fetched
    // meanwhile (a view asks again later).
    return !parent.isValid() && m_changing == 0 && q && q->active() && q->canFetchMore();
}

// With 20 rows shown and none held it asks for 21, with 20 held for 1 more, and from 21 on for a
// whole batch.
void DataSetTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // The view asks again while the last row held is in view; the row past its last line ends that.
    const int count = m_rows <= m_rowsShown ? m_rowsShown + 1 - m_rows : kFetchBatch;
    ControlGuard::run(this, [this, count] { dataSet()->fetchMore(count); });
    // Rows that arrived before a failed read are announced too. If rowsFetched has already done
    // it, the counts agree and nothing happens.
    syncFetched();
}

} // namespace norva::platform::dbctrls
