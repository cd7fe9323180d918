#pragma once

#include "platform/dataset/DataSetState.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace norva::platform::db {

class Query;

// The update object of a dataset with cached updates: one statement to insert, one to modify
// and one to delete a row. Their parameters name the dataset's fields: `:NAME` (or `:NEW_NAME`)
// takes the row's value, `:OLD_NAME` its value as read from the database.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* owner = nullptr);
    ~UpdateSql() override;

    QStringList sql(UpdateKind kind) const;
    void setSql(UpdateKind kind, const QStringList& lines);

    QStringList insertSql() const { return sql(UpdateKind::Insert); }
    QStringList modifySql() const { return sql(UpdateKind::Modify); }
    QStringList deleteSql() const { return sql(UpdateKind::Delete); }
    void setInsertSql(const QStringList& lines) { setSql(UpdateKind::Insert, lines); }
    void setModifySql(const QStringList& lines) { setSql(UpdateKind::Modify, lines); }
    void setDeleteSql(const QStringList& lines) { setSql(UpdateKind::Delete, lines); }

    // Runs the statement for one change of `dataSet`'s row on the dataset's database. Throws
    // SqlError when the statement is missing, a parameter names no field, the engine refuses it,
    // or it changed no row (the row was changed or removed meanwhile). A change or deletion is
    // first checked against the row as it is now (see ChangeCheck).
    void apply(UpdateKind kind, Query& dataSet, const QVector<QVariant>& values,
               const QVector<QVariant>& original);

    // Binds `statement`'s parameters from a row of `dataSet`: `:NAME`/`:NEW_NAME` from `values`,
    // `:OLD_NAME` from `original`. `what` names the statement in errors.
    static void bindParams(Query& statement, Query& dataSet, const QVector<QVariant>& values,
                           const QVector<QVariant>& original, const QString& what);

    // Runs when the dataset's cached changes are applied, before the first statement and inside
    // the same transaction: the place for writes that a post decided on but that must commit or
    // roll back with the changes.
    void setBeforeApply(std::function<void()> handler) { m_beforeApply = std::move(handler); }
    const std::function<void()>& beforeApply() const { return m_beforeApply; }

private:
    Query& statement(UpdateKind kind);

    Query* m_statements[3];
    std::function<void()> m_beforeApply;
};

} // namespace norva::platform::db
