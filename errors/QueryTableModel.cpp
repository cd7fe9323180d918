#include "errors/QueryTableModel.h"

#include "data/FormatSettings.h"
#include "platform/dataset/Query.h"

namespace norva::errors {

using platform::db::FieldClass;
using platform::db::Query;

namespace {
constexpr int kFetchBlock = 256;
}

QueryTableModel::QueryTableModel(Query* query, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_query(query)
    , m_columns(std::move(columns)) {
    reload();
}

void QueryTableModel::reload() {
    beginResetModel();
    m_fieldIndex.clear();
    m_rows = 0;
    if (m_query && m_query->active()) {
        for (const Column& c : m_columns) {
            platform::db::Field* f = m_query->findField(c.fieldName);
            m_fieldIndex << (f ? f->index() : -1);
        }
        m_rows = m_query->fetchedRowCount();
    }
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!m_query || !index.isValid() || index.row() >= m_rows)
        return {};
    const int field = m_fieldIndex.value(index.column(), -1);
    if (field < 0)
        return {};
    const FieldClass cls = m_query->field(field).fieldClass();
    const bool numeric = cls == FieldClass::Integer || cls == FieldClass::Float;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QVariant v = m_query->valueAt(index.row(), field);
    if (v.isNull())
        return QString();
    if (cls == FieldClass::DateTime) {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            return norva::data::FormatSettings::formatDateTime(dt);
    }
    return platform::db::Field::textOf(v);
}

void QueryTableModel::setCaption(int column, const QString& caption) {
    if (column < 0 || column >= m_columns.size() || m_columns[column].caption == caption)
        return;
    m_columns[column].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_query && m_query->active() && m_query->canFetchMore();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_query)
        return;
    m_query->fetchMore(kFetchBlock);
    const int now = m_query->fetchedRowCount();
    if (now > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, now - 1);
        m_rows = now;
        endInsertRows();
    }
}

} // namespace norva::errors
