#pragma once

#include "platform/db/Cursor.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace norva::platform::db {

// A cursor through Qt's driver, for the server engines. Forward-only, so the driver does not
// download the whole result before the first row is read.
class QtSqlCursor : public Cursor {
public:
    // `names` non-empty binds by name (Oracle keeps its ":name" markers); otherwise positionally.
    QtSqlCursor(const QSqlDatabase& db, const QString& sql, const QList<QVariant>& values,
                const QStringList& names = {});

    int columnCount() const override;
    QString columnName(int column) const override;
    FieldClass columnClass(int column) const override;
    int columnSize(int column) const override;
    bool fetch(QVector<QVariant>& row) override;

    // Runs a statement that returns no rows; the number of rows it changed.
    int execute();

private:
    [[noreturn]] void fail() const;

    QSqlQuery m_query;
    QVector<FieldClass> m_classes;
    QStringList m_names;
    bool m_started = false;
};

} // namespace norva::platform::db
