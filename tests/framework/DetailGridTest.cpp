/*
 * Drives a detail screen, opened from a list or directly, against the engines that testEngines()
 * returns. The screen is shown modally, so a test first arms a WhenModal callback, then makes the
 * opening call; the callback types, clicks and closes the screen, and checks on the outcome follow
 * once the call has returned. Stored rows are compared as one string of "code:name:value" parts
 * joined by "|", starting from three seeded rows. Message boxes are answered by a ScriptedMessages
 * object, which has to exist before the action that asks.
 */
#include "tests/framework/DetailFixture.h"
#include "tests/support/QStringPrinter.h"

#include "platform/i18n/LanguageComponent.h"
#include "platform/i18n/LanguageDispatcher.h"

#include <QAction>

namespace norva::detailtest {
namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageResult;
using platform::ui::MessageType;
using testsupport::ScriptedMessages;
using testsupport::WhenModal;

// Two expectations in the closing test share this text, so the question asked again after Cancel
// must match the first one.
const QString kQuestion = QStringLiteral("Dados alterados. Deseja gravar o registro?");

class DetailGridTest : public DetailFixture {
protected:
    // Everything the read-only switch may disable, as "name:on" ("on" meaning enabled, or not
    // read-only for a grid).
    QStringList controlStates() const {
        // The order here is the order of the two expected lists below, because they are compared
        // position by position. A control added to a loop needs an entry at the same place in
        // both.
        QStringList out;
        for (SpeedButton* b : {detalhe->B_Novo, detalhe->B_Grava, detalhe->B_Sair,
                               detalhe->B_Cidade, detalhe->B_Proprio})
            out << b->objectName() +
                       (b->isEnabled() ? QStringLiteral(":on") : QStringLiteral(":off"));
        for (QAction* a :
             {detalhe->Novo1, detalhe->Grava1, detalhe->N1, detalhe->Sair1, detalhe->Adiciona1,
              detalhe->Modifica1, detalhe->Exclui1, detalhe->Cidade1})
            out << a->objectName() +
                       (a->isEnabled() ? QStringLiteral(":on") : QStringLiteral(":off"));
        // The sense is inverted for grids: readOnly() being true gives ":off", so that ":off"
        // means "cannot be changed" throughout the list.
        for (platform::dbctrls::DBGrid* g : {detalhe->Grid1, detalhe->Grid2})
            out << g->objectName() +
                       (g->readOnly() ? QStringLiteral(":off") : QStringLiteral(":on"));
        return out;
    }
    // Cidade1 and Grid2 are off from the start. That makes the list able to catch a restore that
    // simply turns everything on instead of bringing back what was there before.
    const QStringList designed = {"B_Novo:on",    "B_Grava:on",   "B_Sair:on",    "B_Cidade:on",
                                  "B_Proprio:on", "Novo1:on",     "Grava1:on",    "N1:on",
                                  "Sair1:on",     "Adiciona1:on", "Modifica1:on", "Exclui1:on",
                                  "Cidade1:off",  "Grid1:on",     "Grid2:off"};
    // B_Sair and Sair1 stay on so that the user can still leave the screen. B_Proprio stays on
    // too, in line with the empty class name that savedClassOf gives for it further down.
    const QStringList readOnly = {"B_Novo:off",   "B_Grava:off",   "B_Sair:on",     "B_Cidade:off",
                                  "B_Proprio:on", "Novo1:off",     "Grava1:off",    "N1:off",
                                  "Sair1:on",     "Adiciona1:off", "Modifica1:off", "Exclui1:off",
                                  "Cidade1:off",  "Grid1:off",     "Grid2:off"};
};
INSTANTIATE_TEST_SUITE_P(Engines, DetailGridTest, ::testing::ValuesIn(testsupport::testEngines()),
                         testsupport::engineName);

TEST_P(DetailGridTest, BuildsTheFormAndFollowsTheModuleLanguageInItsMenus) {
    EXPECT_EQ(detalhe->B_Novo->toolTip(), QStringLiteral("Grava e insere um novo registro"));
    EXPECT_EQ(detalhe->B_Grava->toolTip(), QStringLiteral("Grava e fecha a tela"));
    EXPECT_EQ(detalhe->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(detalhe->B_Grava->size(), QSize(76, 26));
    EXPECT_EQ(detalhe->Novo1->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(detalhe->Grava1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(detalhe->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(detalhe->Exclui1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // N1 is a separator, yet it is a QAction with an enabled state of its own, which is why it
    // also appears in the state lists.
    EXPECT_TRUE(detalhe->N1->isSeparator());
    EXPECT_TRUE(detalhe->keyPreview());
    EXPECT_EQ(detalhe->popupMenu(), detalhe->PopupMenu1);

    // The texts are read when the lambda is called, so the same lambda serves after each language
    // switch. N1 is left out because it is a separator.
    const auto captions = [this] {
        QStringList out;
        for (QAction* a : {detalhe->Novo1, detalhe->Grava1, detalhe->Sair1, detalhe->Adiciona1,
                           detalhe->Modifica1, detalhe->Exclui1})
            out << a->text();
        return out;
    };
    // The open screen has to follow the dispatcher without being rebuilt. "&Grava" and "&Modifica"
    // read the same in the three languages, so the other four captions are the ones that show the
    // switch.
    dm->siLangDispatcher_Main->setActiveLanguage(2);
    EXPECT_EQ(captions(),
              QStringList({"&Nuevo", "&Grava", "&Salir", "&Añade", "&Modifica", "&Borra"}));
    // A screen created later starts in the module's language.
    TF_DetalheTeste later(lista->DS_Lista);
    EXPECT_EQ(later.Sair1->text(), QStringLiteral("&Salir"));
    dm->siLangDispatcher_Main->setActiveLanguage(3);
    EXPECT_EQ(captions(),
              QStringList({"&New", "&Grava", "E&xit", "&Adds", "&Modifica", "&Delete"}));
    // Going back to language 1 after 2 and 3 shows that a switch does not lose the first set of
    // captions.
    dm->siLangDispatcher_Main->setActiveLanguage(1);
    EXPECT_EQ(captions(),
              QStringList({"&Novo", "&Grava", "&Sair", "&Adiciona", "&Modifica", "&Exclui"}));
}

TEST_P(DetailGridTest, NewRowIsTypedSavedAndTheScreenCloses) {
    bool committed = false;
    // The callback receives false for a save, so committed becomes true only then. It starts as
    // false, which makes a callback that never runs fail the test as well.
    detalhe->OnCommit = [&](bool deleting) { committed = !deleting; };
    // The callback is armed before the click on B_Novo because that click returns only after the
    // modal screen has closed.
    WhenModal fill([this](QWidget*) {
        activate();
        EXPECT_EQ(detalhe->focusWidget(), detalhe->DBEdit1);
        EXPECT_EQ(table().state(), platform::db::DataSetState::Insert);
        type(detalhe->DBEdit1, QStringLiteral("Loja"));
        type(detalhe->DBEdit2, QStringLiteral("5"));
        screenshot(detalhe, QStringLiteral("detail-new-row"));
        detalhe->B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_TRUE(fill.ran());
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_TRUE(committed);
    // Code 4 was never typed: the new row takes the number after the three seeded ones.
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30|4:Loja:5"));
    EXPECT_FALSE(table().updatesPending());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DetailGridTest, ChangeEditsTheCurrentRowOfTheList) {
    // Positions count from zero, so 1 is the second row, "Filial" with code 2.
    ASSERT_TRUE(table().moveTo(1));
    WhenModal change([this](QWidget*) {
        activate();
        EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Filial"));
        EXPECT_EQ(table().state(), platform::db::DataSetState::Edit);
        type(detalhe->DBEdit1, QStringLiteral("Filial Sul"));
        // Saving goes through the menu action here, while the new-row test uses the B_Grava
        // button, so both ways of saving are covered.
        detalhe->Grava1->trigger();
    });
    lista->B_Altera->click();
    EXPECT_TRUE(change.ran());
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz:10|2:Filial Sul:20|3:Depósito:30"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DetailGridTest, ViewShowsTheRowWithSavingDisabledForTheCallOnly) {
    ASSERT_TRUE(table().moveTo(2));
    WhenModal view([this](QWidget*) {
        // Browse, where the change test sees Edit: viewing must not put the row into editing.
        EXPECT_EQ(table().state(), platform::db::DataSetState::Browse);
        EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Depósito"));
        EXPECT_FALSE(detalhe->B_Grava->isEnabled());
        EXPECT_FALSE(detalhe->B_Novo->isEnabled());
        EXPECT_FALSE(detalhe->Grava1->isEnabled());
        EXPECT_FALSE(detalhe->Novo1->isEnabled());
        EXPECT_TRUE(detalhe->B_Sair->isEnabled());
        detalhe->B_Sair->click();
    });
    detalhe->ConsultaRegistro(lista->MainTable);
    EXPECT_TRUE(view.ran());
    // The disabled states belong to that one call. After it returns the controls are back as
    // designed, including Cidade1 and Grid2, which were off before.
    EXPECT_EQ(controlStates(), designed);
}

TEST_P(DetailGridTest, DeleteAsksFirstAndDeletesOnlyAfterYes) {
    int deletes = 0;
    // Counts only the calls that report a deletion, so a commit caused by a save would leave the
    // number unchanged.
    detalhe->OnCommit = [&](bool deleting) { deletes += deleting ? 1 : 0; };
    {
        // Each answer has a block of its own, so the script holding No is gone before the one
        // holding Yes is set up.
        ScriptedMessages answers;
        answers.expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
                       MessageResult::No, MessageButtons::YesNo);
        lista->B_Exclui->click();
    }
    EXPECT_EQ(stored(), QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30"));
    EXPECT_EQ(deletes, 0);
    EXPECT_FALSE(detalhe->isVisible());
    {
        ScriptedMessages answers;
        answers.expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
                       MessageResult::Yes, MessageButtons::YesNo);
        lista->B_Exclui->click();
    }
    // The list stands on its first row, so code 1 is the one that goes. The current row then
    // becomes "Filial", as the last check of this test confirms.
    EXPECT_EQ(stored(), QStringLiteral("2:Filial:20|3:Depósito:30"));
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(table().updatesPending());
    EXPECT_EQ(field("NOME"), QStringLiteral("Filial"));
}

TEST_P(DetailGridTest, SaveAndNewStartsTheNextRowWithTheFocusOnTheFirstField) {
    QStringList exits; // the value the exit check saw, each time it ran
    // The handler records what the VALOR field holds at the moment of the exit, not what the edit
    // displays. An entry of "1" therefore proves that the text was handed to the field first.
    detalhe->DBEdit2->setOnExit([&](QObject*) { exits << field("VALOR"); });
    WhenModal fill([&](QWidget*) {
        activate();
        type(detalhe->DBEdit1, QStringLiteral("Primeira"));
        type(detalhe->DBEdit2, QStringLiteral("1"));
        // Taken just before the click, so the later comparison counts the shows caused by
        // save-and-new alone. Exactly one more is expected although the screen never disappears.
        const int shows = detalhe->shows;
        detalhe->B_Novo->click();
        // The value still in the focused edit reached its field before its exit check ran.
        ASSERT_FALSE(exits.isEmpty());
        // The first entry is the one that matters, as the edit may be left again later. The
        // assertion above keeps first() from being called on an empty list.
        EXPECT_EQ(exits.first(), QStringLiteral("1"));
        EXPECT_EQ(stored(), QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30|4:Primeira:1"));
        EXPECT_EQ(table().state(), platform::db::DataSetState::Insert);
        EXPECT_TRUE(detalhe->DBEdit1->text().isEmpty());
        EXPECT_EQ(detalhe->focusWidget(), detalhe->DBEdit1);
        EXPECT_EQ(detalhe->shows, shows + 1);
        EXPECT_TRUE(detalhe->isVisible());
        type(detalhe->DBEdit1, QStringLiteral("Segunda"));
        // The focus is still in DBEdit1 when Ctrl+S arrives, so "Segunda" must reach its field
        // without the edit being left. DBEdit2 stays untouched, hence the empty value in
        // "5:Segunda:".
        QTest::keyClick(detalhe->DBEdit1, Qt::Key_S, Qt::ControlModifier);
    });
    detalhe->NovoRegistro(lista->MainTable);
    EXPECT_TRUE(fill.ran());
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_EQ(stored(),
              QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30|4:Primeira:1|5:Segunda:"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DetailGridTest, ClosingWithTypedValuesAsksAndFollowsEachAnswer) {
    struct Case {
        const char* name;
        MessageResult answer;
        const char* stored;
    };
    const Case cases[] = {
        {"yes saves", MessageResult::Yes, "1:Matriz:10|2:Filial:20|3:Depósito:30|4:Rascunho:"},
        {"no drops", MessageResult::No, "1:Matriz:10|2:Filial:20|3:Depósito:30"},
        {"cancel keeps the screen", MessageResult::Cancel, "1:Matriz:10|2:Filial:20|3:Depósito:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture is rebuilt by hand to give each one the
        // three seeded rows. This TearDown() pairs with the SetUp() run by gtest or by the
        // previous pass, and gtest's own TearDown() pairs with the last SetUp() here.
        TearDown();
        SetUp();
        ScriptedMessages answers;
        answers.expect(MessageType::Confirmation, kQuestion, c.answer, MessageButtons::YesNoCancel);
        // Cancel leaves the screen open, so the callback has to click B_Sair a second time. That
        // asks the question again, and No then lets the screen close without saving.
        if (c.answer == MessageResult::Cancel)
            answers.expect(MessageType::Confirmation, kQuestion, MessageResult::No);
        WhenModal close([&](QWidget*) {
            activate();
            type(detalhe->DBEdit1, QStringLiteral("Rascunho"));
            detalhe->B_Sair->click();
            // With Yes or No the first click has already closed the screen, so nothing is left to
            // do in it.
            if (c.answer != MessageResult::Cancel)
                return;
            EXPECT_TRUE(detalhe->isVisible());
            EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Rascunho"));
            EXPECT_EQ(table().state(), platform::db::DataSetState::Insert);
            detalhe->B_Sair->click();
        });
        detalhe->NovoRegistro(lista->MainTable);
        EXPECT_FALSE(detalhe->isVisible());
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        // The draft has to leave the dataset as well as the storage: 3 seeded rows plus the saved
        // one give 4 after Yes, and 3 otherwise.
        EXPECT_EQ(table().fetchedRowCount(), c.answer == MessageResult::Yes ? 4 : 3);
        EXPECT_FALSE(table().editing());
        EXPECT_FALSE(table().updatesPending());
        // Zero pending means that each scripted question was really asked, including the second
        // one of the Cancel case.
        EXPECT_EQ(answers.pending(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(DetailGridTest, AnUntouchedNewRowClosesWithoutAQuestionAndIsDropped) {
    // Without expectations the script should stay unused; its list of messages is checked at the
    // end.
    ScriptedMessages noQuestion;
    // Reads the rows up front, 100 being well above the three that exist. Otherwise rows fetched
    // while the screen is open could change the count and hide a new row that was not dropped.
    table().fetchMore(100);
    const int rows = table().fetchedRowCount();
    WhenModal close([this](QWidget*) {
        activate();
        QTest::keyClick(detalhe, Qt::Key_Escape);
    });
    detalhe->NovoRegistro(lista->MainTable);
    EXPECT_TRUE(close.ran());
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_FALSE(table().editing());
    EXPECT_EQ(table().fetchedRowCount(), rows);
    EXPECT_TRUE(noQuestion.messages().isEmpty());
}

TEST_P(DetailGridTest, UserWithoutTheChangeRightGetsAReadOnlyScreenUntilTheNextNewRow) {
    // With these rights B_Altera still opens the screen, but in its read-only form.
    setRights(false, true, false);
    ScriptedMessages noQuestion;
    // Two read-only openings in a row: the second must not take the first one's disabled
    // states for the designed ones.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(table().moveTo(0));
        WhenModal look([&](QWidget*) {
            activate();
            EXPECT_EQ(controlStates(), readOnly);
            // The attempt must have no effect at all: the field keeps "Matriz", the table does not
            // start editing, and Sair1 closes without a question.
            type(detalhe->DBEdit1, QStringLiteral("Nao pode"));
            detalhe->Sair1->trigger();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(look.ran());
        EXPECT_FALSE(detalhe->isVisible());
        EXPECT_EQ(field("NOME"), QStringLiteral("Matriz"));
        EXPECT_FALSE(table().editing());
        EXPECT_FALSE(table().updatesPending());
        EXPECT_EQ(stored(), QStringLiteral("1:Matriz:10|2:Filial:20|3:Depósito:30"));
    }
    EXPECT_TRUE(noQuestion.messages().isEmpty());

    WhenModal fresh([&](QWidget*) {
        activate();
        // Checked while the screen is open: a new row has to lift the read-only state left by the
        // two openings before it, and the focus returns to the first field.
        EXPECT_EQ(controlStates(), designed);
        EXPECT_EQ(detalhe->focusWidget(), detalhe->DBEdit1);
        detalhe->B_Sair->click();
    });
    detalhe->NovoRegistro(lista->MainTable);
    EXPECT_TRUE(fresh.ran());
    EXPECT_EQ(controlStates(), designed);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DetailGridTest, OnlyExactClassesAreRemembered) {
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->B_Novo), QStringLiteral("TSpeedButton"));
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->B_Proprio), QString());
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->Novo1), QStringLiteral("TMenuItem"));
    // This is a plain QAction that QMenu makes for itself, so being an action is not enough to be
    // remembered.
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->PopupMenu1->menuAction()), QString());
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->Grid1), QStringLiteral("TDBGrid"));
    EXPECT_EQ(TF_DetailGrid2::savedClassOf(detalhe->DBEdit1), QString());
}

TEST_P(DetailGridTest, EnterMovesOnFromEditsAndWalksTheDataGridColumns) {
    WhenModal keys([this](QWidget*) {
        activate();
        QTest::keyClick(detalhe->DBEdit1, Qt::Key_Return);
        EXPECT_EQ(detalhe->focusWidget(), detalhe->DBEdit2);
        detalhe->Grid1->setFocus();
        // Starts in the middle column to cover both steps: Return goes from 1 to 2, then wraps
        // from 2 to 0 with the focus still in the grid.
        detalhe->Grid1->setCurrentIndex(detalhe->Grid1->model()->index(0, 1));
        QTest::keyClick(detalhe->Grid1, Qt::Key_Return);
        EXPECT_EQ(detalhe->Grid1->currentIndex().column(), 2);
        QTest::keyClick(detalhe->Grid1, Qt::Key_Return);
        EXPECT_EQ(detalhe->Grid1->currentIndex().column(), 0);
        EXPECT_EQ(detalhe->focusWidget(), detalhe->Grid1);
        detalhe->B_Sair->click();
    });
    // Although written after the callback, this runs before it, since the callback waits for the
    // screen that the next call opens.
    ASSERT_TRUE(table().moveTo(0));
    detalhe->ConsultaRegistro(lista->MainTable);
    EXPECT_TRUE(keys.ran());
}

} // namespace
} // namespace norva::detailtest
