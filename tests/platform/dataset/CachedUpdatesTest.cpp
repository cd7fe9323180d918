/*
 * Edits rows in a query's cache and checks what reaches the table LOCAL, which starts as 1:Matriz,
 * 2:Filial and 3:Depósito. The buffered rows are compared with the stored ones before and after
 * each step. The full sequence is to start a transaction, apply the updates, commit the database
 * and then commit the cache. The failure tests stop in between and check that neither the table
 * nor the user's values were damaged.
 */
#include "tests/support/EditingFixture.h"

#include "platform/sql/SqlError.h"

using namespace norva::platform::db;

namespace {

using CachedUpdates = EditingFixture;
NORVA_EDITING_ON_EVERY_ENGINE(CachedUpdates);

// Changes one row (its key too), adds one, deletes one.
void makeChanges(Query& q) {
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("ID")).setAsInteger(11); // the key: found again by :OLD_ID
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Sede"));
    q.post();
    // The new row goes in before the current one, so it becomes the first row. The tests that call
    // first() after makeChanges reach this row.
    q.insert();
    q.fieldByName(QStringLiteral("ID")).setAsInteger(4);
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Nova ç"));
    // The length is given because the bytes contain a zero, where a plain C string would end.
    q.fieldByName(QStringLiteral("FOTO")).setAsBytes(QByteArray("\x89PNG\x00\x01", 6));
    q.post();
    // The last row is 3:Depósito, so the buffer ends as 4, 11, 2.
    q.last();
    q.deleteRecord();
}

TEST_P(CachedUpdates, ApplyRunsTheStatementsInOrderInsideTheCallersTransaction) {
    q.open();
    makeChanges(q);
    EXPECT_EQ(buffered(), QStringLiteral("4:Nova ç|11:Sede|2:Filial"));
    db.startTransaction();
    q.applyUpdates();
    // Applying sends the statements but keeps the changes marked as pending, so they can be
    // applied again if the transaction is rolled back.
    EXPECT_TRUE(q.updatesPending()); // until the cache is committed
    db.commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(stored(), QStringLiteral("2:Filial|4:Nova ç|11:Sede"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT %1 FROM LOCAL WHERE ID = 4").arg(hexOf("FOTO"))).toString(),
        QStringLiteral("89504E470001"));
    // After the commit of the cache the rows count as read.
    q.first();
    // The inserted row now has an old value too, which a later modify needs to find it through
    // :OLD_ID.
    EXPECT_EQ(f("ID").oldValue().toLongLong(), 4);
}

TEST_P(CachedUpdates, AFailingStatementLeavesDatabaseAndCacheAsTheyWere) {
    q.open();
    makeChanges(q);
    q.first(); // the new row: give it a key that exists already
    q.edit();
    // Key 2 belongs to Filial, which is still stored, so the insert must fail.
    f("ID").setAsInteger(2);
    q.post();
    const QString before = buffered();

    db.startTransaction();
    try {
        q.applyUpdates();
        FAIL() << "applied";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)) << e.what();
    }
    // The modify that ran before the failure is gone too, even before the caller rolls back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LOCAL WHERE ID = 11")).toInt(), 0);
    // The transaction is the caller's, so the caller ends it; the cached changes outlive the
    // rollback.
    db.rollback();
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz|2:Filial|3:Depósito"));
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(buffered(), before);

    // Fix the row and try again.
    q.first();
    q.edit();
    // Key 5 is free, so the same cached set now goes through: 1 becomes 11, 5 is added and 3 is
    // deleted.
    f("ID").setAsInteger(5);
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    q.commitUpdates();
    EXPECT_EQ(stored(), QStringLiteral("2:Filial|5:Nova ç|11:Sede"));
}

