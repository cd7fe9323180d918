/*
 * Tests a list screen end to end by building a small derived screen over the CLIENTE table and
 * driving it through its buttons, shortcuts, grid titles and filter dialog. The fixture creates
 * the screen anew for each test, and showing it opens the main query. Filters and title clicks
 * then rewrite that query's SQL text, so the tests compare both the exact statement and the order
 * of the CODIGO values it returns. Modal dialogs block the click that opens them, so the code
 * meant to run inside them is registered before the click. Expected messages are likewise scripted
 * before the action that raises them.
 */
#include "tests/support/ListsFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/WhenModal.h"

#include "framework/lists/TF_EntryGrid2.h"
#include "framework/lists/TF_FiltroGlobal.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using norva::framework::TF_EntryGrid2;
using norva::framework::TF_FiltroGlobal;
using norva::platform::db::Query;
using norva::platform::dbctrls::DBGrid;
using norva::platform::dbctrls::DBGridColumn;
using norva::platform::ui::MessageType;
using norva::testsupport::ScriptedMessages;

namespace {

// A list screen as a derived one builds it: a grid on its main query, "Novo" bound, printing on.
class F_Clientes : public TF_EntryGrid2 {
public:
    F_Clientes() {
        setObjectName(QStringLiteral("F_Clientes"));
        setWindowTitle(QStringLiteral("Clientes"));
        // Query, update object and data source get the form as parent, so they are released with
        // it. The query is not opened here; that is left to the show.
        Q_Cliente = new Query(this);
        Q_Cliente->setObjectName(QStringLiteral("Q_Cliente"));
        Q_Cliente->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Cliente->setSql({QStringLiteral("SELECT * FROM CLIENTE")});
        // With cached updates a posted edit stays in memory as pending. The row refresh test
        // relies on this to tell a refreshed row from a changed one.
        Q_Cliente->setCachedUpdates(true);
        UpdateSQL1 = new norva::platform::db::UpdateSql(this);
        UpdateSQL1->setModifySql({QStringLiteral("UPDATE CLIENTE SET NOME = :NOME WHERE CODIGO = "
                                                 ":OLD_CODIGO")});
        Q_Cliente->setUpdateObject(UpdateSQL1);
        DS_Cliente = new norva::platform::dbctrls::DataSource(this);
        DS_Cliente->setDataSet(Q_Cliente);
        DBGrid1 = new DBGrid(clientArea());
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Cliente);
        auto* layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(DBGrid1);
        bindGrid(DBGrid1);
        norva::platform::ui::connect(B_Novo, &QToolButton::clicked, this,
                                     [this] { log << "novo"; });
        B_Print->setEnabled(true);
    }
    // The base handler runs first and MainTable is assigned after it. Leaving it unassigned gives
    // the screen without a main query that one test needs.
    void FormCreate(QObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        if (assignMainTable)
            MainTable = Q_Cliente;
    }
    // Logged after the base handler, so the entry also proves that the handler returned normally.
    // An exception thrown in it would leave no "altera".
    void B_AlteraClick(QObject* Sender) override {
        TF_EntryGrid2::B_AlteraClick(Sender);
        log << "altera";
    }
    // Logged before the base handler, unlike the one above, so the entry appears even if printing
    // ends early.
    void B_PrintClick(QObject* Sender) override {
        log << "imprime";
        TF_EntryGrid2::B_PrintClick(Sender);
    }

    // Static because createForm builds the screen without arguments and FormCreate reads the flag
    // during that call. It has to be set before the form is created; changing it later has no
    // effect on a living screen.
    static inline bool assignMainTable = true;
    Query* Q_Cliente;
    norva::platform::db::UpdateSql* UpdateSQL1;
    norva::platform::dbctrls::DataSource* DS_Cliente;
    DBGrid* DBGrid1;
    QStringList log;
};

