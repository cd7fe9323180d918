#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace norva::platform::db {
class Connection;
}

namespace norva::testsupport {

// What a statement gave: its rows, each the column values as the engine's cursor returns them.
using Rows = std::vector<std::vector<QVariant>>;

// Rows as one line a test compares at a glance: columns joined with ':' and rows with '|', each
// value written as a field shows it (so a date or a fraction reads the same on every engine).
QString rowsText(const Rows& rows);

// Every row of one statement of the engine's own SQL on `connection`, with `values` bound to its
// markers in order; `columns`, when given, gets the column names. Throws SqlError.
Rows fetchAll(platform::db::Connection& connection, const QString& sql,
              const QList<QVariant>& values = {}, QStringList* columns = nullptr);

} // namespace norva::testsupport
