/*
 * Reads a statement's whole result through the engine's cursor, and turns rows into one line of
 * text for comparison.
 */
#include "tests/support/Rows.h"

#include "platform/dataset/Field.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"

#include <memory>

namespace norva::testsupport {

QString rowsText(const Rows& rows) {
    QStringList out;
    for (const std::vector<QVariant>& row : rows) {
        QStringList cols;
        for (const QVariant& v : row)
            cols << platform::db::Field::textOf(v);
        // The rows (1, Matriz) and (2, Olinda) give "1:Matriz|2:Olinda"; no rows give an empty
        // string.
        out << cols.join(QLatin1Char(':'));
    }
    return out.join(QLatin1Char('|'));
}

Rows fetchAll(platform::db::Connection& connection, const QString& sql,
              const QList<QVariant>& values, QStringList* columns) {
    std::unique_ptr<platform::db::Cursor> c = connection.cursor({sql, values, {}});
    Rows rows;
    QVector<QVariant> row;
    // The same buffer serves every fetch, so its values are copied out before the next call.
    while (c->fetch(row))
        rows.emplace_back(row.begin(), row.end());
    // Asked once the rows are read: a cursor may know its columns only then.
    if (columns) {
        columns->clear();
        for (int i = 0; i < c->columnCount(); ++i)
            *columns << c->columnName(i);
    }
    return rows;
}

} // namespace norva::testsupport
