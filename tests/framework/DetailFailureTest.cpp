/*
 * Makes saving and deleting a record fail at chosen points and checks what was committed, what the
 * screens still hold and which error was reported. A save goes from the typed fields into the list
 * query's cached updates, from there to the database as statements, then through the OnCommit hook
 * and last to the commit; a case plants its failure at one of these points. Failures are planted
 * before the action starts, because NovoRegistro keeps control until the detail screen closes, and
 * the typing and clicking run from a WhenModal callback meanwhile. The screens and the hook work
 * in one transaction, while stored() reads over another connection and so sees committed rows
 * only.
 */
#include "tests/framework/DetailFixture.h"
#include "tests/support/QStringPrinter.h"

#include "platform/sql/SqlError.h"

#include <functional>

namespace norva::detailtest {
namespace {

using platform::db::Query;
using platform::db::SqlError;
using platform::ui::MessageResult;
using platform::ui::MessageType;
using testsupport::ScriptedMessages;
using testsupport::WhenModal;

// Written as stored() returns DETALHE, id:name:value with rows joined by a bar, so a test can
// append the row it expects, such as "|4:Loja:5".
const QString kSeeded = QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30");

// The helpers are public because the case tables call them through a DetailFailureTest reference,
// which a test body, being a derived class, could not do with protected members.
class DetailFailureTest : public DetailFixture {
public:
    // Runs one statement on Data_Base, inside whatever transaction the screen has open.
    static void write(const QString& sql) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.execSql();
    }
    // The commit hook of some cases: leaves a trace in the transaction, then `then`.
    void auditThen(std::function<void()> then) {
        // The hook keeps its own copy of `then`, as it runs long after auditThen has returned. The
        // audit row is written first, so an empty AUDITORIA afterwards shows that the hook's work
        // was rolled back too.
        detalhe->OnCommit = [then](bool) {
            write(QStringLiteral("INSERT INTO AUDITORIA (TEXTO) VALUES ('gravado')"));
            then();
        };
    }
    // The close comes from inside the hook, when the statements have been applied but the commit
    // has not yet run.
    void closeConnectionUnderTheSave() {
        auditThen([this] { host->db->connection().close(); });
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, DetailFailureTest,
                         ::testing::ValuesIn(testsupport::testEngines()), testsupport::engineName);

// Every step of a save fails in turn. The save applies two statements: a change the list's
// query already held (row 1 renamed) and the new row typed in the screen.
TEST_P(DetailFailureTest, AFailedSaveLeavesNothingCommittedAndTheScreenOpenWithTheTypedRow) {
    // An empty `mend` marks a failure the screen cannot recover from; the test then leaves the
    // screen without saving instead of trying again.
    struct Case {
        const char* step;
        std::function<void(DetailFailureTest&)> inject;
        const char* valor;                            // typed into the new row
        const char* error;                            // part of the one error reported
        std::function<void(DetailFailureTest&)> mend; // then the same save succeeds
    };
    // The cases follow the order of the steps in a save. In the constraint case the rename is
    // accepted first, then the new row with VALOR -1 breaks CHECK (VALOR >= 0), so an already
    // applied statement has to be undone.
    const Case cases[] = {
        {"post",
         [](DetailFailureTest& t) {
             t.table().setBeforePost(
                 [](Query&) { throw SqlError(QStringLiteral("Valor recusado antes de gravar")); });
         },
         "5", "Valor recusado antes de gravar",
         [](DetailFailureTest& t) { t.table().setBeforePost({}); }},
        {"first applied statement (trigger)",
         [](DetailFailureTest& t) {
             // Only the rename is an UPDATE; the new row is an INSERT and would not fire this
             // trigger.
             t.refuse("RECUSA", "UPDATE", "alteração recusada pelo gatilho");
         },
         "5", "alteração recusada pelo gatilho", [](DetailFailureTest& t) { t.allow("RECUSA"); }},
        {"second applied statement (constraint)", [](DetailFailureTest&) {}, "-1",
         "CHECK constraint failed",
         [](DetailFailureTest& t) { t.type(t.detalhe->DBEdit2, QStringLiteral("5")); }},
        {"commit hook",
         [](DetailFailureTest& t) {
             t.auditThen([] { throw SqlError(QStringLiteral("gancho de gravação falhou")); });
         },
         "5", "gancho de gravação falhou",
         [](DetailFailureTest& t) { t.detalhe->OnCommit = [](bool) {}; }},
        {"commit (deferred reference)",
         [](DetailFailureTest& t) {
             // No DETALHE row has ID 99, but the reference is deferred: the insert itself passes
             // and the error appears only at the commit.
             t.auditThen([] {
                 write(QStringLiteral("INSERT INTO FILHO (ID, DETALHE_ID) VALUES (2, 99)"));
             });
         },
         "5", "FOREIGN KEY constraint failed",
         [](DetailFailureTest& t) { t.detalhe->OnCommit = [](bool) {}; }},
        {"connection closed under the save",
         [](DetailFailureTest& t) { t.closeConnectionUnderTheSave(); },
         "5",
         "foi fechada",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case needs a new database, new screens and an empty error list. The framework has
        // already run SetUp for the first case and will run TearDown after the last, hence this
        // order.
        TearDown();
        SetUp();
        table().fetchMore(100); // all rows read: the connection may be gone afterwards
        ASSERT_TRUE(table().moveTo(0));
        table().edit();
        table().fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Matriz Nova"));
        // With cached updates on, this post changes only the query's own rows; the UPDATE is sent
        // by the save.
        table().post();
        // Injected after the rename is posted, otherwise the refusing BeforePost would already
        // stop that post.
        c.inject(*this);

        ScriptedMessages answers;
        if (!c.mend)
            answers.expect(MessageType::Confirmation,
                           QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                           MessageResult::No);
        // Must exist before NovoRegistro is called, since that call opens the screen and waits in
        // it.
        WhenModal save([&](QWidget*) {
            activate();
            type(detalhe->DBEdit1, QStringLiteral("Loja"));
            type(detalhe->DBEdit2, QString::fromLatin1(c.valor));
            detalhe->B_Grava->click();

            ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
            // The table holds SQLite's wording; refusal() turns the two constraint texts into
            // PostgreSQL's and passes other texts unchanged.
            EXPECT_TRUE(errors.first().contains(refusal(c.error))) << errors.first().toStdString();
            EXPECT_EQ(stored(), kSeeded);
            EXPECT_EQ(stored("AUDITORIA"), QString());
            EXPECT_EQ(stored("FILHO"), QStringLiteral("1:3"));
            EXPECT_TRUE(detalhe->isVisible());
            // The row must still be in edit and the updates pending, or the second click on
            // B_Grava would have nothing to save.
            EXPECT_TRUE(table().editing());
            EXPECT_TRUE(table().updatesPending());
            EXPECT_EQ(field("NOME"), QStringLiteral("Loja"));
            EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Loja"));
            if (c.mend) {
                c.mend(*this);
                detalhe->B_Grava->click();
            } else {
                // Leaving with unsaved data asks the question scripted above; the answer No
                // discards both the new row and the rename.
                detalhe->B_Sair->click();
            }
        });
        detalhe->NovoRegistro(lista->MainTable);
        ASSERT_TRUE(save.ran());
        EXPECT_FALSE(detalhe->isVisible());
        // Still the one error of the first attempt: the repeated save, or the exit, added none.
        EXPECT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        if (c.mend) {
            EXPECT_EQ(stored(),
                      QStringLiteral("1:Matriz Nova:10|2:Filial:20|3:Depósito:30|4:Loja:5"));
        } else {
            EXPECT_EQ(stored(), kSeeded);
            EXPECT_FALSE(table().updatesPending());
            // Row 0, column 1 is NOME of the first row as the query holds it, so the discarded
            // rename is gone from the list as well.
            EXPECT_EQ(table().valueAt(0, 1).toString(), QStringLiteral("Matriz"));
        }
    }
}

// Every step of a delete fails in turn: nothing is deleted and the row is back in the list.
TEST_P(DetailFailureTest, AFailedDeleteLeavesTheRowInTheDatabaseAndInTheList) {
    struct Case {
        const char* step;
        int row;
        std::function<void(DetailFailureTest&)> inject;
        const char* error;
    };
    // The last column of FILHO's row points to DETALHE 3, which is list row 2: deleting it is
    // accepted and fails at the deferred check. Row 0 is not referenced, so there the planted
    // failure is the only one.
    const Case cases[] = {
        {"delete", 0,
         [](DetailFailureTest& t) {
             t.table().setBeforeDelete(
                 [](Query&) { throw SqlError(QStringLiteral("Exclusão recusada")); });
         },
         "Exclusão recusada"},
        {"applied statement (trigger)", 0,
         [](DetailFailureTest& t) {
             t.refuse("PROTEGE", "DELETE", "exclusão recusada pelo gatilho");
         },
         "exclusão recusada pelo gatilho"},
        {"commit hook", 0,
         [](DetailFailureTest& t) {
             t.auditThen([] { throw SqlError(QStringLiteral("gancho de exclusão falhou")); });
         },
         "gancho de exclusão falhou"},
        {"commit (row still referenced)", 2, [](DetailFailureTest&) {},
         "FOREIGN KEY constraint failed"},
        {"connection closed under the delete", 0,
         [](DetailFailureTest& t) { t.closeConnectionUnderTheSave(); }, "foi fechada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        table().fetchMore(100); // all rows read: the connection may be gone afterwards
        ASSERT_TRUE(table().moveTo(c.row));
        // Read before the delete, to compare with the row at the same position afterwards.
        const QString name = field("NOME");
        c.inject(*this);
        ScriptedMessages answers;
        answers.expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
                       MessageResult::Yes);
        lista->B_Exclui->click();

        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.first().contains(refusal(c.error))) << errors.first().toStdString();
        EXPECT_EQ(stored(), kSeeded);
        EXPECT_EQ(stored("AUDITORIA"), QString());
        EXPECT_EQ(stored("FILHO"), QStringLiteral("1:3"));
        EXPECT_FALSE(detalhe->isVisible());
        EXPECT_FALSE(table().updatesPending());
        // The cached delete must be taken back, not just left unsent: three rows again, with the
        // row in its old place.
        EXPECT_EQ(table().fetchedRowCount(), 3);
        EXPECT_EQ(table().valueAt(c.row, 1).toString(), name);
    }
}

// The caller's own transaction ends with the save: callers rely on it.
TEST_P(DetailFailureTest, ASaveCommitsTheTransactionTheCallerHadStarted) {
    dm->Database1->startTransaction();
    write(QStringLiteral("INSERT INTO AUDITORIA (TEXTO) VALUES ('antes')"));
    WhenModal save([this](QWidget*) {
        activate();
        type(detalhe->DBEdit1, QStringLiteral("Loja"));
        detalhe->B_Grava->click();
    });
    detalhe->NovoRegistro(lista->MainTable);
    EXPECT_FALSE(dm->Database1->inTransaction());
    EXPECT_EQ(stored("AUDITORIA"), QStringLiteral("antes"));
    // VALOR was never typed, so the new row ends in an empty value after the last colon.
    EXPECT_EQ(stored(), kSeeded + QStringLiteral("|4:Loja:"));
}

// A statement of the save fails and the commit hook swallows its error. Where the server undoes
// the whole transaction after an error (PostgreSQL: its COMMIT then only rolls back) the save
// fails with the server's reason and nothing is stored; where only the failed statement is
// undone (SQLite, as Oracle) the rest of the save is stored.
TEST_P(DetailFailureTest, ASwallowedErrorFailsTheSaveWhereTheServerUndoesTheTransaction) {
    const bool serverUndoes = GetParam() == testsupport::TestEngine::PostgreSQL;
    auditThen([] {
        try {
            // FILHO already has ID 1, and a primary key is checked at once, so this throws inside
            // the hook. DETALHE_ID 3 exists, which leaves the duplicate key as the only error.
            write(QStringLiteral("INSERT INTO FILHO (ID, DETALHE_ID) VALUES (1, 3)"));
        } catch (const SqlError&) {
            // swallowed, as careless code does
        }
    });
    ScriptedMessages answers;
    // The question is expected only where the save fails, because only then is the screen left
    // with unsaved data.
    if (serverUndoes)
        answers.expect(MessageType::Confirmation,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                       MessageResult::No);
    WhenModal save([&](QWidget*) {
        activate();
        type(detalhe->DBEdit1, QStringLiteral("Loja"));
        detalhe->B_Grava->click();
        if (serverUndoes) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().contains(QStringLiteral("Nada foi gravado")))
                << errors.first().toStdString();
            // The server's own reason has to reach the user although the hook caught the exception
            // that carried it.
            EXPECT_TRUE(errors.first().contains(QStringLiteral("duplicate key")))
                << errors.first().toStdString();
            EXPECT_TRUE(detalhe->isVisible());
            // The failed save leaves the screen open, and NovoRegistro returns only when it
            // closes.
            detalhe->B_Sair->click();
        }
    });
    detalhe->NovoRegistro(lista->MainTable);
    ASSERT_TRUE(save.ran());
    EXPECT_FALSE(dm->Database1->inTransaction());
    if (serverUndoes) {
        EXPECT_EQ(stored(), kSeeded);
        EXPECT_EQ(stored("AUDITORIA"), QString());
    } else {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), kSeeded + QStringLiteral("|4:Loja:"));
        EXPECT_EQ(stored("AUDITORIA"), QStringLiteral("gravado"));
    }
    // The refused insert leaves no row on either kind of engine.
    EXPECT_EQ(stored("FILHO"), QStringLiteral("1:3"));
}

} // namespace
} // namespace norva::detailtest
