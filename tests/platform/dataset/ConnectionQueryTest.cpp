/*
 * Runs the Database and Query components against a small table T, on a connection adopted from the
 * host or on one they open themselves. The shared fixture builds the table, and the tests then
 * pick an engine: DbTest runs on each one listed, the other two fixtures are tied to SQLite and
 * PostgreSQL. A query reaches its connection through the alias Data_Base, so the component must be
 * adopted or configured before a query opens. Many tests read the result back through the host's
 * own connection, so the component's view is not the only witness.
 */
#include "tests/support/EngineDatabase.h"
#include "tests/support/TempDir.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/db/Connection.h"
#include "platform/db/HostHandle.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlError.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <vector>

using namespace norva::platform::db;

namespace {

using norva::testsupport::EngineDatabase;
using norva::testsupport::TestEngine;

// A host-owned database with one table, published under a handle as the host program does, and
// the component Data_Base that adopts it.
class DbTestBase : public ::testing::Test {
protected:
    // Lets the parameterised fixture and the single-engine ones share the same SetUp.
    virtual TestEngine engine() const = 0;
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(engine());
        // On the server engine the functions that give || and + the server's meaning belong to
        // the host schema (SQLite's come with every connection).
        host = std::make_unique<EngineDatabase>(
            engine(), engine() == TestEngine::PostgreSQL
                          ? &norva::testsupport::DatabaseTemplate::hostSchema()
                          : nullptr);
        // The text uses types such as VARCHAR2 and NUMBER, which PostgreSQL does not have, so it
        // goes through ddl() first.
        host->exec(host->ddl(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, "
                                            "NOME VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE, "
                                            "FOTO BLOB)")));
        // Each engine writes byte literals its own way. The value is the three bytes 00 FF 10 in
        // both, and the leading zero would expose any handling as a C string.
        const QString blob = engine() == TestEngine::SQLite ? QStringLiteral("x'00FF10'")
                                                            : QStringLiteral("'\\x00ff10'");
        host->exec(QStringLiteral("INSERT INTO T VALUES (1, 'São Paulo', 10.5, "
                                  "'2024-03-05 13:14:15', %1)")
                       .arg(blob));
        // Row 2 has nulls in three columns and a whole number in VALOR, which must still be read
        // as a floating-point value.
        host->exec(QStringLiteral("INSERT INTO T VALUES (2, NULL, 3, NULL, NULL)"));
        // Only the alias is set here; each test decides where the connection comes from.
        db.setAliasName(QStringLiteral("Data_Base"));
    }
    // Closed here, while the host database still exists, because an adopted connection belongs to
    // it.
    void TearDown() override { db.close(); }
    std::unique_ptr<EngineDatabase> host;
    Database db;
};

