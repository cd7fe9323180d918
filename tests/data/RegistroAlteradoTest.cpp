/*
 * Pins down when a dataset counts as changed: the answer depends on its state first and on its
 * field values second. While editing, the fields are compared with their old values; while
 * inserting, a filled field is enough; in browse state the answer is no. The fixture supplies the
 * query q and the field accessor f, and each test moves q through its states in order.
 */
#include "tests/support/EditingFixture.h"

#include "data/DatabaseRoutines.h"

using norva::data::RegistroAlterado;
using namespace norva::platform::db;

namespace {

using RegistroAlteradoTest = EditingFixture;
NORVA_EDITING_ON_EVERY_ENGINE(RegistroAlteradoTest);

TEST_P(RegistroAlteradoTest, NoDatasetClosedOrEmpty) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    // q has not been opened yet here; null, closed and empty datasets give false instead of an
    // error.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.setSql({QStringLiteral("SELECT * FROM LOCAL WHERE ID < 0")});
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));
}

TEST_P(RegistroAlteradoTest, EditComparesTextOfNewAndOldValues) {
    q.open();
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    f("VALOR").setAsString(QStringLiteral("10,5")); // same number typed again
    f("NOME").setAsString(QStringLiteral("Matriz"));
    EXPECT_FALSE(RegistroAlterado(&q));
    f("CEP").clear();
    EXPECT_TRUE(RegistroAlterado(&q));
    // Putting the old text back makes the row unchanged again, so it is the values that decide,
    // not whether a field was assigned.
    f("CEP").setAsString(QStringLiteral("01001-000"));
    EXPECT_FALSE(RegistroAlterado(&q));
    f("OBS").clear(); // a large object counts once assigned, whatever its value
    EXPECT_TRUE(RegistroAlterado(&q));
}

TEST_P(RegistroAlteradoTest, InsertCountsAnyFilledFieldAndBrowseNever) {
    // The handler stores 0, so a zero counts as a filled value.
    q.setAfterInsert([](Query& ds) { ds.fieldByName(QStringLiteral("VALOR")).setAsInteger(0); });
    q.open();
    q.insert();
    EXPECT_TRUE(RegistroAlterado(&q)); // filled by code on insert
    q.cancel();
    q.setAfterInsert({});
    q.insert();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.cancel();

    q.edit();
    f("NOME").setAsString(QStringLiteral("Outro"));
    q.post();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_FALSE(RegistroAlterado(&q)); // differs from the database, but not being edited
}

} // namespace
