// Several workstations on one database at once, on every engine: the single-default rule and
// nothing lost or half committed.
#include "tests/support/EngineDatabase.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/db/HostHandle.h"
#include "platform/sql/SqlError.h"

#include <QSqlDatabase>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace norva::platform::db;
using norva::testsupport::EngineDatabase;
using norva::testsupport::TestEngine;

namespace {

// Gives each test its own database with the host schema, on the engine passed as the parameter.
// Workstations do not share the host's connection: they open further ones to the same database.
class Concurrency : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<EngineDatabase>(
            GetParam(), &norva::testsupport::DatabaseTemplate::hostSchema());
    }
    std::unique_ptr<EngineDatabase> host;
};

INSTANTIATE_TEST_SUITE_P(Engines, Concurrency,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

// One workstation: its own connection, adopted by a component under its own alias, as the module
// adopts the host's.
struct Workstation {
    // The number must differ between workstations alive at the same time, since a second component
    // with the same alias is refused.
    explicit Workstation(int n)
        : alias(QStringLiteral("Estacao_%1").arg(n)) {
        component.setAliasName(alias);
    }
    // On the workstation's own thread: Qt connections belong to the thread that opens them.
    void connect(const EngineDatabase& db) {
        // The object's own address serves as the handle: the connection is opened under the name
        // derived from it, and the component finds it by the same number. The object must
        // therefore not move while connected.
        connection = db.openAnother(HostHandle::connectionName(quintptr(this)));
        component.adoptHandle(quintptr(this));
    }
    // The order matters. The component lets go first, the name is read while the connection still
    // has one, and the last copy is cleared before removeDatabase, because Qt complains about a
    // connection removed while in use.
    void disconnect() {
        component.releaseHandle();
        const QString name = connection.connectionName();
        connection.close();
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // Queries find the component by this name, not by a pointer.
    QString alias;
    Database component;
    QSqlDatabase connection;
};

// Saves location `seq` as the default the way the detail screen does: in one transaction, clear
// the current default, then apply the row's cached change.
void saveAsDefault(Workstation& w, int seq) {
    Database& db = w.component;
    db.startTransaction();
    try {
        Query clear;
        clear.setDatabaseName(w.alias);
        // The old default is cleared first, because setting the new one beside it would break the
        // single-default rule. The row being saved is left out, so saving the current default
        // again does not clear it.
        clear.setSql(
            {QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 0"),
             QStringLiteral("WHERE LOCAL_DEFAULT = 1 AND SEQUENCIAL_LOCAL_ENTREGA <> :seq")});
        clear.paramByName(QStringLiteral("seq")).setAsInteger(seq);
        clear.execSql();
        // Declared before the query that is given its address, so that it is destroyed after it.
        UpdateSql update;
        update.setModifySql({QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = "
                                            ":LOCAL_DEFAULT"),
                             QStringLiteral("WHERE SEQUENCIAL_LOCAL_ENTREGA = "
                                            ":OLD_SEQUENCIAL_LOCAL_ENTREGA")});
        Query row;
        row.setDatabaseName(w.alias);
        row.setSql(
            {QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA, LOCAL_DEFAULT FROM "
                            "NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :seq")});
        // The cached query reads just the row to be saved, inside the same transaction as the
        // clearing.
        row.paramByName(QStringLiteral("seq")).setAsInteger(seq);
        row.setCachedUpdates(true);
        row.setUpdateObject(&update);
        row.open();
        row.edit();
        row.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setAsInteger(1);
        row.post();
        row.applyUpdates();
        db.commit();
        // The cache is marked as saved only once the database has committed; if the commit throws,
        // this line is not reached.
        row.commitUpdates();
    } catch (...) {
        // Undoes the clearing as well, so a failed save leaves the earlier default in place. The
        // error goes on to the caller, which decides whether it was an expected refusal.
        db.rollback();
        throw;
    }
}

} // namespace

