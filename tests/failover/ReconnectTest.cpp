// A lost PostgreSQL connection is a normal event: the next action of the user opens it again
// under the same host handle, with the session's state put back, and the screens keep what they
// show and what was typed. A transaction the server took with it is never carried on outside it.
#include "tests/failover/ScriptedServers.h"
#include "tests/support/DeliveryScreens.h"

#include "platform/dataset/Database.h"
#include "platform/sql/SqlError.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

using norva::failovertest::ScriptedServers;
using norva::platform::db::Database;
using norva::platform::db::Query;
using norva::platform::db::SqlError;
using norva::testsupport::TestEngine;

// Ends the server session behind the host's connection from another connection, as an
// administrator does, and waits until the server has let it go.
void endSession(const HostFixture& host) {
    const qint64 pid =
        host.scalar(QStringLiteral("SELECT PG_BACKEND_PID() FROM DUAL")).toLongLong();
    ASSERT_GT(pid, 0);
    QSqlDatabase admin = host.server->openAnother(QStringLiteral("failover.admin"));
    {
        QSqlQuery q(admin);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            ASSERT_TRUE(q.exec(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)));
            ASSERT_TRUE(q.next());
            if (q.value(0).toInt() == 0)
                break;
            ASSERT_LT(waited.elapsed(), 10000) << "the session did not end";
            QThread::msleep(20);
        }
    }
    admin = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("failover.admin"));
    // The server's last words reach the client's socket a moment after the session ends.
    QThread::msleep(50);
}

int rowsOf(const HostFixture& host, const QString& table) {
    return host.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

class SessionEnded : public ::testing::Test {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(TestEngine::PostgreSQL);
        host = std::make_unique<HostFixture>(TestEngine::PostgreSQL);
        ASSERT_TRUE(host->createTable(QStringLiteral("CREATE TABLE GRAVADO (N NUMBER(10))")))
            << host->lastError.toStdString();
        host->db->setUserRights(QStringLiteral("DEMO"), false, false, true);
        host->db->setSessionUser(QStringLiteral("demo"));
        host->db->setCompany(3);
        // The module's own component, adopting the host's handle as DBSync does.
        module.setAliasName(QStringLiteral("Failover_Modulo"));
        module.adoptHandle(host->db->handle());
    }
    void insert(int n) {
        Query q;
        q.setDatabaseName(module.aliasName());
        q.setSqlText(QStringLiteral("INSERT INTO GRAVADO (N) VALUES (:n)"));
        q.param(0).setValue(n);
        q.execSql();
    }

    std::unique_ptr<HostFixture> host;
    Database module;
};

TEST_F(SessionEnded, PostgreSQL_IdleSessionComesBackWithItsStateAndTheOpenRows) {
    Query list;
    list.setDatabaseName(module.aliasName());
    list.setSqlText(QStringLiteral(
        "SELECT DESCRICAO_LOCAL FROM NORVA_MAT.LOCAL_ENTREGA ORDER BY SEQUENCIAL_LOCAL_ENTREGA"));
    list.open();
    ASSERT_EQ(list.recordCount(), 7);
    const QString first = list.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString();

    endSession(*host);

    // The next statement, the module's, runs on a new session of the host's connection, with
    // the user and company the host had set; both components took the new connection.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT NORVA.PKG_NORVA.GET_USUARIO FROM DUAL")),
              QVariant(QStringLiteral("DEMO")));
    Query company;
    company.setDatabaseName(module.aliasName());
    company.setSqlText(QStringLiteral("SELECT NORVA.PKG_NORVA.GET_EMPRESA FROM DUAL"));
    ASSERT_NO_THROW(company.open());
    EXPECT_EQ(company.fieldValue(0).toInt(), 3);
    EXPECT_TRUE(host->db->connection().isOpen());
    // The list keeps what it read.
    EXPECT_TRUE(list.active());
    EXPECT_EQ(list.recordCount(), 7);
    list.first();
    EXPECT_EQ(list.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString(), first);
}

TEST_F(SessionEnded, PostgreSQL_TransactionLostWithTheSessionIsNotCarriedOnOutsideIt) {
    module.startTransaction();
    insert(1);
    endSession(*host);

    // The rest of the transaction must not run on a new session in autocommit: that would save
    // half of it.
    EXPECT_THROW(insert(2), SqlError);
    EXPECT_FALSE(module.inTransaction());
    EXPECT_THROW(module.commit(), SqlError);
    module.rollback();
    EXPECT_EQ(rowsOf(*host, QStringLiteral("GRAVADO")), 0);

    // Repeated, the work starts on a new session and is saved whole.
    module.startTransaction();
    insert(1);
    insert(2);
    module.commit();
    EXPECT_EQ(rowsOf(*host, QStringLiteral("GRAVADO")), 2);
}

