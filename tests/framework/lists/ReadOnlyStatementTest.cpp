// The engines' own layer under the criterion check: a statement marked as carrying what a user
// typed runs read-only (SQLite's authorizer, PostgreSQL's read-only transaction rolled back at
// the end), and a statement text is one statement on every engine.
#include <QWidget> // before the fixture: the application keeps a pointer to one

#include "tests/support/ListsFixture.h"

#include "platform/db/StatementBudget.h"
#include "platform/sql/SqlError.h"

#include <memory>

using norva::platform::db::Query;
using norva::platform::db::SqlError;
using norva::platform::db::StatementBudget;

namespace {

class ReadOnlyStatementTest : public ListsFixture {
protected:
    // Opens `sql` read-only and reads it to the end; the error text, or empty.
    QString readOnly(const QString& sql) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setReadOnly(true);
        q.setSqlText(sql);
        try {
            q.open();
            q.fetchMore(1 << 20);
            q.recordCount();
        } catch (const SqlError& e) {
            return e.message();
        }
        return QString();
    }
};
NORVA_ON_EVERY_ENGINE(ReadOnlyStatementTest);

// A budget for one test, the process's own given back after it.
class BudgetFor {
public:
    explicit BudgetFor(const StatementBudget& budget) { StatementBudget::set(budget); }
    ~BudgetFor() { StatementBudget::set(m_before); }

private:
    StatementBudget m_before = StatementBudget::current();
};

// `n` copies of the customers joined with each other: 4^n rows.
QString crossJoin(int n, const QString& select) {
    QStringList tables;
    for (int i = 0; i < n; ++i)
        tables << QStringLiteral("CLIENTE C%1").arg(i);
    return QStringLiteral("SELECT %1 FROM %2").arg(select, tables.join(QStringLiteral(", ")));
}

// Past the dialog's check (as a statement a program builds from a saved criterion would be), the
// engine still refuses or undoes what writes.
TEST_P(ReadOnlyStatementTest, WritesAndRoutinesInAReadOnlyStatementChangeNothing) {
    ASSERT_TRUE(host->exec(QStringLiteral(
        "INSERT INTO NORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, CHAVE, DOCUMENTO) "
        "VALUES (1, 7, '123')")));
    QStringList conditions{
        QStringLiteral("NORVA.PKG_NORVA.SET_USUARIO('QUALQUER') IS NULL"),
        QStringLiteral("NORVA.PKG_NORVA.SET_EMPRESA(99) IS NULL"),
        QStringLiteral("CODIGO < NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL"),
        QStringLiteral("NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA IS NULL"),
        QStringLiteral("NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA IS NULL")};
    if (!sqlite())
        conditions << QStringLiteral("set_config('norva.usuario', 'QUALQUER', false) IS NOT NULL");
    const QString before = host->stateWitness();
    for (const QString& c : conditions) {
        const QString error = readOnly(
            QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X where (%1)").arg(c));
        // SQLite refuses at once; PostgreSQL refuses writes and rolls back what it allowed.
        if (sqlite()) {
            EXPECT_TRUE(error.contains(QStringLiteral("só pode ler")))
                << c.toStdString() << error.toStdString();
        }
        EXPECT_EQ(host->stateWitness(), before) << c.toStdString();
    }
    // Counting the rows of a read-only statement reads only as well.
    EXPECT_EQ(readOnly(QStringLiteral("SELECT * FROM CLIENTE WHERE CODIGO > 0")), QString());
    EXPECT_EQ(host->stateWitness(), before);
}

// A criterion that would run for hours (billions of joined rows) is stopped at its budget with a
// message saying so; the connection goes on, and inside a transaction of the program's own the
// transaction is still usable. On PostgreSQL the budget is the server's own setting for the
// statement, so it holds even when the workstation goes away.
TEST_P(ReadOnlyStatementTest, AStatementOverItsTimeBudgetStopsWithAMessage) {
    const BudgetFor budget({300, 0});
    const QString endless =
        QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X where ((%1) > 0)")
            .arg(crossJoin(16, QStringLiteral("COUNT(*)")));
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "on its own");
        if (inTransaction)
            data.startTransaction();
        const QString error = readOnly(endless);
        EXPECT_TRUE(error.contains(QStringLiteral("excedeu o tempo máximo de 1 segundo(s)")))
            << error.toStdString();
        EXPECT_EQ(readOnly(QStringLiteral("SELECT * FROM CLIENTE WHERE CODIGO > 0")), QString());
        if (inTransaction) {
            EXPECT_TRUE(
                host->exec(QStringLiteral("UPDATE CLIENTE SET NOME = 'X' WHERE CODIGO = 9")))
                << host->lastError.toStdString();
            data.rollback();
        }
    }
    if (!sqlite()) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setReadOnly(true);
        q.setSqlText(QStringLiteral("SELECT current_setting('statement_timeout') T, "
                                    "current_setting('client_connection_check_interval') I "
                                    "FROM DUAL"));
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("T")).asString(), QStringLiteral("300ms"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("I")).asString(), QStringLiteral("1s"));
    }
}

