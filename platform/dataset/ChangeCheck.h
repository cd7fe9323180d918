#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace norva::platform::db {

class Query;

// Before a cached change or deletion is applied: reads the row that the update object's
// statement targets as it is now, locked until the transaction ends (FOR UPDATE on the servers;
// on SQLite the write transaction already excludes every other writer), and compares it with the
// values the dataset read. Another user's change or deletion in between is refused with a clear
// message, so that nobody's work is overwritten unseen; the dataset keeps the user's values.
class ChangeCheck {
public:
    // `statement` is the update object's modify or delete statement; one whose target and WHERE
    // clause cannot be told ("UPDATE t SET ... WHERE ...", "DELETE [FROM] t WHERE ...") is not
    // checked. Throws SqlError.
    static void verify(const QStringList& statement, Query& dataSet,
                       const QVector<QVariant>& original);

    // The table and the WHERE clause of such a statement; false when it is not one.
    static bool target(const QString& statement, QString* table, QString* where);
    // Values as the dataset and the engine give them compare equal (numbers by value, texts and
    // dates by their text, bytes as bytes, null only with null).
    static bool sameValue(const QVariant& a, const QVariant& b);
};

} // namespace norva::platform::db
