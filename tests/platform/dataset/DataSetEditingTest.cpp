/*
 * Drives a dataset's editing states, events, value checks, bookmarks and row counts through the
 * fixture's query `q` and its fields `f(...)`. An edit goes from `edit()` or `insert()` through
 * field assignments to `post()` or `cancel()`, and moving to another row also ends it. Two textual
 * views tell the layers apart: `buffered()` shows the rows held in memory, `stored()` those in the
 * table, which a posted change has not reached yet. Rows are numbered from zero, and the
 * expectations rely on the fixture starting with IDs 1, 2 and 3.
 */
#include "tests/support/EditingFixture.h"

#include "platform/sql/SqlError.h"

using namespace norva::platform::db;

namespace {

using DataSetEditing = EditingFixture;
NORVA_EDITING_ON_EVERY_ENGINE(DataSetEditing);

TEST_P(DataSetEditing, StatesThroughEditInsertPostCancelAndDelete) {
    EXPECT_EQ(q.state(), DataSetState::Inactive);
    q.open();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_THROW(f("NOME").setValue(QStringLiteral("x")), SqlError); // browse: no assignment

    q.edit();
    EXPECT_EQ(q.state(), DataSetState::Edit);
    f("NOME").setAsString(QStringLiteral("Sede"));
    EXPECT_TRUE(q.modified());
    q.cancel();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Matriz"));

    q.next();
    q.insert(); // before the current row
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.recNo(), 1);
    // The new row takes index 1 and pushes Filial to index 2; it prints as a bare ":" because its
    // ID and name are still empty.
    EXPECT_EQ(buffered(), QStringLiteral("1:Matriz|:|2:Filial|3:Depósito"));
    q.cancel();
    EXPECT_EQ(buffered(), QStringLiteral("1:Matriz|2:Filial|3:Depósito"));
    EXPECT_EQ(f("ID").asInteger(), 2); // back on the row that was current

    q.edit();
    f("NOME").setAsString(QStringLiteral("Loja"));
    q.post();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz|2:Filial|3:Depósito")); // only in memory

    q.deleteRecord();
    EXPECT_EQ(buffered(), QStringLiteral("1:Matriz|3:Depósito"));
    // The row after the deleted one slides into its place and becomes current, so no move is
    // needed to reach ID 3.
    EXPECT_EQ(f("ID").asInteger(), 3);

    // Delete while inserting drops the new row only.
    q.insert();
    q.deleteRecord();
    EXPECT_EQ(buffered(), QStringLiteral("1:Matriz|3:Depósito"));
}

TEST_P(DataSetEditing, EditOnAnEmptyDatasetStartsAnInsertAndRunsAfterInsert) {
    // None of the fixture's IDs exceeds 100, so the result is empty and `edit()` has no row to
    // work on.
    q.setSql({QStringLiteral("SELECT * FROM LOCAL WHERE ID > 100")});
    int key = 100;
    // The handler fills the new row before `edit()` returns. `key` is captured by reference and
    // incremented before use, so the first inserted row gets 101; NOME is left alone and must stay
    // null.
    q.setAfterInsert([&](Query& ds) {
        ds.fieldByName(QStringLiteral("ID")).setAsFloat(++key);
        ds.fieldByName(QStringLiteral("VALOR")).setAsInteger(0);
    });
    q.open();
    ASSERT_TRUE(q.isEmpty());
    q.edit();
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(f("ID").asInteger(), 101);
    EXPECT_EQ(f("VALOR").asFloat(), 0.0);
    EXPECT_TRUE(f("NOME").isNull());
}

TEST_P(DataSetEditing, BeforePostCanRefuseAndTheRowStaysBeingEdited) {
    bool refuse = true;
    // An exception from the handler aborts the post and reaches the caller with its own type. The
    // typed text and the Edit state survive, so once `refuse` is cleared a second `post()`
    // succeeds without assigning the field again.
    q.setBeforePost([&](Query&) {
        if (refuse)
            throw std::runtime_error("silent");
    });
    q.open();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Outro"));
    EXPECT_THROW(q.post(), std::runtime_error);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Outro"));
    EXPECT_FALSE(q.updatesPending());
    refuse = false;
    q.post();
    EXPECT_TRUE(q.updatesPending());
}

