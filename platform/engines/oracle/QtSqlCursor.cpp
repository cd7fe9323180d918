/*
 * Prepares a statement and binds its values on construction, then runs it at the first fetch() or
 * in execute(). Column classes are filled in by that first fetch, even if it finds no row; until
 * then columnClass() gives Unknown and columnSize() gives 0.
 */
#include "platform/engines/oracle/QtSqlCursor.h"

#include "platform/sql/SqlError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace norva::platform::db {

QtSqlCursor::QtSqlCursor(const QSqlDatabase& db, const QString& sql, const QList<QVariant>& values,
                         const QStringList& names)
    : m_query(db)
    , m_names(names) {
    // Must come before the statement runs, as the driver decides then how to hold the result.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        fail();
    for (int i = 0; i < values.size(); ++i) {
        // The colon is added here, so names come without it: "ID" binds ":ID". Names and values
        // are paired by position and must be in the same order.
        if (!names.isEmpty())
            m_query.bindValue(QLatin1Char(':') + names.value(i), values.at(i));
        else
            m_query.bindValue(i, values.at(i));
    }
}

void QtSqlCursor::fail() const {
    const QSqlError e = m_query.lastError();
    QString msg = e.databaseText();
    if (msg.isEmpty())
        msg = e.text();
    throw SqlError(msg, e.nativeErrorCode());
}

int QtSqlCursor::columnCount() const {
    return m_query.record().count();
}

QString QtSqlCursor::columnName(int column) const {
    return m_query.record().fieldName(column);
}

FieldClass QtSqlCursor::columnClass(int column) const {
    // The default covers both an index out of range and the time before the first fetch.
    return m_classes.value(column, FieldClass::Unknown);
}

int QtSqlCursor::columnSize(int column) const {
    if (columnClass(column) != FieldClass::String)
        return 0;
    const int length = m_query.record().field(column).length();
    return length > 0 ? length : 0;
}

bool QtSqlCursor::fetch(QVector<QVariant>& row) {
    if (!m_started) {
        // Set before running, so a fetch after a failed start does not execute the statement a
        // second time.
        m_started = true;
        if (!m_query.exec())
            fail();
        const QSqlRecord rec = m_query.record();
        m_classes.resize(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            m_classes[c] = fieldClassOfMetaType(rec.field(c).metaType().id());
    }
    if (!m_query.next()) {
        // next() returns false both at the end of the rows and on an error, and only lastError()
        // tells them apart.
        if (m_query.lastError().isValid())
            fail();
        return false;
    }
    const int n = m_query.record().count();
    row.resize(n);
    for (int c = 0; c < n; ++c)
        row[c] = m_query.value(c);
    return true;
}

int QtSqlCursor::execute() {
    m_started = true;
    if (!m_query.exec())
        fail();
    // Qt gives -1 when the driver cannot tell the number of rows.
    return m_query.numRowsAffected();
}

} // namespace norva::platform::db