// Owns one screen per test and holds the helpers that act on it as a user would. Expected rows are
// written as CODIGO values: 1 is Matriz and 3 is d'Água Branca, both in Recife; 2 is Filial Sul
// and 4 is Depósito, both in Olinda, and 4 has a null VALOR.
class EntryGrid2Test : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        // The flag outlives a test, so it is set back here before the form is created. Otherwise
        // the test that clears it would leave later screens without a main query.
        F_Clientes::assignMainTable = true;
        screen = norva::platform::ui::createForm<F_Clientes>();
    }
    // The screen goes first, and its query with it, while what the base fixture set up still
    // exists.
    void TearDown() override {
        norva::platform::ui::destroyForm(screen);
        ListsFixture::TearDown();
    }
    // Shortcuts reach their actions only in an active window, so tests that send keys need this
    // instead of a plain show. A failed assertion here leaves just this helper; the calling test
    // runs on.
    void showActive() {
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    QStringList codes() { return column(*screen->Q_Cliente, "CODIGO"); }
    int gridColumn(const char* field) const {
        return screen->DBGrid1->findColumn(QLatin1String(field));
    }
    // Calls the title handler directly, with no mouse event, so the result does not depend on
    // column widths or scrolling. The column is looked up by field name because the handler takes
    // an index.
    void clickTitle(const char* field) {
        screen->OnCliqueTitulo(*screen->DBGrid1, gridColumn(field));
    }
    // Opens the filter dialog from the screen's button and runs `inside` in it.
    void filterDialog(const std::function<void(TF_FiltroGlobal&)>& inside) {
        // Must exist before the click: the click does not return until the dialog is closed, so
        // `inside` has to end it with OK, cancel or close. The cast relies on the name given here
        // to pick the right dialog.
        norva::testsupport::WhenModal when(
            [&](QWidget* w) { inside(*static_cast<TF_FiltroGlobal*>(w)); },
            QStringLiteral("F_FiltroGlobal"));
        screen->B_Filtro->click();
        // Without this check a button that opened no dialog would let the test pass with `inside`
        // never run.
        EXPECT_TRUE(when.ran());
    }
    // Replaces the whole criterion but leaves the order list as the dialog filled it, so an order
    // chosen earlier goes into the new statement too.
    void filterWith(const QString& criterio) {
        filterDialog([&](TF_FiltroGlobal& d) {
            d.MemoWhere->setPlainText(criterio);
            d.B_OK->click();
        });
    }

    norva::testsupport::ModalWatchdog watchdog;
    F_Clientes* screen = nullptr;
};
// Runs the tests below once per database engine. GetParam() tells which one, for the few
// expectations that differ between them.
NORVA_ON_EVERY_ENGINE(EntryGrid2Test);

