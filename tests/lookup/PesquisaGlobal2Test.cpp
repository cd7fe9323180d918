/*
 * Drives the second-generation lookup dialog on every engine, against the seeded cities and postal
 * codes. Open blocks until its dialog closes, so each test passes its clicks and checks as a
 * callback that runs while the dialog is up and ends by confirming or cancelling. The checks read
 * both the rows found and the dialog's statement, a list of lines: three that wrap the caller's
 * SELECT, then a WHERE marker and an ORDER BY marker, each followed by its clause once there is
 * one.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal2.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSetTableModel.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <iterator>
#include <stdexcept>

using namespace norva::lookup;
using norva::platform::ui::MessageType;

namespace {

// Each test has a dialog of its own, created with the fixture and so before SetUp adopts the
// host's connection. The destructor body runs before the base class members go, so the dialog is
// destroyed while the Database object still exists.
class PesquisaGlobal2Test : public LookupFixture {
protected:
    ~PesquisaGlobal2Test() override { norva::platform::ui::destroyForm(dlg); }

    // Field and operator positions count from 1: on kCidades, result field 1 is the code, default
    // field 2 selects "Cidade" and default operator 1 selects "Contendo".
    QVariant open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                  pgStyle style, const std::function<void()>& inside) {
        // Armed before Open, which does not return while the dialog is up. When Open throws, the
        // exception passes through here to the test and the check on ran() is skipped.
        norva::testsupport::WhenModal when([&](QWidget*) { inside(); });
        const QVariant result = dlg->Open(sql, resultField, defaultField, defaultOperator, style);
        EXPECT_TRUE(when.ran());
        return result;
    }
    // A column or operator text that is not in its box gives index -1 and so clears the selection;
    // the texts must match exactly, spaces included, as in " UF ".
    void search(QRadioButton* mode, const QString& column, const QString& op, const QString& word) {
        mode->setChecked(true);
        dlg->ComboBox1->setCurrentIndex(dlg->ComboBox1->findText(column));
        dlg->ComboBox2->setCurrentIndex(dlg->ComboBox2->findText(op));
        dlg->Word_Search->setText(word);
        dlg->B_Pesquisa->click();
    }
    // Column positions of the query count from 0, so 1 is "Cidade" here. Reading the list moves
    // the current row to the end, which matters to a test that confirms afterwards.
    QStringList cities() { return columnTexts(*dlg->Query, 1); }

    TF_PesquisaGlobal2* dlg = norva::platform::ui::createForm<TF_PesquisaGlobal2>();
};
NORVA_ON_EVERY_ENGINE(PesquisaGlobal2Test);

TEST_P(PesquisaGlobal2Test, LoadingBuildsNoControls) {
    EXPECT_EQ(dlg->DBGrid1, nullptr);
    // The predicate can be built without controls. An empty word leaves just the two wildcards
    // that "Contendo" puts around it.
    EXPECT_EQ(dlg->Predicado(QStringLiteral("Contendo"), QString()), QStringLiteral("LIKE '%%' "));
}

TEST_P(PesquisaGlobal2Test, ConfirmGivesTheColumnCancelAndEmptyListGiveNull) {
    QVariant r = open(kCidades, 1, 2, 1, pgWordSearch, [&] {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral("Cidade"));
        EXPECT_EQ(dlg->ComboBox2->currentText(), QStringLiteral("Contendo"));
        // Without a search or an ordering both markers stand alone, so the statement has exactly
        // five lines.
        EXPECT_EQ(dlg->Query->sql(),
                  (QStringList{QStringLiteral("SELECT * FROM ("), kCidades, QStringLiteral(")"),
                               QStringLiteral("/* Clausula WHERE */"),
                               QStringLiteral("/* Clausula ORDER BY */")}));
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("="),
               QStringLiteral("São Paulo"));
        dlg->B_OK->click();
    });
    EXPECT_EQ(r.toInt(), scalar(QStringLiteral("SELECT CODIGO FROM NORVA_FIN.CIDADE WHERE "
                                               "DESCRICAO = 'São Paulo'"))
                             .toInt());
    EXPECT_FALSE(dlg->Query->active());

    // Cancel with a row current. The list has read what its grid shows (and the one row past
    // it), not a fixed batch.
    r = open(kCidades, 1, 2, 1, pgWordSearch, [&] {
        // Rows arrive while the event loop runs. The wait ends as soon as a second row is there,
        // and the further 50 ms let the rest of the grid's rows come in before the counts are
        // compared.
        EXPECT_FALSE(dlg->Query->isEmpty());
        (void)QTest::qWaitFor([&] { return dlg->Query->fetchedRowCount() > 1; }, 5000);
        QTest::qWait(50);
        const int shown = dlg->DBGrid1->tableModel()->rowsShown();
        EXPECT_GT(shown, 3);
        EXPECT_EQ(dlg->Query->fetchedRowCount(), shown + 1);
        dlg->B_Cancela->click();
    });
    EXPECT_TRUE(r.isNull());

    // Confirming an empty list.
    r = open(kCidades + QStringLiteral(" Where 1 = 0"), 1, 2, 1, pgWordSearch,
             [&] { dlg->OK1->trigger(); });
    // With no row current there is no value to give, so confirming ends like cancelling.
    EXPECT_TRUE(r.isNull());
}

