#include "tests/support/DatabaseTemplate.h"

#include "tests/support/EngineDatabase.h"

#include "erp_standin/schema/HostSchema.h"
#include "erp_standin/schema/HostSchemaDdl.h"

#include "platform/db/Connection.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlError.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

namespace norva::testsupport {

namespace {

using erp_standin::HostSchema;

void fillHostSchema(TestEngine engine, const QString& location) {
    const QString name = QStringLiteral("norva.test.schema");
    {
        QSqlDatabase db;
        if (engine == TestEngine::SQLite) {
            // Every connection opened from now on, the tests' own included, gets the host's
            // functions.
            HostSchema::installSqliteFunctions();
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(location);
        } else {
            db = platform::db::ConnectionFactory::addDatabase(location, name);
        }
        if (!db.open())
            throw platform::db::SqlError(QStringLiteral("banco modelo não abriu: ") +
                                         db.lastError().text());
        HostSchema::ensure(db);
        if (engine == TestEngine::SQLite) {
            HostSchema::seedDemoData(HostSchema::handleOf(db));
        } else {
            // The same demo rows as on SQLite, with the server's names and sequence.
            QString seed = HostSchema::demoDataSql();
            seed.replace(QRegularExpression(QStringLiteral("\"(NORVA\\w*)\\.(\\w+)\"")),
                         QStringLiteral("\\1.\\2"));
            seed.replace(QRegularExpression(QStringLiteral("UPDATE HOST_SEQUENCE[^;]*;")),
                         QStringLiteral("SELECT setval('norva_mat.sq_local_entrega', 2);"));
            platform::db::ConnectionFactory::create(db)->runScript(seed);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray hostSchemaFingerprint() {
    QByteArray out;
    for (int v = 1; v <= HostSchema::latestVersion(); ++v)
        out += erp_standin::HostSchemaDdl::postgresql(v);
    return out + HostSchema::demoDataSql().toUtf8();
}

} // namespace

const DatabaseTemplate& DatabaseTemplate::hostSchema() {
    static const DatabaseTemplate schema(QStringLiteral("schema"), hostSchemaFingerprint,
                                         fillHostSchema);
    return schema;
}

} // namespace norva::testsupport