class DbTest : public DbTestBase, public ::testing::WithParamInterface<TestEngine> {
protected:
    TestEngine engine() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Engines, DbTest, ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

// What only SQLite does: files, one lock per file, any type in any column.
class SqliteDbTest : public DbTestBase {
protected:
    TestEngine engine() const override { return TestEngine::SQLite; }
};

// What only PostgreSQL does: one result streaming per connection, errors in the middle of one.
class PostgresDbTest : public DbTestBase {
protected:
    TestEngine engine() const override { return TestEngine::PostgreSQL; }
};

TEST_P(DbTest, AliasIsFoundWithoutRegardToCase) {
    EXPECT_EQ(Database::findByAlias(QStringLiteral("data_base")), &db);
    EXPECT_EQ(Database::findByAlias(QStringLiteral("DATA_BASE")), &db);
    Query q;
    q.setDatabaseName(QStringLiteral("Outro"));
    q.setSql({QStringLiteral("select 1 from dual")});
    // An unknown alias is accepted when it is set and refused only when the query opens.
    EXPECT_THROW(q.open(), SqlError);
    Database other;
    // Two components whose aliases differ only in case would make findByAlias ambiguous.
    EXPECT_THROW(other.setAliasName(QStringLiteral("DATA_BASE")), SqlError);
}

TEST_P(DbTest, AdoptedHandleSeesHostWorkAndIsNeverClosed) {
    int afterConnect = 0;
    // Must still be zero at the end: adopting a connection that the host opened does not count as
    // connecting.
    db.setAfterConnect([&](Database&) { ++afterConnect; });
    // The row is left uncommitted on the host's connection. Another connection could not see it,
    // so reading it proves that the component works on the very same one.
    host->exec(QStringLiteral("BEGIN"));
    host->exec(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'pendente')"));
    db.adoptHandle(host->handle());
    EXPECT_TRUE(db.connected());
    EXPECT_TRUE(db.inTransaction()); // the host's own, uncommitted
    Query q;
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSql({QStringLiteral("SELECT NOME FROM T"), QStringLiteral(" WHERE ID = :id")});
    q.paramByName(QStringLiteral("ID")).setAsInteger(3);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("pendente"));
    // Parameters cannot change while a connection is held; after the release below they are
    // accepted.
    EXPECT_THROW(db.setParams({QStringLiteral("X=1")}), SqlError);
    db.releaseHandle();
    EXPECT_FALSE(q.active()); // released with the handle
    EXPECT_TRUE(host->connection().isOpen());
    // Possible only because the release ended neither the host's connection nor its transaction.
    // The pending row goes, which leaves the count of 2 checked below.
    host->exec(QStringLiteral("ROLLBACK"));
    db.setParams({QStringLiteral("LANGUAGE=2")});
    db.adoptHandle(host->handle());
    // On an adopted handle close() only lets go of it, just as releaseHandle() does.
    db.close();
    EXPECT_TRUE(host->connection().isOpen());
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    EXPECT_EQ(afterConnect, 0);
}

TEST_P(DbTest, ForeignOrClosedHandlesAreRefused) {
    EXPECT_THROW(db.adoptHandle(0), SqlError);
    EXPECT_THROW(db.adoptHandle(quintptr(0xdeadbeef)), SqlError);
    // The handle still leads to a known connection, but a closed one, which is a different case
    // from the two unknown numbers above.
    host->connection().close();
    try {
        db.adoptHandle(host->handle());
        FAIL() << "closed handle adopted";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("fechada")));
    }
    EXPECT_FALSE(db.connected());
}

TEST_P(DbTest, OwnConnectionRunsAfterConnect) {
    int afterConnect = 0;
    db.setAfterConnect([&](Database&) { ++afterConnect; });
    // Now the component has parameters of its own and no handle, so it opens a second connection
    // to the same database.
    db.setParams({QStringLiteral("SERVER NAME=") + host->serverName()});
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT COUNT(*) N FROM T")});
    q.open(); // the first query opens the connection
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 2);
    EXPECT_EQ(afterConnect, 1);
    db.close();
    // Closing the component also ends the queries that run on it.
    EXPECT_FALSE(q.active());
}

TEST_F(SqliteDbTest, OwnConnectionReportsMissingAndBadFiles) {
    norva::testsupport::TempDir tmp;
    db.setParams({QStringLiteral("SERVER NAME=sqlite:") + tmp.file(QStringLiteral("missing.db"))});
    EXPECT_THROW(db.open(), SqlError);
    // SQLite can create a file that is missing. Here a mistyped path must give an error and leave
    // no empty database behind.
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("missing.db"))));

    QFile junk(tmp.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists but has no SQLite header. SQLite looks at the header only when it first
    // reads, so open() must read something to report the fault at once.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    db.setParams({QStringLiteral("SERVER NAME=sqlite:") + junk.fileName()});
    EXPECT_THROW(db.open(), SqlError);
    EXPECT_FALSE(db.connected());
}