TEST_F(SessionEnded, PostgreSQL_TransactionStartedAfterTheLossRunsWholeOnANewSession) {
    endSession(*host);
    module.startTransaction();
    insert(7);
    module.commit();
    EXPECT_EQ(rowsOf(*host, QStringLiteral("GRAVADO")), 1);
}

// The server restarted, and stopped, under the real module's open list and detail screens.
class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override {
        location = servers.start();
        if (location.isEmpty()) {
            if (norva::testsupport::underCi())
                FAIL() << servers.error().toStdString();
            GTEST_SKIP() << servers.error().toStdString();
        }
        db = std::make_unique<HostDatabase>(location);
        db->prepare(QString());
        // The demo user with every right: a session without a user may do nothing.
        db->setUserRights(QStringLiteral("DEMO"), false, false, false);
        db->setSessionUser(QStringLiteral("DEMO"));
        // Short, so that the unreachable case does not keep the test waiting.
        db->setReconnectPatience(1500);
        loader.load();
        db->writeSessionRows(1, 1);
        loader.dbSync(db->handle());
        loader.openScreen(false);
        list = DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega"));
        ASSERT_NE(list, nullptr);
        query = list->findChild<Query*>(QStringLiteral("Q_Local_Entrega"));
        ASSERT_NE(query, nullptr);
    }
    void TearDown() override {
        if (loader.loaded())
            loader.unload();
        db.reset();
    }

    void detail(const std::function<void(QWidget*)>& inside) {
        norva::testsupport::WhenModal when(inside, QStringLiteral("F_Local_Entrega_Detalhe"));
        DeliveryScreens::click(list, "B_Novo");
        EXPECT_TRUE(when.ran()) << "the detail screen did not open";
    }
    int count(const QString& where) const {
        Query q;
        q.setDatabaseName(db->alias());
        q.setSqlText(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA WHERE ") + where);
        q.open();
        return q.fieldValue(0).toInt();
    }
    static void typeLocation(QWidget* d, const QString& name) {
        DeliveryScreens::type(d, "DBEdit1", name);
        DeliveryScreens::type(d, "DBEdit5", QStringLiteral("3550308"));
        DeliveryScreens::type(d, "DBEdit4", QStringLiteral("01310100"));
    }

    ScriptedServers servers{"pg_cluster.sh"};
    QString location;
    std::unique_ptr<HostDatabase> db;
    ModuleLoader loader{QStringLiteral(NORVA_MODULE_PATH)};
    norva::testsupport::ModalWatchdog watchdog{60000};
    QWidget* list = nullptr;
    Query* query = nullptr;
};

TEST_F(ServerRestart, PostgreSQL_NextGravaSavesOrSaysUnreachableAndTheSameScreenSavesLater) {
    ASSERT_EQ(query->recordCount(), 7);

    // Restarted while the user types: Grava reconnects and saves.
    detail([&](QWidget* d) {
        typeLocation(d, QStringLiteral("Depois do reinício"));
        ASSERT_TRUE(servers.ok(QStringLiteral("halt"))) << servers.error().toStdString();
        ASSERT_TRUE(servers.ok(QStringLiteral("resume"))) << servers.error().toStdString();
        const QString erro =
            DeliveryScreens::errorDialogText([&] { DeliveryScreens::click(d, "B_Grava"); });
        EXPECT_EQ(erro, QStringLiteral("<nenhum>"));
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Depois do reinício'")), 1);
    // The list read itself again on the new connection.
    EXPECT_EQ(query->recordCount(), 8);

    // Down while the user types: Grava says so, keeps the screen as typed, saves nothing; once
    // the server is back the same screen saves.
    detail([&](QWidget* d) {
        typeLocation(d, QStringLiteral("Servidor fora do ar"));
        ASSERT_TRUE(servers.ok(QStringLiteral("halt"))) << servers.error().toStdString();
        const QString erro =
            DeliveryScreens::errorDialogText([&] { DeliveryScreens::click(d, "B_Grava"); });
        EXPECT_TRUE(erro.contains(QStringLiteral("não responde"))) << erro.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(DeliveryScreens::child<QLineEdit>(d, "DBEdit1")->text(),
                  QStringLiteral("Servidor fora do ar"));
        ASSERT_TRUE(servers.ok(QStringLiteral("resume"))) << servers.error().toStdString();
        EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Servidor fora do ar'")), 0);
        const QString depois =
            DeliveryScreens::errorDialogText([&] { DeliveryScreens::click(d, "B_Grava"); });
        EXPECT_EQ(depois, QStringLiteral("<nenhum>"));
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Servidor fora do ar'")), 1);
    EXPECT_EQ(query->recordCount(), 9);
}

} // namespace