TEST_P(CachedUpdates, AFailureWithoutATransactionStillWritesNothing) {
    q.open();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Primeiro"));
    q.post();
    q.next();
    q.edit();
    f("ID").setAsInteger(3); // duplicate key
    q.post();
    // The change to Primeiro is valid and only the second row fails, yet Matriz must still be
    // stored: without a caller's transaction the set is still all or nothing.
    EXPECT_THROW(q.applyUpdates(), SqlError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz|2:Filial|3:Depósito"));
}

TEST_P(CachedUpdates, CancelRestoresTheRowsAsRead) {
    q.open();
    const QString asRead = buffered();
    makeChanges(q);
    q.first();
    q.edit();
    f("NOME").setAsString(QStringLiteral("De novo"));
    q.post();
    q.insert(); // and one being typed
    q.cancelUpdates();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(buffered(), asRead);
    // Positions count from zero, so this is the third row, the one makeChanges had deleted.
    q.moveTo(2);
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Depósito"));
}

TEST_P(CachedUpdates, AnInsertedRowThatIsDeletedNeverReachesTheDatabase) {
    q.open();
    q.insert();
    f("ID").setAsInteger(7);
    f("NOME").setAsString(QStringLiteral("Some"));
    q.post();
    // The insert and the deletion cancel out inside the cache, which leaves nothing to send.
    q.deleteRecord();
    EXPECT_FALSE(q.updatesPending());
    update.setInsertSql({}); // would fail if it ran
    q.applyUpdates();
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz|2:Filial|3:Depósito"));
}

TEST_P(CachedUpdates, ConstraintAndStatementFaultsAreReported) {
    q.open();
    q.edit();
    f("NOME").clear(); // NOT NULL
    // The post succeeds with the null, because the cache does not ask the engine; the refusal
    // comes when the updates are applied.
    q.post();
    EXPECT_THROW(q.applyUpdates(), SqlError);
    q.cancelUpdates();

    // A statement naming no field, and a row removed meanwhile by someone else.
    update.setModifySql({QStringLiteral("UPDATE LOCAL SET NOME = :APELIDO WHERE ID = :OLD_ID")});
    q.edit();
    f("NOME").setAsString(QStringLiteral("x"));
    q.post();
    try {
        q.applyUpdates();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("APELIDO"))) << e.what();
    }
    // The change to x is still cached from the failed attempt, so no new edit is needed. Its row
    // is then deleted, and a modify that finds no row must be an error.
    update.setModifySql({QStringLiteral("UPDATE LOCAL SET NOME = :NOME WHERE ID = :OLD_ID")});
    exec("DELETE FROM LOCAL WHERE ID = 1");
    EXPECT_THROW(q.applyUpdates(), SqlError);
}

TEST_P(CachedUpdates, AnotherUsersChangeOrDeletionIsRefusedAndTheUsersValuesStay) {
    q.open();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Minha"));
    q.post();
    // VALOR is a column the user did not edit, and the update is refused all the same: the row is
    // compared beyond the edited field.
    exec("UPDATE LOCAL SET VALOR = 99 WHERE ID = 1"); // another workstation, after our read
    db.startTransaction();
    try {
        q.applyUpdates();
        FAIL() << "another user's change overwritten";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("alterado por outro usuário"))) << e.what();
    }
    db.rollback();
    EXPECT_TRUE(q.updatesPending());
    q.first();
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Minha"));
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz|2:Filial|3:Depósito"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALOR FROM LOCAL WHERE ID = 1")).toDouble(), 99.0);
    q.cancelUpdates();

    q.next();
    q.deleteRecord(); // Filial
    exec("DELETE FROM LOCAL WHERE ID = 2");
    try {
        q.applyUpdates();
        FAIL() << "a deletion of a row already gone reported as done";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("excluído por outro usuário"))) << e.what();
    }
    q.cancelUpdates();

    // Read again, a row nobody else touched since goes through, with its lock taken and
    // released with the transaction.
    q.close();
    // The row has to be read afresh, because the values from the first read still lack the 99 and
    // would be refused again.
    q.open();
    q.edit();
    f("CEP").setAsString(QStringLiteral("01310-100"));
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    q.commitUpdates();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CEP FROM LOCAL WHERE ID = 1")).toString(),
              QStringLiteral("01310-100"));
}

TEST_P(CachedUpdates, WithoutCacheEachPostIsAppliedAtOnce) {
    q.setCachedUpdates(false);
    q.open();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Já"));
    q.post();
    EXPECT_EQ(stored(), QStringLiteral("1:Já|2:Filial|3:Depósito"));
    q.next();
    q.edit();
    f("ID").setAsInteger(3);
    // Without the cache the duplicate key is met in post itself, so that is where the error comes
    // out.
    EXPECT_THROW(q.post(), SqlError);
    EXPECT_EQ(q.state(), DataSetState::Edit); // the user's values stay
    EXPECT_EQ(f("ID").asInteger(), 3);
    q.cancel();
    // Cancel has put the row back to 2:Filial, so the deletion looks for key 2 and leaves rows 1
    // and 3.
    q.deleteRecord();
    EXPECT_EQ(stored(), QStringLiteral("1:Já|3:Depósito"));
}

} // namespace