TEST_P(DataSetEditing, AQueryWithoutCacheOrUpdateObjectIsReadOnly) {
    Query ro;
    ro.setDatabaseName(QStringLiteral("data_base"));
    ro.setSql({QStringLiteral("SELECT * FROM LOCAL")});
    ro.open();
    EXPECT_FALSE(ro.canModify());
    EXPECT_THROW(ro.edit(), SqlError);
    EXPECT_THROW(ro.insert(), SqlError);
    EXPECT_THROW(ro.deleteRecord(), SqlError);
    // The three refused calls must leave the state untouched, not halfway into Edit or Insert.
    EXPECT_EQ(ro.state(), DataSetState::Browse);
}

TEST_P(DataSetEditing, MovingAwayPostsAChangedRowAndDropsAnUntouchedNewOne) {
    q.open();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Mudou"));
    // Leaving a changed row posts it implicitly; the new name must show up in the buffer without a
    // call to `post()`.
    q.next();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(buffered(), QStringLiteral("1:Mudou|2:Filial|3:Depósito"));
    EXPECT_EQ(q.recNo(), 1);

    q.insert();
    ASSERT_TRUE(q.moveTo(3)); // index 3 counts the new row, which goes away on leaving it
    EXPECT_EQ(f("ID").asInteger(), 3);
    // With the new row at index 1 the order is 1, new, 2, 3, so index 3 is ID 3. Dropping the new
    // row closes the gap, and the same record ends at index 2.
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(buffered(), QStringLiteral("1:Mudou|2:Filial|3:Depósito"));
}

TEST_P(DataSetEditing, ValuesAreCheckedAndConvertedForTheirField) {
    q.open();
    q.edit();
    struct Case {
        const char* field;
        QVariant in;
        QVariant stored; // invalid: refused
    } cases[] = {
        {"VALOR", QStringLiteral("1.234,5"), 1234.5},
        {"VALOR", QStringLiteral(" 7.25 "), 7.25},
        {"VALOR", QStringLiteral(""), QVariant()},
        {"VALOR", QStringLiteral("doze"), QVariant::fromValue(nullptr)},
        {"ID", QStringLiteral("12"), qint64(12)},
        {"ID", QStringLiteral("1,5"), QVariant::fromValue(nullptr)},
        {"ID", QStringLiteral("abc"), QVariant::fromValue(nullptr)},
        {"NOME", QStringLiteral("Ação 10 çã"), QStringLiteral("Ação 10 çã")},  // 10 characters
        {"NOME", QStringLiteral("São Paulo!!"), QVariant::fromValue(nullptr)}, // 11: too long
        {"NOME", QStringLiteral(""), QVariant()},
        {"FOTO", QByteArray("\x00\xff", 2), QByteArray("\x00\xff", 2)},
    };
    // The cases share one row in edit and run in order, so each starts from what the last accepted
    // one left. VALOR takes both "1.234,5", with a dot for thousands and a comma for decimals, and
    // " 7.25 " with a decimal dot and outer spaces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + (": " + c.in.toString().toStdString()));
        const QVariant before = f(c.field).value();
        // A variant holding nullptr marks an input that must be refused, while a plain
        // `QVariant()` is an expected result, as for empty text.
        if (c.stored.metaType().id() == QMetaType::Nullptr) {
            try {
                f(c.field).setValue(c.in);
                ADD_FAILURE() << "accepted";
            } catch (const SqlError& e) {
                // The error has to name the field, so that whoever reads it knows which value was
                // refused.
                EXPECT_TRUE(e.message().contains(QLatin1String(c.field))) << e.what();
            }
            // After "12" is accepted for ID, the refused "1,5" must leave 12 there, neither
            // rounding nor clearing it.
            EXPECT_EQ(f(c.field).value(), before); // unchanged
        } else {
            f(c.field).setValue(c.in);
            EXPECT_EQ(f(c.field).value(), c.stored);
        }
    }
}