TEST_P(DbTest, FieldsCarryClassesAndValues) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The last column is an expression with no declared type, so its class cannot come from the
    // table.
    q.setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA, FOTO, 'x' || NOME AS EXPR FROM T"),
              QStringLiteral("ORDER BY ID")});
    q.open();
    ASSERT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.field(0).fieldClass(), FieldClass::Integer);
    EXPECT_EQ(q.field(1).fieldClass(), FieldClass::String);
    EXPECT_EQ(q.field(2).fieldClass(), FieldClass::Float);
    EXPECT_EQ(q.field(3).fieldClass(), FieldClass::DateTime);
    EXPECT_EQ(q.field(4).fieldClass(), FieldClass::Blob);
    EXPECT_EQ(q.field(5).fieldClass(), FieldClass::String); // guessed from the value
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("São Paulo"));
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("VALOR")).asFloat(), 10.5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).asDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(13, 14, 15)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("FOTO")).asBytes(), QByteArray("\x00\xff\x10", 3));
    // The size is the declared width of the column and not the length of the value.
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).size(), 40);
    q.next();
    EXPECT_FALSE(q.eof());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("DATA")).isNull());
    // The stored value is a plain 3, yet the column's class decides the type.
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).value().metaType().id(), QMetaType::Double);
    // Moving past the last row is what sets eof; standing on the last row does not.
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.fieldByName(QStringLiteral("NAO_EXISTE")), SqlError);
}

TEST_P(DbTest, MillionRowStatementOpensLazily) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The rows are produced by the statement itself, so the test needs no large table.
    q.setSql({QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                             "WHERE x < 1000000) SELECT x FROM c")});
    q.open();
    // Opening reads one row only, whatever the size of the result.
    EXPECT_EQ(q.fetchedRowCount(), 1);
    EXPECT_TRUE(q.canFetchMore());
    EXPECT_EQ(q.fetchMore(50), 50);
    // Positions count from zero: the first row and the 50 fetched make 51, so position 50 holds
    // the value 51.
    EXPECT_EQ(q.valueAt(50, 0).toLongLong(), 51);
    q.close();

    q.setUniDirectional(true);
    q.open();
    qint64 sum = 0;
    int rows = 0;
    for (; !q.eof(); q.next()) {
        sum += q.field(0).asInteger();
        ++rows;
    }
    // The sum of 1 to 1000000 is 1000000 x 1000001 / 2 = 500000500000, so a lost or repeated row
    // would show in the total as well as in the count.
    EXPECT_EQ(rows, 1000000);
    EXPECT_EQ(sum, 500000500000LL);
    // A read-once query keeps just the current row, so its memory does not grow with the result.
    EXPECT_EQ(q.fetchedRowCount(), 1);
}

TEST_P(DbTest, ReadOnceQueryReusingItsRowKeepsEveryValue) {
    // Long, short, accented and null values alternate, so each row is written over one of a
    // different length and leftovers would be visible.
    host->exec(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'abcdefghij'), (4, 'x'), "
                              "(5, 'Jundiaí'), (6, NULL), (7, 'fim')"));
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setUniDirectional(true);
    q.setSql({QStringLiteral("SELECT NOME FROM T ORDER BY ID")});
    q.open();
    QStringList seen;
    QString held; // a value the caller keeps must not change under it
    for (; !q.eof(); q.next()) {
        seen << (q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString());
        // Only the first name is kept, and the rows after it then overwrite the query's row.
        if (held.isEmpty())
            held = q.field(0).asString();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("São Paulo"), QStringLiteral("<null>"),
                                 QStringLiteral("abcdefghij"), QStringLiteral("x"),
                                 QStringLiteral("Jundiaí"), QStringLiteral("<null>"),
                                 QStringLiteral("fim")}));
    EXPECT_EQ(held, QStringLiteral("São Paulo"));
}