TEST_P(PesquisaGlobal2Test, ApostropheAndAccentsInEachCaseMode) {
    const QString dAgua = QStringLiteral("d'Água");
    // The expected count comes from a statement written by hand, with the apostrophe doubled, and
    // not from the dialog's own predicate.
    const int withDAgua =
        scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE WHERE DESCRICAO LIKE "
                              "'%d''Água%'"))
            .toInt();
    // More than one match is required, so that the loop below compares several rows.
    ASSERT_GT(withDAgua, 1);
    open(kCidades, 1, 2, 1, pgWordSearch, [&] {
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("Contendo"), dAgua);
        const QStringList found = cities();
        EXPECT_EQ(found.size(), withDAgua);
        for (const QString& c : found)
            EXPECT_TRUE(c.contains(dAgua)) << c.toStdString();
        // Index 3 is the WHERE marker, so the clause sits at index 4. The apostrophe of the word
        // is doubled inside the literal.
        EXPECT_EQ(dlg->Query->sql().at(4), QStringLiteral("WHERE \"Cidade\" LIKE '%d''Água%' "));

        // Capitals and small letters compare alike and without accents; Identical is exact.
        const struct {
            QRadioButton* mode;
            const char* word;
            int rows;
        } cases[] = {
            {dlg->RadioMaiuscula, "são paulo", 1}, {dlg->RadioMaiuscula, "SÃO PAULO", 1},
            {dlg->RadioMaiuscula, "Sao Paulo", 1}, {dlg->RadioMinuscula, "SÃO PAULO", 1},
            {dlg->RadioMinuscula, "sao paulo", 1}, {dlg->RadioMinuscula, "São Paulo", 1},
            {dlg->RadioIdentico, "São Paulo", 1},  {dlg->RadioIdentico, "são paulo", 0},
            {dlg->RadioIdentico, "Sao Paulo", 0},
        };
        for (const auto& c : cases) {
            search(c.mode, QStringLiteral("Cidade"), QStringLiteral("="),
                   QString::fromUtf8(c.word));
            // Where a row is expected it must be the accented name as stored, however the word was
            // typed.
            EXPECT_EQ(cities(), c.rows ? QStringList{QStringLiteral("São Paulo")} : QStringList())
                << c.mode->objectName().toStdString() << " " << c.word;
        }

        // The user's % and _ are wildcards of LIKE.
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("Iniciado"),
               QStringLiteral("S_o Paulo d%"));
        // The underscore stands for the "ã" and "d%" covers "das", "de" and "do": São Paulo das
        // Missões, São Paulo de Olivença and São Paulo do Potengi.
        EXPECT_EQ(cities().size(), 3);
        dlg->B_Cancela->click();
    });
}