TEST_P(EntryGrid2Test, BuildsTheToolBarAndMenuWithTheirShortcuts) {
    EXPECT_EQ(screen->B_Novo->text(), QStringLiteral("&Novo"));
    EXPECT_EQ(screen->B_Print->hint(), QStringLiteral("Imprime relatório de conferência"));
    EXPECT_EQ(screen->B_Exporta->text(), QStringLiteral("E&xporta"));
    EXPECT_EQ(screen->Exporta1->text(), QStringLiteral("Exportar..."));
    EXPECT_EQ(screen->Novo1->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(screen->Altera1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(screen->Exclui1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(screen->Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(screen->Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(screen->Sair1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    // Separators are noted as "-" so that the comparison covers the grouping of the menu as well
    // as the order of its items.
    QStringList order;
    for (QAction* a : screen->PopupMenu1->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(order, (QStringList{"Novo1", "Altera1", "Exclui1", "-", "Filtro1", "Imprime1",
                                  "Exporta1", "Importa1", "-", "Sair1", "-", "Permisses1"}));
    // A list that takes no imports keeps its import hidden.
    EXPECT_FALSE(screen->Importa1->isVisible());
    EXPECT_TRUE(screen->B_Importa->isHidden());

    showActive();
    QTest::keyClick(screen->DBGrid1, Qt::Key_Insert);
    QTest::keyClick(screen->DBGrid1, Qt::Key_Return, Qt::AltModifier);
    // The item performs the button's click even where the button itself is off.
    screen->B_Print->setEnabled(false);
    screen->DBGrid1->setFocus();
    QTest::keyClick(screen->DBGrid1, Qt::Key_P, Qt::ControlModifier);
    // Three key presses must give exactly three entries in this order; a shortcut that fired
    // twice, or reached the wrong item, would show up here.
    EXPECT_EQ(screen->log, (QStringList{"novo", "altera", "imprime"}));
}

// Changes the user's rights between shows of the same screen. A screen that read them once at
// creation would fail from the second case on.
TEST_P(EntryGrid2Test, RightsAreReadOnEveryShow) {
    struct Case {
        bool noInsert, noUpdate, noDelete;
    };
    // Each right is withheld alone, so a mix-up between buttons shows. The last case withholds
    // none and proves that a button turned off earlier comes back on.
    for (const Case c : {Case{true, false, false}, Case{false, true, false},
                         Case{false, false, true}, Case{false, false, false}}) {
        host->db->setUserRights(QStringLiteral("TESTE"), c.noInsert, c.noUpdate, c.noDelete);
        screen->show();
        EXPECT_EQ(screen->NO_Insert, c.noInsert);
        EXPECT_EQ(screen->B_Novo->isEnabled(), !c.noInsert);
        EXPECT_EQ(screen->Novo1->isEnabled(), !c.noInsert);
        // A user without the update right may still open the record, so the button stays enabled
        // and just its caption changes, from "&Altera" to "&Visualiza".
        EXPECT_TRUE(screen->B_Altera->isEnabled());
        EXPECT_TRUE(screen->Altera1->isEnabled());
        EXPECT_EQ(screen->B_Altera->text(),
                  c.noUpdate ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
        EXPECT_EQ(screen->B_Exclui->isEnabled(), !c.noDelete);
        EXPECT_EQ(screen->Exclui1->isEnabled(), !c.noDelete);
        EXPECT_TRUE(screen->Filtro1->isEnabled());
        // Nothing in the test opens the query; the show does.
        EXPECT_TRUE(screen->Q_Cliente->active());
        // Hidden again so that the next round's show really is a new show; on a visible window it
        // would do nothing.
        screen->hide();
    }
}

TEST_P(EntryGrid2Test, CancellingTheFilterChangesNothing) {
    // The statement and its parameter are set before the show, so that they are the base which the
    // filter wraps. No city is called X, so the condition drops no row; the parameter is there to
    // see that its value survives.
    screen->Q_Cliente->setSql({QStringLiteral("SELECT * FROM CLIENTE WHERE CIDADE <> :fora")});
    screen->Q_Cliente->paramByName(QStringLiteral("fora")).setAsString(QStringLiteral("X"));
    screen->show();
    filterWith(QStringLiteral("VALOR > 1"));
    const QString sql = screen->Q_Cliente->sqlText();
    const QStringList rows = codes();
    // Touches both the criterion and the order before cancelling, so a dialog that stored either
    // one as it was edited would be caught by the checks below.
    filterDialog([](TF_FiltroGlobal& d) {
        d.MemoWhere->setPlainText(QStringLiteral("CODIGO = 1"));
        d.ListFieldOrder->setCurrentRow(0);
        d.B_adiciona->click();
        d.B_Cancela->click();
    });
    EXPECT_EQ(screen->Q_Cliente->sqlText(), sql);
    EXPECT_EQ(codes(), rows);
    EXPECT_EQ(screen->Q_Cliente->paramByName(QStringLiteral("fora")).value().toString(),
              QStringLiteral("X"));
    // The remembered criterion is the last one accepted with OK, not the last one typed.
    EXPECT_EQ(screen->ULTIMO_CRITERIO_Filtro, QStringLiteral("VALOR > 1"));
    EXPECT_EQ(screen->ULTIMO_ORDER_BY_Filtro, QString());
}

TEST_P(EntryGrid2Test, ThreeTitleClicksSortAscendingDescendingAscending) {
    screen->show();
    // Customer 4 has no value: SQLite puts nulls first when ascending, PostgreSQL (as Oracle)
    // last.
    const QStringList ascending = GetParam() == norva::testsupport::TestEngine::SQLite
                                      ? QStringList{"4", "2", "3", "1"}
                                      : QStringList{"2", "3", "1", "4"};
    // The descending order is the exact reverse, nulls included: on SQLite 4,2,3,1 becomes
    // 1,3,2,4, on PostgreSQL 2,3,1,4 becomes 4,1,3,2.
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    const QStringList expected[] = {ascending, descending, ascending};
    for (const QStringList& rows : expected) {
        clickTitle("VALOR");
        const QString sql = screen->Q_Cliente->sqlText();
        // A click has to replace the previous order clause. One marker means nothing was stacked
        // up, and the two "ORDER BY" are the marker's own words and the real clause; a third would
        // be a leftover.
        EXPECT_EQ(sql.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        EXPECT_EQ(sql.count(QStringLiteral("ORDER BY"), Qt::CaseInsensitive), 2); // marker too
        EXPECT_EQ(codes(), rows);
    }
    EXPECT_TRUE(screen->Q_Cliente->sqlText().endsWith(
        QStringLiteral("/* Clausula ORDER BY */\nORDER BY \"VALOR\" ASC /* ORDER ASC */")));
    // After three clicks there is still a single wrapper around the main statement. Sorting
    // outside the subselect lets the order name a result column whatever the inner statement looks
    // like.
    EXPECT_TRUE(screen->Q_Cliente->sqlText().startsWith(
        QStringLiteral("SELECT * FROM (SELECT * FROM CLIENTE\n) X\n")));
    // NOME has not been clicked yet, so it starts ascending although VALOR was the column sorted
    // before.
    clickTitle("NOME");
    // The names compare by character code, where capitals come before small letters, so the one
    // that starts with a small d is last. A comparison by language rules would put it near
    // Depósito.
    EXPECT_EQ(column(*screen->Q_Cliente, "NOME"),
              (QStringList{"Depósito", "Filial Sul", "Matriz", "d'Água Branca"}));
    // The remembered order is the quoted field without its direction, in the form the filter
    // dialog reads.
    EXPECT_EQ(screen->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));
}

TEST_P(EntryGrid2Test, AFilterThenATitleClickKeepsTheCriterionAndReplacesTheOrder) {
    screen->show();
    filterDialog([](TF_FiltroGlobal& d) {
        d.MemoWhere->setPlainText(QStringLiteral("CIDADE = 'Recife'"));
        d.ListFieldOrder->setCurrentItem(
            d.ListFieldOrder->findItems("CODIGO", Qt::MatchExactly)[0]);
        // Ticked before the add button, because the direction is taken when the field is added:
        // the entry becomes "CODIGO desc".
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
        d.B_OK->click();
    });
    EXPECT_EQ(screen->Q_Cliente->sqlText(),
              QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X where (CIDADE = "
                             "'Recife')/* Clausula ORDER BY */ order by \"CODIGO\" desc"));
    EXPECT_EQ(codes(), (QStringList{"3", "1"}));
    EXPECT_EQ(screen->ULTIMO_CRITERIO_Filtro, QStringLiteral("CIDADE = 'Recife'"));
    // Here the quotes enclose the whole list entry, direction included, while the statement above
    // quotes the field name alone. The two forms are not interchangeable.
    EXPECT_EQ(screen->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO desc\""));

    clickTitle("NOME");
    // The click replaces what follows the criterion, marker included, and leaves the wrapper and
    // the where clause untouched. The new clause stands on lines of its own.
    EXPECT_EQ(screen->Q_Cliente->sqlText(),
              QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X where (CIDADE = "
                             "'Recife')\n/* Clausula ORDER BY */\nORDER BY \"NOME\" ASC /* ORDER "
                             "ASC */"));
    EXPECT_EQ(codes(), (QStringList{"1", "3"}));

    // The next dialog shows the clicked field as the order.
    QStringList chosen;
    filterDialog([&](TF_FiltroGlobal& d) {
        for (int i = 0; i < d.ListFieldOrderSelect->count(); ++i)
            chosen << d.ListFieldOrderSelect->item(i)->text();
        d.B_Cancela->click();
    });
    // CODIGO desc is gone from the list: the title click took over the order instead of adding to
    // it.
    EXPECT_EQ(chosen, QStringList{"NOME"});
}

// What a criterion holds as text (a closing "--" comment, the order marker inside a literal)
// neither breaks the filter nor the sorting after it, nor flips its direction.
TEST_P(EntryGrid2Test, CommentsAndMarkerTextInACriterionDoNotBreakFilterOrSort) {
    screen->show();
    // Each case attacks a different assumption about the text. A closing "--" would swallow a
    // parenthesis put on the same line. A marker inside a literal must not be taken for the start
    // of the order clause. The third holds both the ascending tag and the marker, and as no name
    // equals its literal, all four rows remain.
    struct Case {
        const char* criterio;
        QStringList byName; // the codes after a click on NOME
    } cases[] = {
        {"CIDADE = 'Recife' -- só as de Recife", {"1", "3"}},
        {"NOME <> '/* Clausula ORDER BY */' AND CIDADE = 'Recife'", {"1", "3"}},
        {"NOME <> 'ORDER BY \"NOME\" ASC /* ORDER ASC */' -- e a marca: /* Clausula ORDER BY */",
         {"4", "2", "1", "3"}},
    };
    for (const Case& c : cases) {
        filterWith(QString::fromUtf8(c.criterio));
        EXPECT_EQ(screen->ULTIMO_CRITERIO_Filtro, QString::fromUtf8(c.criterio));
        // The previous round ended with NOME descending, yet the first click after a new filter
        // must sort ascending again. Reading the tag out of the criterion's literal would turn
        // this click into a descending one.
        clickTitle("NOME");
        EXPECT_EQ(codes(), c.byName) << c.criterio;
        EXPECT_TRUE(screen->Q_Cliente->sqlText().endsWith(QStringLiteral("ASC /* ORDER ASC */")))
            << screen->Q_Cliente->sqlText().toStdString();
        clickTitle("NOME");
        QStringList reversed = c.byName;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(codes(), reversed) << c.criterio;
    }
}

TEST_P(EntryGrid2Test, ParametersOfTheMainQueryAreKeptAcrossAFilterAndATitleClick) {
    screen->Q_Cliente->setSql({QStringLiteral("SELECT * FROM CLIENTE WHERE CIDADE = :cidade")});
    screen->Q_Cliente->paramByName(QStringLiteral("cidade")).setAsString(QStringLiteral("Olinda"));
    screen->show();
    EXPECT_EQ(codes(), (QStringList{"2", "4"}));
    filterWith(QStringLiteral("VALOR > 1"));
    // Customer 4 lives in Olinda too, but its null VALOR makes the comparison unknown, so the row
    // drops out.
    EXPECT_EQ(codes(), QStringList{"2"});
    // The filter replaced the statement's text, so the value has to be carried over to the new
    // one; otherwise the list would open with :cidade unset.
    EXPECT_EQ(screen->Q_Cliente->paramByName(QStringLiteral("cidade")).value().toString(),
              QStringLiteral("Olinda"));
    clickTitle("NOME");
    EXPECT_EQ(codes(), QStringList{"2"});
    // Without a criterion the clicked order stays.
    filterWith(QString());
    // An empty criterion removes the where clause and keeps the order by NOME: Depósito (4) before
    // Filial Sul (2). By code it would be 2, 4, so the result shows which order is in force.
    EXPECT_EQ(codes(), (QStringList{"4", "2"}));
}

TEST_P(EntryGrid2Test, AnExtraConditionByProgramStaysForLaterFilters) {
    screen->show();
    screen->AplicaFiltro(QStringLiteral("CIDADE = 'Olinda'"));
    EXPECT_EQ(codes(), (QStringList{"2", "4"}));
    EXPECT_EQ(screen->ULTIMA_CONDICAO_EXTRA, QStringLiteral("CIDADE = 'Olinda'"));
    filterWith(QStringLiteral("VALOR > 1"));
    // Each part has its own parentheses, so an OR inside the user's criterion cannot widen the
    // program's condition.
    EXPECT_TRUE(screen->Q_Cliente->sqlText().endsWith(
        QStringLiteral(" where (VALOR > 1) AND (CIDADE = 'Olinda')")));
    EXPECT_EQ(codes(), QStringList{"2"});
    // The two getters keep the parts separate: the user's criterion without the program's
    // condition, and the main statement as it was before any wrapping.
    EXPECT_EQ(screen->GetCriterioFiltro(), QStringLiteral("VALOR > 1"));
    EXPECT_EQ(screen->GetSQLPrincipal(), QStringLiteral("SELECT * FROM CLIENTE\n"));
}

TEST_P(EntryGrid2Test, AHiddenFilterTheDatabaseRefusesEndsSilentlyAndTheListKeepsItsRows) {
    screen->show();
    filterWith(QStringLiteral("CIDADE = 'Recife'"));
    const QString sql = screen->Q_Cliente->sqlText();
    ScriptedMessages script;
    script.expectContaining(MessageType::Error, QStringLiteral("Erro no filtro!"));
    // The message is shown first, then Abort ends the caller's operation without a second message.
    EXPECT_THROW(screen->AplicaFiltro(QStringLiteral("NAO_EXISTE = 1")),
                 norva::platform::ui::Abort);
    // The refused statement never replaces the one in use, so the earlier filter is still there in
    // text and rows.
    EXPECT_EQ(screen->Q_Cliente->sqlText(), sql);
    EXPECT_EQ(codes(), (QStringList{"1", "3"}));
    // The refused condition is not remembered either; if it were, each later filter would fail on
    // it.
    EXPECT_EQ(screen->ULTIMA_CONDICAO_EXTRA, QString());
}

TEST_P(EntryGrid2Test, ApostropheTypedInTheDialogFindsItsRow) {
    screen->show();
    ScriptedMessages script;
    // The value is typed as a person writes it, with one apostrophe. The button must double it for
    // the SQL literal, or the statement would end the string after the d.
    script.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("d'Água Branca"));
    filterDialog([](TF_FiltroGlobal& d) {
        d.ListFieldWhere->setCurrentItem(d.ListFieldWhere->findItems("NOME", Qt::MatchExactly)[0]);
        d.SpeedButton3->click();
        d.B_OK->click();
    });
    EXPECT_EQ(codes(), QStringList{"3"});
}

TEST_P(EntryGrid2Test, ATitleClickOnAColumnWithoutAFieldSaysSoAndKeepsTheRows) {
    // CALCULADO is a grid column with no field of that name in the query, so there is nothing an
    // order clause could refer to.
    screen->DBGrid1->setColumns(
        {DBGridColumn::of(QStringLiteral("CODIGO"), QStringLiteral("Código")),
         DBGridColumn::of(QStringLiteral("CALCULADO"), QStringLiteral("Total"))});
    screen->show();
    const QString sql = screen->Q_Cliente->sqlText();
    ScriptedMessages script;
    script.expect(MessageType::Information,
                  QStringLiteral("Esta coluna não pode ser ordenada: ela não mostra um campo da "
                                 "consulta."));
    clickTitle("CALCULADO");
    EXPECT_EQ(screen->Q_Cliente->sqlText(), sql);
    EXPECT_EQ(codes(), (QStringList{"1", "2", "3", "4"}));
}

TEST_P(EntryGrid2Test, AnEmptyListFiltersAndSorts) {
    screen->Q_Cliente->setSql({QStringLiteral("SELECT * FROM CLIENTE WHERE 1 = 0")});
    screen->show();
    clickTitle("NOME");
    EXPECT_TRUE(codes().isEmpty());
    QStringList fields;
    filterDialog([&](TF_FiltroGlobal& d) {
        for (int i = 0; i < d.ListFieldWhere->count(); ++i)
            fields << d.ListFieldWhere->item(i)->text();
        d.MemoWhere->setPlainText(QStringLiteral("VALOR > 1"));
        d.B_OK->click();
    });
    // The choices come from the query's columns, which exist without rows, and are listed
    // alphabetically.
    EXPECT_EQ(fields, (QStringList{"CIDADE", "CODIGO", "DATA", "NOME", "VALOR"}));
    EXPECT_TRUE(codes().isEmpty());
}

TEST_P(EntryGrid2Test, PrintsFromTheFirstSourceSetAndDoesNothingWithout) {
    screen->show();
    {
        // The script is empty because no message is expected.
        ScriptedMessages nothing;
        screen->B_Print->click();
    }
    // Walks the three possible print sources by member pointer. All are cleared and one is set in
    // each round, so each must lead to a preview by itself and cannot pass thanks to another.
    for (QPointer<DBGrid> TF_EntryGrid2::*member :
         {&TF_EntryGrid2::Grid, &TF_EntryGrid2::cxGridTV, &TF_EntryGrid2::cxGridBandTV}) {
        screen->Grid = nullptr;
        screen->cxGridTV = nullptr;
        screen->cxGridBandTV = nullptr;
        screen->*member = screen->DBGrid1;
        // Given no name, unlike the filter dialog's. Closing the preview is what lets the click
        // return.
        norva::testsupport::WhenModal preview([](QWidget* w) { w->close(); });
        screen->B_Print->click();
        EXPECT_TRUE(preview.ran());
    }
}

TEST_P(EntryGrid2Test, RowRefreshShowsTheDatabaseValuesAndLeavesNothingPending) {
    screen->show();
    // Changes the row behind the query's back: the open list still holds the old name until the
    // refresh.
    ASSERT_TRUE(
        host->exec(QStringLiteral("UPDATE CLIENTE SET NOME = 'Matriz Nova' WHERE CODIGO = 1")));
    Query& q = *screen->Q_Cliente;
    q.first();
    screen->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Matriz Nova"));
    // The fresh values are written into a query with cached updates, yet must not count as the
    // user's change, or a later save would send them back to the database.
    EXPECT_FALSE(q.updatesPending());
    EXPECT_FALSE(q.editing());
    EXPECT_EQ(screen->DBGrid1->cellText(0, gridColumn("NOME")), QStringLiteral("Matriz Nova"));
    // The screen's own update statement has to be the same after the refresh, since saving an edit
    // depends on it.
    EXPECT_EQ(screen->UpdateSQL1->modifySql().join(' '),
              QStringLiteral("UPDATE CLIENTE SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO"));

    // A change not yet saved is not overwritten.
    q.next();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Outra"));
    q.post();
    // Customer 2 now carries a posted but unsaved name. The refresh raises an error instead of
    // replacing it, and the change stays pending.
    EXPECT_THROW(screen->AtualizaValueFields(QStringLiteral("CODIGO")),
                 norva::platform::db::SqlError);
    EXPECT_TRUE(q.updatesPending());
}

TEST_P(EntryGrid2Test, AScreenWithoutAMainQueryShowsAndSaysThereIsNothingToFilter) {
    // SetUp has already built a normal screen. It is destroyed first, and TearDown destroys the
    // replacement through the same pointer.
    norva::platform::ui::destroyForm(screen);
    F_Clientes::assignMainTable = false;
    screen = norva::platform::ui::createForm<F_Clientes>();
    screen->show();
    ScriptedMessages script;
    script.expect(MessageType::Information,
                  QStringLiteral("Esta tela não tem uma lista para filtrar."));
    screen->B_Filtro->click();
    // The script holds just the filter's message, so printing adds none of its own.
    screen->B_Print->click();
}

} // namespace

namespace {

// Keeps a picture of the widget where NORVA_SCREENSHOTS points, to look at.
void keepScreenshot(QWidget* w, const QString& name) {
    // With the variable unset nothing is written, so an ordinary run leaves no image files behind.
    const QString dir = qEnvironmentVariable("NORVA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name));
}

// Every caption of the window's buttons fits inside its button.
QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Visibility is judged relative to the window, so buttons on a tab page that is not in
        // front are skipped. That is why the dialog is measured once per page.
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        QString caption = b->text();
        // The ampersand marks the shortcut letter and is not drawn, so it must not count towards
        // the width.
        caption.remove(u'&');
        // A check box needs room for its box, other buttons a small margin: a caption 60 pixels
        // wide needs 80 in a check box and 64 elsewhere.
        const int needed =
            b->fontMetrics().horizontalAdvance(caption) + (qobject_cast<QCheckBox*>(b) ? 20 : 4);
        if (needed > b->width())
            cut << caption;
    }
    return cut;
}

TEST_P(EntryGrid2Test, TheScreenAndTheDialogShowEveryCaptionWhole) {
    screen->DBGrid1->setColumns(
        {DBGridColumn::of(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60),
         DBGridColumn::of(QStringLiteral("NOME"), QStringLiteral("Nome"), 200),
         DBGridColumn::of(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 120),
         DBGridColumn::of(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80),
         DBGridColumn::of(QStringLiteral("DATA"), QStringLiteral("Data"), 90)});
    showActive();
    // Lets pending layout work finish, so that the widths measured next are the final ones.
    QApplication::processEvents();
    EXPECT_EQ(cutCaptions(screen), QStringList());
    keepScreenshot(screen, QStringLiteral("lista.png"));
    QStringList cutInDialog;
    filterDialog([&](TF_FiltroGlobal& d) {
        d.ListFieldWhere->setCurrentRow(2);
        d.MemoWhere->setPlainText(QStringLiteral(" \"CIDADE\" = 'Recife' AND  \"VALOR\" > 5"));
        QApplication::processEvents();
        cutInDialog << cutCaptions(&d);
        keepScreenshot(&d, QStringLiteral("filtro_criterio.png"));
        d.PageControl1->setCurrentWidget(d.TabSheet2);
        // Put straight into the list, since the entry is there for the picture and the dialog is
        // cancelled afterwards.
        d.ListFieldOrderSelect->addItem(QStringLiteral("NOME desc"));
        QApplication::processEvents();
        cutInDialog << cutCaptions(&d);
        keepScreenshot(&d, QStringLiteral("filtro_classificacao.png"));
        d.B_Cancela->click();
    });
    EXPECT_EQ(cutInDialog, QStringList());
}

} // namespace

namespace {

// After a filter the list's statement carries the user's criterion: every time it opens (the
// filter, a title click, a reopen after the detail screen), the server runs it in a read-only
// transaction. (SQLite's authorizer does the same: ReadOnlyStatementTest.)
TEST_P(EntryGrid2Test, PostgreSQL_AFilteredListOpensInAReadOnlyTransaction) {
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL's read-only transaction";
    // The server itself evaluates the setting for each row, so the column tells in which kind of
    // transaction the rows were read.
    screen->Q_Cliente->setSql({QStringLiteral(
        "SELECT C.*, current_setting('transaction_read_only') SO_LEITURA FROM CLIENTE C")});
    screen->show();
    EXPECT_EQ(column(*screen->Q_Cliente, "SO_LEITURA"), QStringList(4, QStringLiteral("off")));
    filterWith(QStringLiteral("VALOR > 1"));
    // Three rows, as customer 4 has no VALOR. The same column now says "on" because the statement
    // contains a criterion.
    EXPECT_EQ(column(*screen->Q_Cliente, "SO_LEITURA"), QStringList(3, QStringLiteral("on")));
    clickTitle("NOME");
    // Closed and opened by hand, without the dialog, to show that the read-only mode belongs to
    // the statement and not to the act of filtering.
    screen->Q_Cliente->close();
    screen->Q_Cliente->open();
    EXPECT_EQ(column(*screen->Q_Cliente, "SO_LEITURA"), QStringList(3, QStringLiteral("on")));
    // The transaction ended with the rows: the connection writes again.
    EXPECT_TRUE(host->exec(QStringLiteral("UPDATE CLIENTE SET NOME = 'Matriz' WHERE CODIGO = 1")));
}

} // namespace