TEST_P(DataSetEditing, OldValuesAndBlobModifiedFlag) {
    q.open();
    q.moveTo(1); // Filial, OBS 'nota'
    EXPECT_FALSE(f("OBS").modified());
    q.edit();
    f("NOME").setAsString(QStringLiteral("Nova"));
    f("OBS").setAsString(QStringLiteral("nota"));
    EXPECT_EQ(f("NOME").oldValue().toString(), QStringLiteral("Filial"));
    EXPECT_EQ(f("NOME").newValue().toString(), QStringLiteral("Nova"));
    EXPECT_TRUE(f("OBS").modified()); // assigned, even with the same text
    q.post();
    // Posting clears the flag, which covers only the edit in progress.
    EXPECT_FALSE(f("OBS").modified());
    q.edit();
    f("NOME").setAsString(QStringLiteral("Outra"));
    // The old value outlives a post: after Filial became Nova and then Outra, it is still Filial,
    // not the intermediate Nova.
    EXPECT_EQ(f("NOME").oldValue().toString(), QStringLiteral("Filial")); // still as read
    q.insert();
    EXPECT_TRUE(f("NOME").oldValue().isNull());
}

TEST_P(DataSetEditing, BookmarksFollowTheirRow) {
    q.open();
    q.moveTo(2);
    const Bookmark deposito = q.bookmark();
    q.moveTo(1);
    const Bookmark filial = q.bookmark();
    q.first();
    // Inserting at the front moves Filial from index 1 to 2 and Depósito from 2 to 3, so a
    // bookmark that merely remembered an index would now land on the wrong row.
    q.insert();
    f("ID").setAsInteger(9);
    f("NOME").setAsString(QStringLiteral("Nova"));
    q.post();
    q.gotoBookmark(deposito);
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Depósito"));
    q.gotoBookmark(filial);
    q.deleteRecord();
    EXPECT_FALSE(q.bookmarkValid(filial));
    EXPECT_THROW(q.gotoBookmark(filial), SqlError);
    EXPECT_TRUE(q.bookmarkValid(deposito));
    q.close();
    EXPECT_FALSE(q.bookmarkValid(deposito));
}

TEST_P(DataSetEditing, RecordCountDoesNotReadTheRows) {
    // Generates IDs 10 to 5009, which is 5000 rows; with the fixture's IDs 2 and 3 the query below
    // matches 5002.
    exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 5009) "
         "INSERT INTO LOCAL (ID, NOME) SELECT i, 'L' || i FROM n");
    // The placeholder-like word sits in an SQL line comment and gets no value, and the ORDER BY on
    // the following line must not be swallowed by that comment. Counting has to cope with both.
    q.setSql({QStringLiteral("SELECT * FROM LOCAL WHERE ID >= :de -- :comentario"),
              QStringLiteral("ORDER BY ID")});
    q.paramByName(QStringLiteral("de")).setAsInteger(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 5002);
    EXPECT_LE(q.fetchedRowCount(), 2);
    q.insert();
    // A row being inserted counts even before it is posted.
    EXPECT_EQ(q.recordCount(), 5003);
    f("ID").setAsInteger(6000);
    f("NOME").setAsString(QStringLiteral("x"));
    q.post();
    q.first();
    q.next();
    q.deleteRecord();
    // One row added and one deleted: 5002 + 1 - 1 = 5002. By now all the rows have been read into
    // memory, as the next check shows.
    EXPECT_EQ(q.recordCount(), 5002); // pending changes: counted in memory
    EXPECT_EQ(q.fetchedRowCount(), 5002);
}

} // namespace