// Each session saves its own location as the default 15 times while the others do the same, and an
// observer counts the defaults it can see. Every attempt must end as saved or as refused, 8 x 15 =
// 120 in total.
TEST_P(Concurrency, EightWorkstationsSavingDefaultsKeepExactlyOneAndLoseNothing) {
    const int sessions = 8;
    const int rounds = 15;
    // The new rows, 100 to 107, are not defaults, so the one default the observer expects at the
    // start is the schema's own.
    for (int i = 0; i < sessions; ++i)
        host->exec(host->translated(
            QStringLiteral("INSERT INTO NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, "
                           "DESCRICAO_LOCAL, LOCAL_DEFAULT) VALUES (%1, 'Filial %1', 0)")
                .arg(100 + i)));
    const QVariant rowsBefore = host->scalar(
        host->translated(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA")));
    const QString ids = host->rows(host->translated(
        QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA FROM NORVA_MAT.LOCAL_ENTREGA ORDER BY 1")));
    // The keys come in ascending order, so the sessions may also get rows that the schema brought
    // with it.
    const QStringList keys = ids.split(QLatin1Char('|'));
    ASSERT_GE(keys.size(), sessions) << ids.toStdString();

    // Held by pointer, so that each workstation keeps its address, which is also its handle.
    std::vector<std::unique_ptr<Workstation>> stations;
    for (int i = 0; i < sessions; ++i)
        stations.push_back(std::make_unique<Workstation>(i));

    std::atomic<bool> running{true};
    std::atomic<int> saved{0};
    std::atomic<int> refused{0};
    // Counts reads that saw no default or more than one. A clearing visible without its matching
    // update would show up here as zero.
    std::atomic<int> badSnapshots{0};
    std::atomic<int> otherErrors{0};
    // An observer reading committed states all the time: always exactly one default.
    Workstation observer(99);
    std::thread watch([&] {
        observer.connect(*host);
        Query q;
        q.setDatabaseName(observer.alias);
        q.setSql({QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA "
                                 "WHERE LOCAL_DEFAULT = 1")});
        while (running.load()) {
            try {
                // Opened again on each turn, so that each count is a new read and not the result
                // of an earlier one.
                q.open();
                if (q.field(0).asInteger() != 1)
                    ++badSnapshots;
                q.close();
            } catch (const SqlError&) {
                q.close(); // busy: look again
            }
        }
        observer.disconnect();
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < sessions; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined before the test
        // returns.
        threads.emplace_back([&, i] {
            Workstation& w = *stations[size_t(i)];
            w.connect(*host);
            for (int r = 0; r < rounds; ++r) {
                try {
                    saveAsDefault(w, keys.at(i).toInt());
                    // Reached only when the commit went through without an error.
                    ++saved;
                } catch (const SqlError& e) {
                    // Another workstation won the race, or held the file past the wait on a
                    // loaded machine: refused cleanly, nothing committed.
                    const QString m = e.message();
                    // Refusals are recognised by their text, as each engine words them: a
                    // duplicate default, a locked file, a deadlock, or a row changed by another
                    // user. Any other text fails the test.
                    if (m.contains(QStringLiteral("unique"), Qt::CaseInsensitive) ||
                        m.contains(QStringLiteral("UNIQUE")) ||
                        m.contains(QStringLiteral("locked")) ||
                        m.contains(QStringLiteral("ocupado por outra estação")) ||
                        m.contains(QStringLiteral("deadlock")) ||
                        m.contains(QStringLiteral("outro usuário")))
                        ++refused;
                    else {
                        ++otherErrors;
                        // Records the failure without leaving the function, so the remaining
                        // rounds run and the connection is still closed on its own thread.
                        ADD_FAILURE() << e.what();
                    }
                }
            }
            w.disconnect();
        });
    }
    for (std::thread& t : threads)
        t.join();
    // The observer is stopped only after the savers have finished, so it watches the whole
    // contest.
    running = false;
    watch.join();

    EXPECT_EQ(otherErrors.load(), 0);
    EXPECT_EQ(badSnapshots.load(), 0);
    // Without at least one success the other checks could pass on refusals alone.
    EXPECT_GT(saved.load(), 0);
    EXPECT_EQ(saved.load() + refused.load(), sessions * rounds);
    EXPECT_EQ(
        host->scalar(host->translated(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA "
                                                     "WHERE LOCAL_DEFAULT = 1")))
            .toInt(),
        1);
    EXPECT_EQ(host->scalar(
                  host->translated(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA"))),
              rowsBefore);
}

namespace {

// What only a server does: sessions ended from outside.
class PostgresFaults : public ::testing::Test {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(TestEngine::PostgreSQL);
        host = std::make_unique<EngineDatabase>(
            TestEngine::PostgreSQL, &norva::testsupport::DatabaseTemplate::hostSchema());
    }
    // Asks through the workstation's own connection, so the number is the server process that
    // serves this workstation.
    int backendOf(Workstation& w) {
        Query q;
        q.setDatabaseName(w.alias);
        q.setSql({QStringLiteral("SELECT PG_BACKEND_PID() FROM DUAL")});
        q.open();
        return int(q.field(0).asInteger());
    }
    // Runs on the host's connection, since a session has to be ended from another one.
    void terminate(int pid) {
        EXPECT_EQ(host->scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)).toBool(),
                  true);
    }
    QString defaults() {
        return host->rows(
            host->translated(QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA FROM "
                                            "NORVA_MAT.LOCAL_ENTREGA WHERE LOCAL_DEFAULT = 1")));
    }
    std::unique_ptr<EngineDatabase> host;
};

} // namespace

TEST_F(PostgresFaults, SessionKilledInTheMiddleOfASaveCommitsNothingAndReconnects) {
    const QString before = defaults();
    // With no default at the start, the comparison after the failure could not tell a lost default
    // from an untouched one.
    ASSERT_FALSE(before.isEmpty());
    Workstation w(1);
    w.connect(*host);
    const int pid = backendOf(w);
    Database& db = w.component;
    db.startTransaction();
    Query clear;
    clear.setDatabaseName(w.alias);
    // Without a WHERE this clears each default, so committing this half alone would leave the list
    // empty.
    clear.setSql({QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 0")});
    clear.execSql();
    terminate(pid);
    try {
        clear.setSql({QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 1 "
                                     "WHERE SEQUENCIAL_LOCAL_ENTREGA = 2")});
        clear.execSql();
        // The error may come from the statement or from the commit; reaching the line after both
        // is the failure.
        db.commit();
        FAIL() << "a killed session saved";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("conexão"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("senha")));
    }
    // The rollback in saveAsDefault runs while another error is on its way, so on a dead
    // connection it must not throw one of its own.
    EXPECT_NO_THROW(db.rollback());
    EXPECT_EQ(defaults(), before); // nothing half committed

    // The host opens a new connection and hands it over again: the module works on.
    w.disconnect();
    // The same address is used as the handle again, which works because disconnect removed the old
    // connection's name.
    w.connect(*host);
    saveAsDefault(w, 2);
    EXPECT_EQ(defaults(), QStringLiteral("2"));
    w.disconnect();
}

TEST_F(PostgresFaults, ConnectionLostUnderAnOpenQueryIsAClearErrorNotACrash) {
    Workstation w(1);
    w.connect(*host);
    const int pid = backendOf(w);
    Query q;
    q.setDatabaseName(w.alias);
    // The result is far longer than the rows read before the session ends, so the loss falls in
    // the middle of reading.
    q.setSql({QStringLiteral("SELECT X FROM (SELECT GENERATE_SERIES(1, 1000000) X FROM DUAL) S")});
    q.open();
    EXPECT_EQ(q.fetchMore(10), 10);
    terminate(pid);
    // Stays empty if no error is thrown, and then the check on the text fails.
    QString message;
    try {
        q.fetchMore(1000000);
    } catch (const SqlError& e) {
        message = e.message();
    }
    // Rows the server had sent before it went may still arrive; the end is an error, not a
    // silently short result.
    EXPECT_TRUE(message.contains(QStringLiteral("conexão"))) << message.toStdString();
    EXPECT_FALSE(q.canFetchMore());
    q.close();
    Query other;
    other.setDatabaseName(w.alias);
    other.setSql({QStringLiteral("SELECT 1 FROM DUAL")});
    // The loss belongs to the connection and not to one query, so a new query under the alias
    // fails too.
    EXPECT_THROW(other.open(), SqlError);
    w.disconnect();
    w.connect(*host);
    // The query that failed is opened again as it is; it finds the new connection through the
    // alias.
    other.open();
    EXPECT_EQ(other.field(0).asInteger(), 1);
    other.close();
    w.disconnect();
}