// A list or lookup is counted, or another statement runs, while its own result is still being
// read: the rows not yet read must all arrive afterwards, with their values intact (PostgreSQL
// streams one result per connection, so the first result is set aside for the second).
TEST_P(DbTest, AnotherStatementWhileAResultStreamsLosesNoRowOfIt) {
    // Adds the rows 3 to 3002, so the table holds 3002 in all, far more than the single row that
    // opening reads.
    host->exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM c "
                              "WHERE x < 3002) INSERT INTO T (ID, NOME, VALOR) "
                              "SELECT x, 'n' || x, x * 0.5 FROM c"));
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA, FOTO FROM T ORDER BY ID DESC")});
    q.open();
    EXPECT_EQ(q.fetchedRowCount(), 1);
    // Counts while the query's own result is still unread beyond its first row.
    EXPECT_EQ(q.recordCount(), 3002);
    Query other;
    other.setDatabaseName(QStringLiteral("Data_Base"));
    other.setSql({QStringLiteral("UPDATE T SET VALOR = VALOR WHERE ID = :id")});
    other.paramByName(QStringLiteral("id")).setAsInteger(7);
    // Sets VALOR to itself: a real write on the same connection that changes no value checked
    // later.
    other.execSql();
    EXPECT_EQ(q.fetchedRowCount(), 1); // counting read no row into the query

    qint64 ids = 0;
    int rows = 0;
    for (; !q.eof(); q.next()) {
        const qint64 id = q.field(0).asInteger();
        ids += id;
        ++rows;
        // Rows 1 and 2 come from the fixture and have other names.
        if (id > 2) {
            EXPECT_EQ(q.field(1).asString(), QStringLiteral("n%1").arg(id));
        }
    }
    EXPECT_EQ(rows, 3002);
    // 3002 x 3003 / 2 = 4507503, the sum of the keys when each one arrives exactly once.
    EXPECT_EQ(ids, 3002LL * 3003 / 2);
    q.last(); // the first row of the table, read after the others were set aside
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("São Paulo"));
    EXPECT_DOUBLE_EQ(q.field(2).asFloat(), 10.5);
    EXPECT_EQ(q.field(3).asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 14, 15)));
    EXPECT_EQ(q.field(4).value().toByteArray(), QByteArray::fromHex("00ff10"));
    // Row 2, whose nulls must have survived being set aside as nulls.
    q.prior();
    EXPECT_TRUE(q.field(1).isNull());
    EXPECT_TRUE(q.field(3).isNull());
}

// The server fails a statement in the middle of its rows while they are set aside for another
// statement: the rows before the failure arrive, then the failure, never a silent end.
TEST_F(PostgresDbTest, AFailureInTheRowsSetAsideArrivesAfterThem) {
    host->exec(QStringLiteral("INSERT INTO T (ID) SELECT x FROM generate_series(3, 3000) x"));
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The divisor is zero at X = 1500, so the server delivers 1499 good rows before the statement
    // fails.
    q.setSql({QStringLiteral("SELECT X, 100 / (X - 1500) R FROM generate_series(1, 3000) X")});
    q.open();
    Query other;
    other.setDatabaseName(QStringLiteral("Data_Base"));
    other.setSql({QStringLiteral("SELECT COUNT(*) FROM T")});
    // Opening this one sets the first result aside, failure included. The error belongs to the
    // other query and must not come out here.
    other.open();
    EXPECT_EQ(other.field(0).asInteger(), 3000);
    int rows = 0;
    try {
        for (; !q.eof(); q.next())
            ++rows;
        ADD_FAILURE() << "the failure was lost";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("division by zero"))) << e.what();
    }
    EXPECT_EQ(rows, 1499);
    // The host's connection is the one both queries used, so this also shows that it still works
    // after the failure.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3000);
}

// Rows set aside keep their values end to end, with no terminator between them: a number or a
// byte string is read to its own end, never into the length of the value after it (a length of
// 53 reads as the digit 5, 92 as a backslash).
TEST_F(PostgresDbTest, ValuesSetAsideEndWhereTheyEnd) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The columns are placed on purpose: the number VALOR is followed by a text 53 long, and the
    // bytes of FOTO by a text 92 long.
    q.setSql({QStringLiteral("SELECT ID, VALOR, RPAD('a', 53, 'a') A, FOTO, RPAD('b', 92, 'b') B "
                             "FROM T ORDER BY ID DESC")});
    q.open(); // row 2 read; row 1 still streaming
    Query other;
    other.setDatabaseName(QStringLiteral("Data_Base"));
    other.setSql({QStringLiteral("SELECT 1 X")});
    other.open(); // row 1 set aside
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_DOUBLE_EQ(q.field(1).asFloat(), 10.5);
    EXPECT_EQ(q.field(3).value().toByteArray(), QByteArray::fromHex("00ff10"));
    EXPECT_EQ(q.field(4).asString().size(), 92);
}

