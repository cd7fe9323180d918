// The engines' own layer under the criterion check: a statement marked as carrying what a user
// typed runs read-only (SQLite's authorizer, PostgreSQL's read-only transaction rolled back at
// the end), and a statement text is one statement on every engine.
#include <QWidget> // before the fixture: the application keeps a pointer to one

#include "tests/support/ListsFixture.h"

#include "platform/sql/SqlError.h"

#include <memory>

using norva::platform::db::Query;
using norva::platform::db::SqlError;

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
