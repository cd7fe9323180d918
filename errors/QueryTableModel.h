#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

namespace norva::platform::db {
class Query;
}

namespace norva::errors {

// Read-only rows of an open query for a plain table view: chosen columns with their captions,
// rows read from the query as the view scrolls.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString fieldName;
        QString caption;
    };

    QueryTableModel(platform::db::Query* query, QList<Column> columns, QObject* parent);

    // Call after the query has been (re)opened.
    void reload();
    const QList<Column>& columns() const { return m_columns; }
    // A column's title, for example in another language.
    void setCaption(int column, const QString& caption);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QPointer<platform::db::Query> m_query;
    QList<Column> m_columns;
    QList<int> m_fieldIndex;
    int m_rows = 0;
};

} // namespace norva::errors