// SQLite keeps any type in any column, so a column's type can change from one row to the next;
// a read-once query writes each row over the last one and must still give exactly what a fresh
// row would, without touching values the caller kept from earlier rows.
TEST_F(SqliteDbTest, ValuesKeepTheirTypesWhenTheColumnTypeChangesFromRowToRow) {
    host->exec(QStringLiteral(
        "CREATE TABLE M (ID INTEGER PRIMARY KEY, I INTEGER, F NUMBER(12,2), S VARCHAR2(40), "
        "D DATE, B BLOB)"));
    // SQLite converts a value to the column's type only when nothing is lost: 7.0 in the INTEGER
    // column is stored as 7, while 2.5 and 'texto' stay as they are.
    host->exec(QStringLiteral(
        "INSERT INTO M VALUES (1, 5, 2, 'abc', '2024-01-02 03:04:05', x'01'), "
        "(2, 2.5, NULL, 'Jundiaí', 'sem data', NULL), (3, NULL, 1.25, NULL, NULL, x''), "
        "(4, 'texto', 'abc', '', '2024-05-06', 'txt'), "
        "(5, 7.0, 3, 'um texto mais longo que os outros', NULL, 5), "
        "(6, 9, 4.5, 'x', '2024-01-02 03:04:05', x'0203')"));
    const QDateTime stamp(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QVariant null;
    // The column's class applies where the value allows it: 2 in F is read as 2.0, and a date
    // without a time as midnight. Text that is no date stays text. Empty text and empty bytes are
    // values, not nulls.
    const std::vector<std::vector<QVariant>> expected = {
        {qint64(5), 2.0, QStringLiteral("abc"), stamp, QByteArray("\x01")},
        {2.5, null, QStringLiteral("Jundiaí"), QStringLiteral("sem data"), null},
        {null, 1.25, null, null, QByteArray()},
        {QStringLiteral("texto"), QStringLiteral("abc"), QString(),
         QDateTime(QDate(2024, 5, 6), QTime(0, 0)), QByteArray("txt")},
        {qint64(7), 3.0, QStringLiteral("um texto mais longo que os outros"), null, qint64(5)},
        {qint64(9), 4.5, QStringLiteral("x"), stamp, QByteArray("\x02\x03")},
    };
    db.adoptHandle(host->handle());
    for (const bool readOnce : {false, true}) {
        SCOPED_TRACE(readOnce ? "read-once" : "buffered");
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setUniDirectional(readOnce);
        q.setSql({QStringLiteral("SELECT I, F, S, D, B FROM M ORDER BY ID")});
        q.open();
        // The values are kept until the reading is over and compared only then, so one that
        // changed while later rows were read would be caught.
        std::vector<std::vector<QVariant>> seen;
        for (; !q.eof(); q.next()) {
            seen.emplace_back();
            for (int c = 0; c < q.fieldCount(); ++c)
                seen.back().push_back(q.field(c).value());
        }
        // Must hold before the loops below, which use the same positions in both lists.
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r) {
            for (size_t c = 0; c < expected[r].size(); ++c) {
                const QVariant& want = expected[r][c];
                const QVariant& got = seen[r][c];
                SCOPED_TRACE(testing::Message() << "row " << r + 1 << " column " << c);
                // The type is checked on its own because QVariant can find numbers of different
                // types equal; 7 and 7.0 would pass on value alone.
                EXPECT_EQ(got.typeId(), want.typeId()) << got.typeName();
                EXPECT_EQ(got, want) << got.toString().toStdString();
            }
        }
    }
}

