#pragma once

#include "QStringPrinter.h"
#include "TempDir.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

struct sqlite3;

namespace testsupport {

using Rows = std::vector<std::vector<QVariant>>;

// A seeded host database in a fresh SQLite file, opened through Qt's driver (so the host's
// functions arrive through the auto extension), with a runner for Oracle statements.
class HostDatabase {
public:
    HostDatabase();
    ~HostDatabase();
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    sqlite3* handle() const { return m_handle; }
    QString path() const { return m_path; }

    // Translates for SQLite, binds `params` (by name, case-insensitive) to the slots and runs
    // every statement in order; returns the rows of the last one. Throws SqlError.
    Rows run(const QString& oracleSql, const QVariantMap& params = {});
    // Plain SQLite SQL, no translation.
    Rows sqlite(const QString& sql);
    // Column names of the last statement run.
    QStringList columns() const { return m_columns; }

private:
    TempDir m_dir;
    QString m_path;
    QString m_connection;
    sqlite3* m_handle = nullptr;
    QStringList m_columns;
};

} // namespace testsupport
