/*
 * Runs Oracle statements on a database made from the host schema, by one of two routes that
 * m_handle chooses. On SQLite the constructor opens a second connection to the database file of
 * m_server and keeps its raw handle; run then translates each statement and passes it to runPlain,
 * which binds, steps and collects. On another engine the handle stays null and run hands the work
 * to m_server.
 */
#include "tests/support/SchemaDatabase.h"

#include "erp_standin/schema/HostSchema.h"
#include "platform/engines/postgres/PostgresRoleCheck.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QSqlDatabase>
#include <QUuid>

#include <sqlite3.h>

namespace norva::testsupport {

using platform::db::SqlError;

SchemaDatabase::SchemaDatabase(TestEngine engine)
    : m_server(engine, &DatabaseTemplate::hostSchema())
    , m_connection(QUuid::createUuid().toString()) {
    if (engine != TestEngine::SQLite)
        return;
    // Has to come before the open: an SQLite auto extension is applied to a connection as it
    // opens, not to one already open.
    erp_standin::HostSchema::installSqliteFunctions();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_server.location());
    if (!db.open())
        throw SqlError(QStringLiteral("cannot open test database"));
    m_handle = erp_standin::HostSchema::handleOf(db);
}

SchemaDatabase::~SchemaDatabase() {
    if (!m_handle)
        return;
    {
        // The scope ends this QSqlDatabase copy before removeDatabase, which warns that the
        // connection is still in use while a copy lives. The false keeps the lookup from reopening
        // it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

namespace {

// The index counts from 1, as SQLite's markers do. Null is tested before the type, so a null of
// any type binds as NULL.
void bind(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the byte array is gone when this
        // case ends.
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    // Types not listed above, dates among them, are bound as the text QVariant gives for them.
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Goes by the storage class of this one value, not by the column's declared type, so one column
// can give an integer in one row and text in the next.
QVariant column(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                          sqlite3_column_bytes(stmt, i));
    default:
        return QVariant();
    }
}

} // namespace

void SchemaDatabase::setRolePassword(const QString& password) {
    if (m_handle) {
        erp_standin::HostSchema::setRolePassword(QStringLiteral("NORVA_USER"), password);
        return;
    }
    // The server keeps the password's verifier, never the password.
    run(QStringLiteral("SELECT NORVA.DEFINE_ROLE_PASSWORD('NORVA_USER', :senha) FROM DUAL"),
        {{QStringLiteral("senha"),
          password.isEmpty() ? QString() : platform::db::PostgresRoleCheck::verifier(password)}});
}

Rows SchemaDatabase::run(const QString& oracleSql, const QVariantMap& params) {
    if (!m_handle)
        return m_server.run(oracleSql, params);
    Rows rows;
    // One Oracle statement may become several. Each pass replaces the rows and m_columns, so those
    // of the last remain; if one throws, those before it have already run.
    for (const platform::db::EngineStatement& s :
         EngineDatabase::bound(oracleSql, params, platform::db::sqliteDialect()))
        rows = runPlain(s.sql, s.values, &m_columns);
    return rows;
}

Rows SchemaDatabase::sqlite(const QString& sql) {
    if (!m_handle)
        throw SqlError(QStringLiteral("SQLite SQL on another engine"));
    // With no column list passed, columns() still answers for the last run.
    return runPlain(sql, {}, nullptr);
}

Rows SchemaDatabase::runPlain(const QString& sql, const QList<QVariant>& values,
                              QStringList* columns) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_handle)) + QStringLiteral(" in ") + sql);
    // SQLite would silently read an unbound marker as NULL, so a differing count is an error here.
    if (sqlite3_bind_parameter_count(stmt) != values.size()) {
        sqlite3_finalize(stmt);
        throw SqlError(QStringLiteral("marker count differs from slots in ") + sql);
    }
    for (int i = 0; i < values.size(); ++i)
        bind(stmt, i + 1, values.at(i));
    // Names are known once the statement is prepared, so they are filled in even when no row
    // comes.
    if (columns) {
        columns->clear();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            *columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.push_back(column(stmt, c));
        rows.push_back(std::move(row));
    }
    // Taken before the finalize, since a later call on the connection may replace the message.
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_handle));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw SqlError(error);
    return rows;
}

} // namespace norva::testsupport