TEST_P(DbTest, BadStatementsGiveClearErrorsAndLeaveConnectionUsable) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT * FROM NAO_EXISTE")});
    try {
        q.open();
        FAIL();
    } catch (const SqlError& e) {
        // Compared without regard to case because PostgreSQL folds unquoted names to lower case.
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe"), Qt::CaseInsensitive))
            << e.what();
        EXPECT_FALSE(e.code().isEmpty()); // the engine's own code travels with the text
    }
    EXPECT_FALSE(q.active());
    q.setSql({QStringLiteral("SELECT * FROM T WHERE ID = :ID AND NOME = :nome")});
    // Only one of the two parameters gets a value. The open must then fail and name the missing
    // one instead of comparing with a null and finding nothing.
    q.paramByName(QStringLiteral("id")).setAsInteger(1);
    try {
        q.open();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nome"))) << e.what();
    }
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("São Paulo"));
    q.open();
    EXPECT_FALSE(q.isEmpty());
    // Values survive a change of text for the names that remain.
    q.setSql({QStringLiteral("SELECT NOME FROM T WHERE ID = :id")});
    // The new text writes the name as :id, and the value given under the earlier text is still
    // there, so the query can open without setting it again.
    EXPECT_EQ(q.paramByName(QStringLiteral("ID")).value().toLongLong(), 1);
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("São Paulo"));
}

TEST_F(SqliteDbTest, LockedDatabaseIsAClearErrorAndPasses) {
    QSqlDatabase hostDb = host->connection();
    // Connection options take effect when a connection opens, so it is closed first. The wait for
    // a lock becomes 50 ms and the refusal comes quickly.
    hostDb.close();
    hostDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
    ASSERT_TRUE(hostDb.open());
    db.adoptHandle(host->handle());
    // Another workstation holds the file.
    QSqlDatabase other = host->openAnother(QStringLiteral("other"));
    {
        QSqlQuery lock(other);
        // The lock has to be exclusive, because the query below only reads and a weaker one could
        // let it through.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT COUNT(*) FROM T")});
    try {
        q.open();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O banco de dados está ocupado por outra estação. "
                                              "Tente novamente."))
            << e.what();
        EXPECT_EQ(e.code(), QStringLiteral("5")); // the engine's own code is kept
    }
    {
        QSqlQuery unlock(other);
        ASSERT_TRUE(unlock.exec(QStringLiteral("ROLLBACK")));
    }
    other.close();
    // The last copy is cleared before the connection is removed, as Qt requires; the inner blocks
    // have already ended the statements that used it.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The same query opens once the lock is gone, so the refusal left nothing behind in it.
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

