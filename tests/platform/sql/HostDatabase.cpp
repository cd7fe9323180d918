/*
 * Builds a seeded throwaway database on SQLite or PostgreSQL and runs Oracle SQL against it. The
 * constructor picks one of two back ends, and from then on a non-null m_native sends run to the
 * server path, while a null one means the SQLite C API on m_handle. Both paths parse the parameter
 * names, translate the text and then execute the resulting statements one by one, matching slots
 * to values through valueFor. Each statement replaces the rows and m_columns of the one before, so
 * columns has to be read before the next run.
 */
#include "tests/platform/sql/HostDatabase.h"

#include "erp_standin/schema/HostSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTranslator.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace norva::testsupport {

using platform::db::SqlError;

namespace {

// A name with no entry yields an invalid QVariant, which bind writes as NULL. The loop does not
// stop at a match, so of two keys that differ only in case, the later in map order wins.
QVariant valueFor(const QVariantMap& params, const QString& name) {
    QVariant value;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            value = it.value();
    }
    return value;
}

} // namespace

// m_path comes from m_dir, so m_dir must stay declared before it. The random connection name lets
// several instances coexist in Qt's global connection list.
HostDatabase::HostDatabase(TestEngine engine)
    : m_engine(engine)
    , m_path(m_dir.file(QStringLiteral("host.db")))
    , m_connection(QUuid::createUuid().toString()) {
    if (engine == TestEngine::PostgreSQL) {
        m_server = std::make_unique<EngineDatabase>(engine);
        erp_standin::HostSchema::ensure(m_server->connection());
        // The same demo rows as on SQLite, with the server's names and sequence.
        QString seed = erp_standin::HostSchema::demoDataSql();
        // On SQLite the schema is part of one quoted name; here "NORVA_MAT.X" in quotes becomes
        // plain NORVA_MAT.X, a schema and a table.
        seed.replace(QRegularExpression(QStringLiteral("\"(NORVA\\w*)\\.(\\w+)\"")),
                     QStringLiteral("\\1.\\2"));
        // setval marks 2 as already used, so the next key drawn from the sequence is 3, just after
        // the demo rows 1 and 2.
        seed.replace(QRegularExpression(QStringLiteral("UPDATE HOST_SEQUENCE[^;]*;")),
                     QStringLiteral("SELECT setval('norva_mat.sq_local_entrega', 2);"));
        erp_standin::HostSchema::runPostgresScript(m_server->connection(), seed);
        m_native = platform::db::ConnectionFactory::create(m_server->connection());
        // Leaves m_handle null and m_connection unregistered, which is why the destructor also
        // returns early for a server.
        return;
    }
    // Has to precede open: SQLite runs auto extensions when a connection is opened, so a later
    // call would leave this one without the host's functions.
    erp_standin::HostSchema::installSqliteFunctions();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open())
        throw SqlError(QStringLiteral("cannot open test database"));
    erp_standin::HostSchema::ensure(db);
    // Borrowed from Qt's connection, so it is valid only until the destructor closes that
    // connection.
    m_handle = erp_standin::HostSchema::handleOf(db);
    erp_standin::HostSchema::seedDemoData(m_handle);
}

HostDatabase::~HostDatabase() {
    // The native connection was created from the server's, so it goes first.
    m_native.reset();
    if (m_server)
        return;
    {
        // The inner block ends this copy before removeDatabase, which Qt wants called with no
        // QSqlDatabase for that name still alive. Passing false avoids reopening the file.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

namespace {

// index counts from 1, as SQLite does. Types without a case of their own, dates included, are
// bound as their string form.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; b is gone before the statement is
        // stepped. The text case below needs it for the same reason.
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Converts by the type of the stored value, not the declared column type. Text and blobs are
// copied, because SQLite's pointers die at the next step; NULL becomes an invalid QVariant.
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

void HostDatabase::setRolePassword(const QString& password) {
    if (m_engine == TestEngine::SQLite) {
        erp_standin::HostSchema::setRolePassword(QStringLiteral("NORVA_USER"), password);
        return;
    }
    run(QStringLiteral("SELECT NORVA.DEFINE_ROLE_PASSWORD('NORVA_USER', :senha) FROM DUAL"),
        {{QStringLiteral("senha"), password}});
}

Rows HostDatabase::runOnServer(const QString& oracleSql, const QVariantMap& params) {
    const QStringList names = platform::db::parseParamNames(oracleSql);
    const platform::db::Translation t =
        platform::db::translate(oracleSql, names, m_native->dialect());
    Rows rows;
    for (const platform::db::TranslatedStatement& s : t.statements) {
        QList<QVariant> values;
        // Slots index into names, so with names {a, b} and slots {1, 0, 1} the values go out as b,
        // a, b. The translator's own values follow them.
        for (int slot : s.paramSlots)
            values.append(valueFor(params, names[slot]));
        values.append(s.values);
        std::unique_ptr<platform::db::Cursor> c = m_native->cursor({s.sql, values, {}});
        rows.clear();
        QVector<QVariant> row;
        while (c->fetch(row))
            rows.emplace_back(row.begin(), row.end());
        m_columns.clear();
        for (int i = 0; i < c->columnCount(); ++i)
            m_columns << c->columnName(i);
    }
    return rows;
}

Rows HostDatabase::run(const QString& oracleSql, const QVariantMap& params) {
    if (m_native)
        return runOnServer(oracleSql, params);
    const QStringList names = platform::db::parseParamNames(oracleSql);
    const platform::db::Translation t =
        platform::db::translate(oracleSql, names, platform::db::sqliteDialect());
    Rows rows;
    for (const platform::db::TranslatedStatement& s : t.statements) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = s.sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_handle)) + QStringLiteral(" in ") +
                           s.sql);
        // SQLite reads an unbound marker as NULL without complaint, so a mismatch is turned into
        // an error here.
        if (sqlite3_bind_parameter_count(stmt) != s.paramSlots.size() + s.values.size()) {
            sqlite3_finalize(stmt);
            throw SqlError(QStringLiteral("marker count differs from slots in ") + s.sql);
        }
        for (int i = 0; i < s.paramSlots.size(); ++i) {
            bind(stmt, i + 1, valueFor(params, names[s.paramSlots[i]]));
        }
        // These markers follow the slots: with two slots, the first extra value is bound at index
        // 3.
        for (int i = 0; i < s.values.size(); ++i)
            bind(stmt, int(s.paramSlots.size()) + i + 1, s.values.at(i));
        rows.clear();
        m_columns.clear();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            m_columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.push_back(column(stmt, c));
            rows.push_back(std::move(row));
        }
        // Copied before finalize, since later SQLite calls may overwrite the message.
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw SqlError(error);
    }
    return rows;
}

// Only the first statement in the text is compiled, because no tail pointer is requested.
// m_columns keeps the names from the last run.
Rows HostDatabase::sqlite(const QString& sql) {
    if (m_native)
        throw SqlError(QStringLiteral("SQLite SQL on another engine"));
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.push_back(column(stmt, c));
        rows.push_back(std::move(row));
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_handle));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw SqlError(error);
    return rows;
}

} // namespace norva::testsupport