// On PostgreSQL a statement that writes more temporary files than its budget (a huge sort) is
// stopped by the server with a message saying so, where the login may set that limit.
TEST_P(ReadOnlyStatementTest, PostgreSQL_AStatementOverItsSpaceBudgetStopsWithAMessage) {
    if (sqlite())
        GTEST_SKIP() << "SQLite's temporary space is bounded by the time budget";
    const QString may =
        host->scalarNative(QStringLiteral("SELECT CASE WHEN pg_catalog.has_parameter_privilege("
                                          "'temp_file_limit', 'SET') THEN 'sim' END"))
            .toString();
    if (may != QStringLiteral("sim"))
        GTEST_SKIP() << "this login may not set temp_file_limit; the database's setting holds";
    const BudgetFor budget({60'000, 1024});
    const QString error = readOnly(
        crossJoin(8, QStringLiteral("C0.NOME, C1.NOME, C2.NOME, C3.NOME, C4.NOME, C5.NOME, "
                                    "C6.NOME, C7.NOME")) +
        QStringLiteral(" ORDER BY 8, 7, 6, 5, 4, 3, 2, 1"));
    EXPECT_TRUE(error.contains(QStringLiteral("excedeu o espaço temporário")))
        << error.toStdString();
    EXPECT_EQ(readOnly(QStringLiteral("SELECT * FROM CLIENTE")), QString());
}

// Inside a transaction of the program's own, a read-only statement gives it back as it was:
// what the program wrote stays, and it can go on writing.
TEST_P(ReadOnlyStatementTest, AReadOnlyStatementInsideATransactionLeavesItWritable) {
    data.startTransaction();
    ASSERT_TRUE(host->exec(QStringLiteral("UPDATE CLIENTE SET NOME = 'Antes' WHERE CODIGO = 1")));
    EXPECT_EQ(readOnly(QStringLiteral("SELECT * FROM CLIENTE WHERE UPPER(NOME) LIKE 'A%'")),
              QString());
    EXPECT_TRUE(host->exec(QStringLiteral("UPDATE CLIENTE SET NOME = 'Depois' WHERE CODIGO = 2")))
        << host->lastError.toStdString();
    EXPECT_TRUE(data.inTransaction());
    data.commit();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM CLIENTE WHERE NOME IN ('Antes', 'Depois')")), 2);
}

// Text after the first statement is refused, by the translator and by each engine itself, and
// never dropped; blanks, comments and a closing ";" are no second statement.
TEST_P(ReadOnlyStatementTest, TextAfterTheFirstStatementIsRefusedOnEveryEngine) {
    const QString twoStatements = QStringLiteral("SELECT 1 FROM DUAL; DELETE FROM CLIENTE");
    EXPECT_THROW(count(twoStatements), SqlError);
    const QString native = sqlite() ? QStringLiteral("SELECT 1; DELETE FROM CLIENTE")
                                    : QStringLiteral("SELECT 1; DELETE FROM cliente");
    try {
        QVector<QVariant> row;
        host->native->cursor({native, {}, {}})->fetch(row);
        ADD_FAILURE() << "a second statement ran or was dropped";
    } catch (const SqlError& e) {
        if (sqlite()) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("mais de um comando")))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM CLIENTE")), 4);
    EXPECT_EQ(host->scalarNative(QStringLiteral("SELECT 1 ; -- fim\n /* nada */ ;")).toInt(), 1);
}

} // namespace