// Another program may have stored text that is not UTF-8; the update statement writes every
// column, so a column nobody changed must go back byte for byte, whichever way it was read.
TEST_F(SqliteDbTest, StoredBytesThatAreNotUtf8GoBackAsTheyWereWhenTheColumnIsUnchanged) {
    const struct {
        const char* what;
        const char* hex;
        // Each byte that is not valid UTF-8 is held as one lone surrogate, 0xDC00 plus the byte:
        // E9 becomes U+DCE9. Valid text cannot contain such a character, so writing can turn it
        // back into the same byte.
        QString shown; // as the field holds it
    } cases[] = {
        {"Latin-1 byte", "436166E9", QStringLiteral("Caf") + QChar(0xDCE9)},
        {"sequence cut short", "41E282", QStringLiteral("A") + QChar(0xDCE2) + QChar(0xDC82)},
        {"overlong form", "C0AF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        {"encoded surrogate", "EDA080", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},
        {"beyond U+10FFFF", "F4908080",
         QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"valid then invalid", "C3A3F09F9880FF",
         QStringLiteral("ã") + QString::fromUcs4(U"\U0001F600", 1) + QChar(0xDCFF)},
        {"byte order mark", "EFBBBF41", QString(QChar(0xFEFF)) + QStringLiteral("A")},
        {"valid UTF-8", "53C3A36F", QStringLiteral("São")},
    };
    host->exec(QStringLiteral("CREATE TABLE X (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), "
                              "OBS VARCHAR2(40))"));
    int id = 0;
    // The cast stores the bytes as text without checking them, which is how invalid UTF-8 gets
    // into the column.
    for (const auto& c : cases)
        host->exec(QStringLiteral("INSERT INTO X VALUES (%1, CAST(X'%2' AS TEXT), 'antes')")
                       .arg(++id)
                       .arg(QLatin1String(c.hex)));
    db.adoptHandle(host->handle());
    UpdateSql update;
    // Writes NOME in every update, although the loop below edits only OBS; this is what sends the
    // unchanged bytes back.
    update.setModifySql({QStringLiteral("UPDATE X SET NOME = :NOME, OBS = :OBS"),
                         QStringLiteral("WHERE ID = :OLD_ID")});
    // The read-once query fills its row in a different way, so both ways must give the same
    // characters.
    for (const bool readOnce : {false, true}) {
        SCOPED_TRACE(readOnce ? "read-once" : "buffered");
        Query read;
        read.setDatabaseName(QStringLiteral("Data_Base"));
        read.setUniDirectional(readOnce);
        read.setSql({QStringLiteral("SELECT NOME FROM X ORDER BY ID")});
        read.open();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(read.eof());
            EXPECT_EQ(read.field(0).asString(), c.shown);
            read.next();
        }
    }
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID, NOME, OBS FROM X ORDER BY ID")});
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    for (; !q.eof(); q.next()) {
        q.edit();
        q.fieldByName(QStringLiteral("OBS")).setAsString(QStringLiteral("depois"));
        q.post();
    }
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    q.commitUpdates();
    id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Asks SQLite for the bytes and the storage type, because text that came back as a blob
        // could have the same bytes and still be wrong.
        EXPECT_EQ(host->rows(QStringLiteral("SELECT hex(NOME), typeof(NOME), OBS FROM X WHERE "
                                            "ID = %1")
                                 .arg(++id)),
                  QStringLiteral("%1:text:depois").arg(QLatin1String(c.hex)));
    }
    // Changed by the user around the bytes it kept: what was typed is written, the rest as read.
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("NOME"))
        .setAsString(
            q.fieldByName(QStringLiteral("NOME")).asString().replace(QLatin1Char('C'), u'K'));
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    q.commitUpdates();
    // Only the first byte differs, 43 for C becoming 4B for K. The E9 went through the user's edit
    // as U+DCE9 and came back as one byte.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT hex(NOME) FROM X WHERE ID = 1")).toString(),
              QStringLiteral("4B6166E9"));
}

// Inside a transaction a statement runs again without being prepared again: it must still
// follow the schema, and the host must still be able to close its connection in the middle, the
// transaction and the file's lock going with it.
TEST_F(SqliteDbTest, StatementsRunAgainInATransactionFollowTheSchemaAndLetTheHostClose) {
    db.adoptHandle(host->handle());
    // Each call uses a new Query object, so running the same text again does not depend on keeping
    // the old object.
    const auto run = [](const QString& sql, int id = 0) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({sql});
        if (q.paramCount() > 0)
            q.param(0).setAsInteger(id);
        q.execSql();
    };
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT * FROM T WHERE ID = :id")});
    q.paramByName(QStringLiteral("id")).setAsInteger(1);
    db.startTransaction();
    q.open();
    EXPECT_EQ(q.fieldCount(), 5);
    q.close();
    // The table changes between two runs of the same text in one transaction, so the columns known
    // from the first run no longer fit.
    run(QStringLiteral("ALTER TABLE T ADD COLUMN EXTRA VARCHAR2(7)"));
    q.open();
    ASSERT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.fieldByName(QStringLiteral("EXTRA")).size(), 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("São Paulo"));
    q.close();
    // The same insert runs twice with different keys; the second run must use its own value. The
    // read of row 4 below shows that it did.
    for (int id : {3, 4})
        run(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:id, 'pendente')"), id);
    q.paramByName(QStringLiteral("id")).setAsInteger(4);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("pendente"));
    q.close();

    // The host closes its connection under the component, with the transaction still open.
    host->connection().close();
    // The work is already lost, so commit must report it and not return as if the rows were saved.
    // The rollback after it has nothing left to undo and must not throw.
    EXPECT_THROW(db.commit(), SqlError);
    db.rollback();
    QSqlDatabase other = host->openAnother(QStringLiteral("other"));
    {
        QSqlQuery write(other);
        // This write goes through only if the closed connection has really given up its lock on
        // the file.
        EXPECT_TRUE(write.exec(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (9, 'outra')")))
            << write.lastError().text().toStdString();
        QSqlQuery read(other);
        ASSERT_TRUE(read.exec(QStringLiteral("SELECT * FROM T ORDER BY ID")));
        std::vector<int> ids;
        while (read.next())
            ids.push_back(read.value(0).toInt());
        // Rows 3 and 4 were never committed. The added column is gone as well, since SQLite undoes
        // a change of schema along with the transaction.
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 9}));
        EXPECT_EQ(read.record().count(), 5);
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

