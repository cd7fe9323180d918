// Applying a filter with an order to a list screen over a million-row query and showing the
// first screen of rows, against the bare engine running the same final statement to the same
// number of rows.
#include "bench/BenchTimer.h"

#include "erp_standin/schema/HostSchema.h"
#include "framework/lists/TF_EntryGrid2.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/HostHandle.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTranslator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace norva::platform;

// The host connection's name is built from this number and the Database object adopts the same
// number, so both uses must agree.
constexpr quintptr kHandle = 0xf11e;
// This sets the size of the table only. The "1m" in the printed names is fixed text and doesn't
// follow it.
constexpr int kRows = 1000000;

void createTable(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
    db.setDatabaseName(file);
    db.open();
    norva::erp_standin::HostSchema::ensure(db);
    {
        // The query lives in a block of its own because it must be gone before its connection is
        // closed and removed.
        QSqlQuery q(db);
        // Without a rollback journal the big insert writes less. A crash could ruin the file,
        // which is acceptable for a temporary one, and the setting ends with this connection.
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), "
                              "CIDADE VARCHAR2(40), CEP VARCHAR2(9), VALOR NUMBER(12,2))"));
        // Row 5001, for instance, gets 'Cidade 1', '05001-001' and 7501.5. Each city name occurs
        // 200 times in the million rows, so an order by city needs the ID to settle ties.
        q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < %1) INSERT INTO BIG SELECT i, 'Local de entrega ' || i, "
                              "'Cidade ' || (i % 5000), printf('%05d-%03d', i % 100000, i % 1000), "
                              "i * 1.5 FROM n")
                   .arg(kRows));
    }
    db.close();
    // The last copy of the connection has to be let go before its name can be removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
}

// A list screen on the big table, its grid filling the window.
class F_Lista : public norva::framework::TF_EntryGrid2 {
public:
    // The query finds its connection by the alias "Data_Base", so a Database with that alias must
    // exist before the screen is used. Query and data source are children of the form and go away
    // with it.
    F_Lista() {
        Q_Big = new db::Query(this);
        Q_Big->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Big->setSql({QStringLiteral("SELECT * FROM BIG")});
        DS_Big = new dbctrls::DataSource(this);
        DS_Big->setDataSet(Q_Big);
        DBGrid1 = new dbctrls::DBGrid(clientArea());
        DBGrid1->setDataSource(DS_Big);
        auto* layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(DBGrid1);
        bindGrid(DBGrid1);
        // A fixed size keeps the number of visible grid rows the same from run to run.
        resize(800, 600);
    }
    // MainTable is set after the inherited FormCreate, so nothing done there can replace it.
    void FormCreate(QObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q_Big;
    }
    db::Query* Q_Big;
    dbctrls::DataSource* DS_Big;
    dbctrls::DBGrid* DBGrid1;
};

struct Measure {
    double moduleMs = 0;
    double engineMs = 0;
};

// Times the screen first, then has the engine run the statement the screen ended up with, for as
// many rows as the screen fetched. `variant` must differ between calls: 3 gives VALOR > 1003,
// which the rows from ID 669 (1003.5) onwards meet.
Measure once(sqlite3* bare, int variant) {
    Measure m;
    F_Lista* screen = ui::createForm<F_Lista>();
    screen->show();
    // Lets the pending events of the first showing run before the clock starts.
    QApplication::processEvents();
    // A different criterion each time, so that no run finds the statement it already has.
    screen->ULTIMO_CRITERIO_Filtro = QStringLiteral("VALOR > %1").arg(1000 + variant);
    screen->ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"CIDADE desc\",ID");

    QElapsedTimer t;
    t.start();
    screen->AplicaFiltro(QStringLiteral("ID <> 7"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // `repaint` draws at once instead of queueing a paint, so the drawing falls inside the
    // measured time.
    screen->DBGrid1->viewport()->repaint();
    m.moduleMs = double(t.nsecsElapsed()) / 1e6;

    // The row count and the statement are copied out here because the query is destroyed with the
    // form.
    const int shown = screen->Q_Big->fetchedRowCount();
    const QString sql = screen->Q_Big->sqlText();
    ui::destroyForm(screen);

    // The translation to SQLite's dialect is done before the clock restarts, so the engine's time
    // covers only preparing, stepping and reading.
    const QByteArray engineSql = db::translate(sql, db::parseParamNames(sql), db::sqliteDialect())
                                     .statements.first()
                                     .sql.toUtf8();
    t.start();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(bare, engineSql.constData(), int(engineSql.size()), &stmt, nullptr);
    // `shown` is tested before the step, so the engine isn't asked for one row more than the
    // screen fetched.
    for (int r = 0; r < shown && sqlite3_step(stmt) == SQLITE_ROW; ++r)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_text(stmt, c);
    sqlite3_finalize(stmt);
    m.engineMs = double(t.nsecsElapsed()) / 1e6;
    return m;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    norva::erp_standin::HostSchema::installSqliteFunctions();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("filter.db"));
    createTable(file);

    QSqlDatabase host = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                  db::HostHandle::connectionName(kHandle));
    host.setDatabaseName(file);
    host.open();
    {
        // The block ends the Database object's life before the host connection beneath it is
        // closed and removed.
        db::Database database;
        database.setAliasName(QStringLiteral("Data_Base"));
        database.adoptHandle(kHandle);
        // A second connection to the same file, so the engine's runs don't share the host
        // connection's page cache.
        sqlite3* bare = nullptr;
        sqlite3_open(file.toUtf8().constData(), &bare);

        once(bare, 0); // warm up fonts, styles and the file cache
        std::vector<double> module, engine, ratios;
        // Nine rounds with criteria from 1001 to 1009; the warm-up used 1000, so no criterion
        // comes twice. The odd number makes the median a measured value, the fifth in order.
        for (int i = 1; i <= 9; ++i) {
            const Measure m = once(bare, i);
            module.push_back(m.moduleMs);
            engine.push_back(m.engineMs);
            ratios.push_back(m.moduleMs / m.engineMs);
        }
        sqlite3_close(bare);
        database.releaseHandle();
        std::printf("figure filter_1m %.2f ms\n", median(module));
        std::printf("figure filter_1m_engine %.2f ms\n", median(engine));
        std::printf("ratio filter_1m_vs_engine %.3f\n", median(ratios));
    }
    host.close();
    host = QSqlDatabase();
    QSqlDatabase::removeDatabase(db::HostHandle::connectionName(kHandle));
    return 0;
}