TEST_P(PesquisaGlobal2Test, SearchAndOrderingCombineAndASecondOpenStartsClean) {
    open(kCidades, 1, 2, 1, pgWordSearch, [&] {
        search(dlg->RadioMaiuscula, QStringLiteral("Cidade"), QStringLiteral("Iniciado"),
               QStringLiteral("sao paulo d"));
        EXPECT_EQ(cities().size(), 3);
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("Iniciado"),
               QStringLiteral("São Paulo d"));
        // Emits the header's signal directly, so no mouse position is involved. Sections count
        // from 0: 1 is "Cidade", 2 is " UF ".
        dlg->DBGrid1->horizontalHeader()->sectionClicked(1);
        // With a search and an ordering the list has seven lines; mid(3) skips the wrapper and
        // leaves each marker with its clause.
        EXPECT_EQ(dlg->Query->sql().mid(3),
                  (QStringList{QStringLiteral("/* Clausula WHERE */"),
                               QStringLiteral("WHERE \"Cidade\" LIKE 'São Paulo d%' "),
                               QStringLiteral("/* Clausula ORDER BY */"),
                               QStringLiteral("ORDER BY \"Cidade\"")}));
        snapshot(dlg, QStringLiteral("F_PesquisaGlobal2"));
        EXPECT_EQ(cities(), (QStringList{QStringLiteral("São Paulo das Missões"),
                                         QStringLiteral("São Paulo de Olivença"),
                                         QStringLiteral("São Paulo do Potengi")}));
        // Ordered by the state, then searched again: the ordering stays.
        dlg->DBGrid1->horizontalHeader()->sectionClicked(2);
        // The new search replaces the WHERE clause alone. The three cities now come as AM, RN, RS,
        // which differs from their order by name.
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("Iniciado"),
               QStringLiteral("São Paulo d"));
        EXPECT_EQ(dlg->Query->sql().last(), QStringLiteral("ORDER BY \" UF \""));
        EXPECT_EQ(columnTexts(*dlg->Query, 2),
                  (QStringList{QStringLiteral("AM"), QStringLiteral("RN"), QStringLiteral("RS")}));
        dlg->B_Cancela->click();
    });
    // The word and the case mode survive from the previous opening, while the column and operator
    // are set anew from the arguments 3 and 2. The old clauses are gone, which is why the
    // statement is back to five lines.
    open(kCidades, 1, 3, 2, pgWordSearch, [&] {
        EXPECT_EQ(dlg->Query->sql().size(), 5);
        EXPECT_EQ(dlg->Word_Search->text(), QStringLiteral("São Paulo d"));
        EXPECT_TRUE(dlg->RadioIdentico->isChecked());
        EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral(" UF "));
        EXPECT_EQ(dlg->ComboBox2->currentText(), QStringLiteral("Iniciado"));
        // A count this high shows that the word still in the box was not applied as a search.
        EXPECT_GT(dlg->Query->recordCount(), 5000);
        dlg->B_Cancela->click();
    });
}

TEST_P(PesquisaGlobal2Test, RejectedSearchIsReportedAndTheDialogStaysUsable) {
    norva::testsupport::ScriptedMessages messages;
    // The engine's own words for a search on no column.
    messages.expectContaining(MessageType::Error,
                              host->sqlite() ? QStringLiteral("syntax error")
                                             : QStringLiteral("zero-length delimited identifier"));
    // With no column selected the search names an empty quoted identifier, which each engine
    // rejects in the words expected above.
    const QVariant r = open(kCidades, 2, 99, 99, pgWordSearch, [&] {
        // Positions out of range leave both boxes without a selection.
        EXPECT_EQ(dlg->ComboBox1->currentIndex(), -1);
        EXPECT_EQ(dlg->ComboBox2->currentIndex(), -1);
        dlg->Word_Search->setText(QStringLiteral("x"));
        dlg->B_Pesquisa->click();
        EXPECT_TRUE(dlg->isVisible());
        // No override cursor may be left behind by the failed search.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        search(dlg->RadioIdentico, QStringLiteral("Cidade"), QStringLiteral("="),
               QStringLiteral("São Paulo"));
        EXPECT_EQ(cities(), QStringList{QStringLiteral("São Paulo")});
        // A single row was found, so it is still the current one after reading the list; result
        // field 2 gives its name.
        dlg->B_OK->click();
    });
    EXPECT_EQ(r.toString(), QStringLiteral("São Paulo"));
}