TEST_F(SqliteDbTest, AStatementRunAgainAfterASchemaChangeHasItsNewColumnsEvenWithoutRows) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT * FROM T WHERE ID = :id")});
    // No row has this key, so the new column cannot be learned from a row and has to come from the
    // statement itself.
    q.paramByName(QStringLiteral("id")).setAsInteger(99);
    db.startTransaction();
    q.open();
    EXPECT_EQ(q.fieldCount(), 5);
    q.close();
    Query alter;
    alter.setDatabaseName(QStringLiteral("Data_Base"));
    alter.setSql({QStringLiteral("ALTER TABLE T ADD COLUMN EXTRA VARCHAR2(7)")});
    alter.execSql();
    q.open();
    EXPECT_TRUE(q.isEmpty());
    ASSERT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.fieldByName(QStringLiteral("EXTRA")).size(), 7);
    q.close();
    // Takes the added column back together with the transaction.
    db.rollback();
}

TEST_P(DbTest, TransactionsCommitAndRollBack) {
    db.adoptHandle(host->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    db.startTransaction();
    EXPECT_TRUE(db.inTransaction());
    // Transactions do not nest. The refused start leaves the first one open, and the rollback
    // below still undoes its deletion.
    EXPECT_THROW(db.startTransaction(), SqlError);
    q.setSql({QStringLiteral("DELETE FROM T WHERE ID = 2")});
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    q.setSql({QStringLiteral("SELECT COUNT(*) FROM T")});
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    q.close();
    db.startTransaction();
    q.setSql({QStringLiteral("DELETE FROM T WHERE ID = 2")});
    q.execSql();
    // This time the deletion is kept, and the count through the host shows it outside the
    // component.
    db.commit();
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

// A schema's DDL goes to the engine as one script: its statements run in order, a script of
// comments only is no failure, and the first statement that fails stops it with the engine's
// error, inside the caller's transaction, which is then rolled back whole.
TEST_P(DbTest, AScriptRunsInOrderAndStopsAtItsFirstFailure) {
    // Works one level below the component, with the engine's connection object made directly over
    // the host's open connection.
    const std::unique_ptr<Connection> engine = ConnectionFactory::create(host->connection());
    Connection& c = *engine;
    c.runScript(QStringLiteral("-- nada a fazer\n"));
    // The update needs the row from the insert before it, so a result of 7 proves the order.
    c.runScript(QStringLiteral("INSERT INTO T (ID) VALUES (3);\n"
                               "UPDATE T SET VALOR = 7 WHERE ID = 3;"));
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT VALOR FROM T WHERE ID = 3")).toInt(), 7);
    c.begin();
    try {
        // Row 4 goes in, the second statement fails, and row 5 must not be reached.
        c.runScript(QStringLiteral("INSERT INTO T (ID) VALUES (4);\n"
                                   "INSERT INTO NAO_EXISTE VALUES (1);\n"
                                   "INSERT INTO T (ID) VALUES (5);"));
        ADD_FAILURE() << "the script went past its failing statement";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe"), Qt::CaseInsensitive))
            << e.what();
    }
    c.rollback();
    // Rows 1, 2 and 3 remain. Row 3 was added outside this transaction, and row 4 went with the
    // rollback.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
}

} // namespace