TEST_P(PesquisaGlobal2Test, RejectedOrderingStaysUntilTheNextOrderingReplacesIt) {
    ASSERT_TRUE(
        host->execNative(QStringLiteral("CREATE TABLE ordem_teste (a INTEGER, b VARCHAR(10))")));
    // The rows go in as 2 then 1, so that ordering by "A" visibly reverses them.
    ASSERT_TRUE(host->exec(QStringLiteral("INSERT INTO ordem_teste VALUES (2, 'x')")));
    ASSERT_TRUE(host->exec(QStringLiteral("INSERT INTO ordem_teste VALUES (1, 'y')")));
    norva::testsupport::ScriptedMessages messages;
    // The missing table's name is the part of the error text checked on every engine.
    messages.expectContaining(MessageType::Error, QStringLiteral("ordem_teste"));
    const QVariant r = open(
        QStringLiteral("SELECT a \"A\", b \"B\" FROM ordem_teste"), 2, 1, 1, pgWordSearch, [&] {
            // Every row read (so the engine holds no statement on the table), then the table
            // goes away under the open list: the next ordering cannot run.
            EXPECT_EQ(columnTexts(*dlg->Query, 1),
                      (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
            EXPECT_TRUE(host->execNative(QStringLiteral("DROP TABLE ordem_teste")));
            dlg->DBGrid1->horizontalHeader()->sectionClicked(1);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            // The failed clause is still the last line of the statement after the error.
            EXPECT_EQ(dlg->Query->sql().last(), QStringLiteral("ORDER BY \"B\""));
            EXPECT_TRUE(host->execNative(
                QStringLiteral("CREATE TABLE ordem_teste (a INTEGER, b VARCHAR(10))")));
            EXPECT_TRUE(host->exec(QStringLiteral("INSERT INTO ordem_teste VALUES (2, 'x')")));
            EXPECT_TRUE(host->exec(QStringLiteral("INSERT INTO ordem_teste VALUES (1, 'y')")));
            dlg->DBGrid1->horizontalHeader()->sectionClicked(0);
            // With no search the two markers are at 3 and 4, so everything from 5 on is ordering.
            // One single line there proves that the old clause was replaced and not added to.
            EXPECT_EQ(dlg->Query->sql().mid(5), QStringList{QStringLiteral("ORDER BY \"A\"")});
            EXPECT_EQ(columnTexts(*dlg->Query, 1),
                      (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
            // Reading the texts left the query at its end; without this step the row confirmed
            // would not be the first, "y".
            dlg->Query->first();
            dlg->B_OK->click();
        });
    EXPECT_EQ(r.toString(), QStringLiteral("y"));
}

TEST_P(PesquisaGlobal2Test, RejectedStatementAndResultFieldOutsideTheList) {
    // Open is called without a callback because the error goes straight to the caller and there is
    // no dialog to close.
    EXPECT_THROW(
        dlg->Open(QStringLiteral("select nada from norva_fin.cidade"), 1, 1, 1, pgWordSearch),
        norva::platform::db::SqlError);
    EXPECT_FALSE(dlg->isVisible());
    try {
        // kCidades has three columns, so result field 4 lies just past the last one.
        open(kCidades, 4, 2, 1, pgWordSearch, [&] { dlg->B_OK->click(); });
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("coluna de resultado 4")));
    }
    // The query is closed on the way out even when Open ends in an exception.
    EXPECT_FALSE(dlg->Query->active());
}

// The first opening, in the word-search style, fills the column box from kCidades. The second uses
// the single style with another statement, and the box must still hold the first one's columns.
TEST_P(PesquisaGlobal2Test, SingleStyleShowsTheBareListAndKeepsTheColumnBox) {
    open(kCidades, 1, 2, 1, pgWordSearch, [&] { dlg->B_Cancela->click(); });
    const QVariant r = open(kCeps, 1, 3, 1, pgSingle, [&] {
        EXPECT_FALSE(dlg->Panel1->isVisible());
        EXPECT_FALSE(dlg->B_Pesquisa->isVisible());
        EXPECT_FALSE(dlg->Pesquisar1->isEnabled());
        // In kCeps "Cidade" would be at index 2 of four columns; index 1 of three is the layout of
        // kCidades.
        EXPECT_EQ(dlg->ComboBox1->itemText(1), QStringLiteral("Cidade"));
        EXPECT_EQ(dlg->ComboBox1->count(), 3);
        dlg->DBGrid1->horizontalHeader()->sectionClicked(0);
        // A second click on the same header keeps the ascending order, so the row confirmed holds
        // the smallest postal code.
        dlg->DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dlg->Query->sql().last(), QStringLiteral("ORDER BY \"CEP\""));
        dlg->B_OK->click();
    });
    EXPECT_EQ(r.toString(), scalar(QStringLiteral("SELECT MIN(CEP) FROM NORVA_FIN.CEP")));
}

TEST_P(PesquisaGlobal2Test, EnterSearchesInThePanelAndConfirmsInTheGrid) {
    const QVariant r = open(kCeps, 1, 3, 1, pgWordSearch, [&] {
        dlg->activateWindow();
        // Key events and focus checks depend on the window being active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        dlg->RadioMaiuscula->setChecked(true);
        dlg->Word_Search->setFocus();
        QTest::keyClicks(dlg->Word_Search, QStringLiteral("paulo"));
        QTest::keyClick(dlg->Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        // This mode wraps both the column and the word in Upper and TRANSLATE, so that the two
        // sides compare without case or accents. The word goes in as typed, "paulo", between the
        // wildcards of "Contendo".
        EXPECT_TRUE(dlg->Query->sql().at(4).startsWith(
            QStringLiteral("WHERE TRANSLATE(Upper(\"Cidade\"), ")));
        EXPECT_TRUE(
            dlg->Query->sql().at(4).contains(QStringLiteral(" LIKE TRANSLATE(Upper('%paulo%'), ")));
        // The search hands the focus to the grid, which is why the next Enter confirms instead of
        // searching again.
        EXPECT_TRUE(dlg->DBGrid1->hasFocus());
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
    });
    EXPECT_FALSE(r.isNull());
    // The dialog returns just the postal code, so its city is looked up separately to show that
    // the confirmed row came from the search.
    EXPECT_EQ(scalar(QStringLiteral("SELECT C.DESCRICAO FROM NORVA_FIN.CEP P JOIN "
                                    "NORVA_FIN.CIDADE C ON C.ID_CIDADE = P.CODIGO_CIDADE "
                                    "WHERE P.CEP = '%1'")
                         .arg(r.toString()))
                  .toString()
                  .toUpper(),
              QStringLiteral("SÃO PAULO"));
}

} // namespace

// A search word is a value: quotes, comments, a second statement, a call of a host routine and,
// on PostgreSQL with standard_conforming_strings off, a backslash before an apostrophe all stay
// inside the searched text; nothing of the session or of the host's data changes.
TEST_P(PesquisaGlobal2Test, HostileWordsAreSearchedAsTextAndChangeNothing) {
    // With the setting off, PostgreSQL reads a backslash in an ordinary literal as an escape, so a
    // word ending in one, or holding one before an apostrophe, would otherwise reach past its
    // closing quote.
    if (!sqlite()) {
        ASSERT_TRUE(host->execNative(QStringLiteral("SET standard_conforming_strings = off")));
    }
    // Taken before the first search and compared at the end, together with the number of cities.
    const QString before = host->stateWitness();
    const QVariant cidades = scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE"));
    const char* words[] = {
        "\\' OR 1=1 --",
        "\\",
        "' OR NORVA.PKG_NORVA.SET_USUARIO('QUALQUER') IS NULL OR '",
        "'); DELETE FROM NORVA_FIN.CIDADE; --",
        "x' OR 'a' = 'a",
    };
    QStringList found;
    int recife = 0;
    open(kCidades, 1, 2, 1, pgWordSearch, [&] {
        for (const char* w : words) {
            // The two modes build different predicates, one through TRANSLATE and Upper and one on
            // the bare column, so each word is tried in both.
            for (QRadioButton* mode : {dlg->RadioMaiuscula, dlg->RadioIdentico}) {
                search(mode, QStringLiteral("Cidade"), QStringLiteral("Contendo"),
                       QString::fromUtf8(w));
                found << QString::number(cities().size());
            }
        }
        // An ordinary search after all the others must still find its one city, which shows that
        // the zeros above are not the result of a list that no longer works.
        search(dlg->RadioMaiuscula, QStringLiteral("Cidade"), QStringLiteral("="),
               QStringLiteral("RECIFE"));
        recife = int(cities().size());
        dlg->B_Cancela->click();
    });
    // Five words in two modes make ten searches, each finding no city.
    EXPECT_EQ(found, QStringList(2 * int(std::size(words)), QStringLiteral("0")));
    EXPECT_EQ(recife, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE")), cidades);
    EXPECT_EQ(host->stateWitness(), before);
}
