/*
 * Tests the filter dialog by itself, without a list screen: it receives an open query and returns
 * the statement to use in its place. The dialog wraps the main statement in a subselect and adds
 * the criterion, the program's extra condition and the order. The same call serves hidden use,
 * where the statement is built and tried without showing anything, and the modal dialog, which the
 * tests drive from a callback. A refused criterion keeps the visible dialog open and ends hidden
 * use with Abort. Returned statements are often run again to check which rows they give.
 */
#include "tests/support/ListsFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/WhenModal.h"

#include "framework/lists/TF_FiltroGlobal.h"
#include "platform/ui/Abort.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <iterator>

using norva::framework::TF_FiltroGlobal;
using norva::platform::ui::MessageType;
using norva::testsupport::ScriptedMessages;

namespace {

// Keeps one open query on CLIENTE and one dialog for each test. Tests that use another statement
// must close the query, open it with the new text and set SQL_MAINTABLE again, because the dialog
// wraps that copy and not the query's current text.
class FiltroGlobalTest : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT * FROM CLIENTE")});
        q.open();
        dialog = norva::platform::ui::createForm<TF_FiltroGlobal>();
        // The line break added here is the one seen before ") X" in the expected statements.
        dialog->SQL_MAINTABLE = q.sqlText() + u'\n';
    }
    // The dialog goes before the query it worked on, and both before the base fixture's own
    // cleanup.
    void TearDown() override {
        norva::platform::ui::destroyForm(dialog);
        q.close();
        ListsFixture::TearDown();
    }
    // Shows the dialog and runs `inside` in it; `inside` ends it.
    QString shown(const std::function<void(TF_FiltroGlobal&)>& inside) {
        norva::testsupport::ModalWatchdog watchdog;
        // Registered before Filtro, which does not return while the dialog is open. An `inside`
        // that neither accepts nor closes the dialog would keep the call waiting.
        norva::testsupport::WhenModal when([&](QWidget*) { inside(*dialog); },
                                           QStringLiteral("F_FiltroGlobal"));
        // The false asks for the visible dialog; tests of hidden use pass true and call Filtro
        // directly.
        const QString result = dialog->Filtro(q, false);
        EXPECT_TRUE(when.ran());
        return result;
    }
    // Demands exactly one match, so a field that is missing or listed twice is reported by name.
    // On failure just this helper returns, and the list keeps its former selection.
    static void pick(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    norva::platform::db::Query q;
    TF_FiltroGlobal* dialog = nullptr;
};
NORVA_ON_EVERY_ENGINE(FiltroGlobalTest);

// Runs the four combinations through one dialog. Each round sets criterion, extra condition and
// order anew, so nothing is left over from the round before.
TEST_P(FiltroGlobalTest, HiddenUseWrapsTheStatementWithCriterionExtraConditionAndOrder) {
    const QString base = QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X");
    struct Case {
        QString criterio, extra, ordem, expected;
        int rows;
    };
    // With all parts empty the wrapper stands alone, without a where. A criterion of blanks counts
    // as empty, so the extra condition is not joined to "(  )". In the last case the entry "NOME
    // desc" is split into the quoted field and its direction, while the unquoted CODIGO stays as
    // given.
    const Case cases[] = {
        {{}, {}, {}, base, 4},
        {QStringLiteral("  "),
         QStringLiteral("CIDADE = 'Recife'"),
         {},
         base + QStringLiteral(" where (CIDADE = 'Recife')"),
         2},
        {QStringLiteral("VALOR > 5"), {}, {}, base + QStringLiteral(" where (VALOR > 5)"), 2},
        {QStringLiteral("VALOR > 5"), QStringLiteral("CIDADE = 'Recife'"),
         QStringLiteral("CODIGO,\"NOME desc\""),
         base + QStringLiteral(" where (VALOR > 5) AND (CIDADE = 'Recife')/* Clausula ORDER BY "
                               "*/ order by CODIGO,\"NOME\" desc"),
         2},
    };
    for (const Case& c : cases) {
        dialog->setCriterio(c.criterio);
        dialog->CONDICAO_EXTRA = c.extra;
        dialog->setOrdemSelecionada(c.ordem);
        const QString result = dialog->Filtro(q, true);
        EXPECT_EQ(result, c.expected);
        // Runs the returned statement, so the text is proved to be valid SQL on the engine as well
        // as equal to the expected string.
        EXPECT_EQ(count(result), c.rows) << result.toStdString();
    }
}

TEST_P(FiltroGlobalTest, OperatorButtonsAppendTermsAtTheEndWithValuesFormattedByFieldClass) {
    ScriptedMessages script;
    // The answers are used up in the order the buttons ask for them; BETWEEN asks twice, which is
    // why it has two entries.
    script.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("d'Água Branca"))
        .expectInput(QStringLiteral("Maior ou igual a"), QStringLiteral("31/12/2023"))
        .expectInput(QStringLiteral("Valor Inicial"), QStringLiteral("1"))
        .expectInput(QStringLiteral("Valor Final"), QStringLiteral("5"))
        .expectInput(QStringLiteral("Contendo"), QStringLiteral(" Sul "))
        .expectInput(QStringLiteral("Iniciado por"), QStringLiteral("50%'x"));
    QString memo;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        pick(d.ListFieldWhere, QStringLiteral("NOME"));
        // The cursor is put at the start on purpose: terms must go to the end of the text wherever
        // the cursor stands.
        d.MemoWhere->moveCursor(QTextCursor::Start);
        d.SpeedButton3->click();
        d.SpeedButton9->click();
        pick(d.ListFieldWhere, QStringLiteral("DATA"));
        d.SpeedButton15->click();
        d.SpeedButton8->click();
        pick(d.ListFieldWhere, QStringLiteral("VALOR"));
        d.SpeedButton12->click();
        d.SpeedButton8->click();
        pick(d.ListFieldWhere, QStringLiteral("NOME"));
        d.SpeedButton11->click();
        d.SpeedButton8->click();
        d.SpeedButton7->click();
        memo = d.MemoWhere->toPlainText();
        d.B_OK->click();
    });
    // Shows the format for each kind of field. Text is quoted with apostrophes doubled, a date
    // becomes a TO_DATE call and a number stays bare. " Sul " loses its blanks before the percent
    // signs are added, and in "50%'x" the typed percent sign is kept as it is.
    EXPECT_EQ(memo, QStringLiteral(" \"NOME\" = 'd''Água Branca' AND  \"DATA\" >= "
                                   "TO_DATE('31/12/2023', 'DD-MM-YYYY') OR  \"VALOR\" BETWEEN 1 "
                                   "AND 5 OR  \"NOME\" like '%Sul%' OR  \"NOME\" like "
                                   "'50%''x%'"));
    EXPECT_EQ(result,
              QStringLiteral("SELECT * FROM ( SELECT * FROM CLIENTE\n) X where (") + memo + u')');
    norva::platform::db::Query r;
    r.setDatabaseName(QStringLiteral("Data_Base"));
    r.setSqlText(result);
    r.open();
    // AND binds tighter than OR, so customer 3 comes in through the name and date pair, and
    // customer 2 through its VALOR between 1 and 5 as well as through "Sul" in its name.
    EXPECT_EQ(column(r, "CODIGO"), (QStringList{"2", "3"}));
}

// Numbers typed as people write them here reach the statement as SQL numbers; text that is no
// number is refused before it can make the criterion fail.
TEST_P(FiltroGlobalTest, NumberFieldTakesADecimalCommaAndRefusesText) {
    ScriptedMessages script;
    script.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("10,5"))
        .expectInput(QStringLiteral("Menor que"), QStringLiteral("dez"))
        .expect(MessageType::Error, QStringLiteral("Número Inválido!\nExemplo válido : 1234,56"))
        .expectInput(QStringLiteral("Valor Inicial"), QStringLiteral("6,5"))
        .expectInput(QStringLiteral("Valor Final"), QStringLiteral("1.234,56"));
    QString memo;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        pick(d.ListFieldWhere, QStringLiteral("VALOR"));
        d.SpeedButton3->click();
        // This is the button answered with "dez". It appends nothing, so the OR that follows
        // stands directly after the first term.
        d.SpeedButton14->click();
        d.SpeedButton8->click();
        d.SpeedButton12->click();
        memo = d.MemoWhere->toPlainText();
        d.B_OK->click();
    });
    // The comma becomes the decimal point and the dot between thousands is dropped: "10,5" gives
    // 10.5 and "1.234,56" gives 1234.56.
    EXPECT_EQ(memo, QStringLiteral(" \"VALOR\" = 10.5 OR  \"VALOR\" BETWEEN 6.5 AND 1234.56"));
    norva::platform::db::Query r;
    r.setDatabaseName(QStringLiteral("Data_Base"));
    r.setSqlText(result);
    r.open();
    EXPECT_EQ(column(r, "CODIGO"), (QStringList{"1", "3"}));
}

TEST_P(FiltroGlobalTest, TermsWithoutAFieldOrWithABadDateAreRefusedAndAppendNothing) {
    ScriptedMessages script;
    // The script also fixes when each button complains. With no field selected, the equals button
    // asks for its value first and then refuses, while the next two refuse without asking. After
    // the bad initial date the final one is not asked for. The last entry is an input the user
    // cancels, which brings no message.
    script.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("x"))
        .expect(MessageType::Error, QStringLiteral("Selecione um campo disponível!"))
        .expect(MessageType::Error, QStringLiteral("Nenhum campo foi selecionado !"))
        .expect(MessageType::Error, QStringLiteral("Selecione um campo disponível!"))
        .expectInput(QStringLiteral("Valor igual a"), QStringLiteral("31/13/2023"))
        .expect(MessageType::Error, QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"))
        .expectInput(QStringLiteral("Valor Inicial"), QStringLiteral("32/01/2024"))
        .expect(MessageType::Error, QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"))
        .expectInput(QStringLiteral("Menor que"), std::nullopt);
    // Starts with a text the dialog would not produce, so that an empty result proves the memo was
    // read and really was empty.
    QString memo = QStringLiteral("<não lido>");
    const QString result = shown([&](TF_FiltroGlobal& d) {
        d.SpeedButton3->click();
        d.SpeedButton7->click();
        d.SpeedButton12->click();
        pick(d.ListFieldWhere, QStringLiteral("DATA"));
        d.SpeedButton3->click();
        d.SpeedButton12->click();
        d.SpeedButton14->click();
        memo = d.MemoWhere->toPlainText();
        d.B_Cancela->click();
    });
    EXPECT_EQ(memo, QString());
    EXPECT_EQ(result, q.sqlText());
}

TEST_P(FiltroGlobalTest, ACriterionTheDatabaseRefusesIsReportedAndTheDialogStaysOpen) {
    ScriptedMessages script;
    script
        .expectContaining(MessageType::Error,
                          QStringLiteral("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO "
                                         "não possui erros.\n"))
        .expectContaining(MessageType::Error, QStringLiteral("sem \";\""));
    bool openAfterFirst = false;
    bool openAfterSecond = false;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        // A plain syntax error: it is the database that refuses this one when the statement is
        // tried.
        d.setCriterio(QStringLiteral("NOME = = 1"));
        d.B_OK->click();
        openAfterFirst = d.isVisible();
        // Put between the wrapper's parentheses, this text would close the first and reopen one at
        // the end, leaving three well-formed statements. It is refused for its semicolons.
        d.setCriterio(QStringLiteral("1=1); DELETE FROM CLIENTE; SELECT (1"));
        d.B_OK->click();
        openAfterSecond = d.isVisible();
        d.B_Cancela->click();
    });
    EXPECT_TRUE(openAfterFirst);
    EXPECT_TRUE(openAfterSecond);
    EXPECT_EQ(result, q.sqlText());
    // Fatal, because the next check reads the first message. The fixed wording is about 70
    // characters long, so a text above 75 must contain something from the database too.
    ASSERT_EQ(script.messages().size(), 2);
    // The database's own words come last.
    EXPECT_GT(script.messages().at(0).text.size(), 75);
    // All four customers are still there, so the DELETE did not run.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 4);
}

TEST_P(FiltroGlobalTest, OrderListAddsDescendingEntriesAndGivesFieldsBack) {
    // A field already in the order is taken out of the available list, which is why CODIGO is
    // missing from the four names expected below.
    dialog->setOrdemSelecionada(QStringLiteral("\"CODIGO\""));
    QStringList available, chosen, afterRemove;
    bool descStillTicked = false;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        available = items(d.ListFieldOrder);
        pick(d.ListFieldOrder, QStringLiteral("NOME"));
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
        // The tick stays after an add, so when NOME is added a second time, with the box
        // untouched, it is descending again.
        descStillTicked = d.ckDesc->isChecked();
        chosen = items(d.ListFieldOrderSelect);
        // The chosen list shows the direction as part of the text, so the entry must be picked as
        // "NOME desc". Removing it gives back the bare NOME, in its alphabetical place.
        pick(d.ListFieldOrderSelect, QStringLiteral("NOME desc"));
        d.B_Remove->click();
        afterRemove = items(d.ListFieldOrder);
        pick(d.ListFieldOrder, QStringLiteral("NOME"));
        d.B_adiciona->click();
        d.B_OK->click();
    });
    EXPECT_EQ(available, (QStringList{"CIDADE", "DATA", "NOME", "VALOR"}));
    EXPECT_EQ(chosen, (QStringList{"CODIGO", "NOME desc"}));
    EXPECT_TRUE(descStillTicked);
    EXPECT_EQ(afterRemove, (QStringList{"CIDADE", "DATA", "NOME", "VALOR"}));
    EXPECT_TRUE(
        result.endsWith(QStringLiteral("/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc")))
        << result.toStdString();
    // An entry is quoted where it contains a blank, so CODIGO comes back without the quotes it was
    // given with.
    EXPECT_EQ(dialog->ordemSelecionada(), QStringLiteral("CODIGO,\"NOME desc\""));
}

TEST_P(FiltroGlobalTest, ClearAndRestoreTheCriterionAndCancelChangesNothing) {
    dialog->setCriterio(QStringLiteral("VALOR > 1"));
    QString cleared, restored;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        d.SpeedButton1->click();
        cleared = d.MemoWhere->toPlainText();
        // Typed after the clear, so that restoring has something to discard: it brings back the
        // criterion the dialog was opened with, not the last text in the memo.
        d.MemoWhere->setPlainText(QStringLiteral("CODIGO = 9"));
        d.SpeedButton2->click();
        restored = d.MemoWhere->toPlainText();
        // Closing the window counts as cancelling, so the result is the query's own statement
        // without a wrapper.
        d.close();
    });
    EXPECT_EQ(cleared, QString());
    EXPECT_EQ(restored, QStringLiteral("VALOR > 1"));
    EXPECT_EQ(result, q.sqlText());
}

TEST_P(FiltroGlobalTest, FieldNamesWithADoubleQuoteAreQuotedSafely) {
    ASSERT_TRUE(
        // Where PostgreSQL keeps a name Oracle reads upper-case: in lower case.
        host->createTable(host->sqlite()
                              ? QStringLiteral("CREATE TABLE ESTRANHO (\"A\"\"B\" VARCHAR2(10))")
                              : QStringLiteral("CREATE TABLE ESTRANHO (\"a\"\"b\" VARCHAR2(10))")))
        << host->lastError.toStdString();
    ASSERT_TRUE(host->exec(QStringLiteral("INSERT INTO ESTRANHO VALUES ('x')")));
    q.close();
    q.setSql({QStringLiteral("SELECT * FROM ESTRANHO")});
    q.open();
    // SetUp stored the CLIENTE statement here; without this line the dialog would wrap that one
    // while listing the fields of ESTRANHO.
    dialog->SQL_MAINTABLE = q.sqlText() + u'\n';
    ScriptedMessages script;
    script.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("x"));
    const QString result = shown([&](TF_FiltroGlobal& d) {
        // The lists show the name as it is, with one quote. In the SQL below it is doubled, both
        // in the where and in the order clause; a single one would end the identifier after the A.
        pick(d.ListFieldWhere, QStringLiteral("A\"B"));
        d.SpeedButton3->click();
        pick(d.ListFieldOrder, QStringLiteral("A\"B"));
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
        d.B_OK->click();
    });
    EXPECT_TRUE(result.contains(QStringLiteral(" where ( \"A\"\"B\" = 'x')")));
    EXPECT_TRUE(result.endsWith(QStringLiteral("order by \"A\"\"B\" desc")));
    EXPECT_EQ(count(result), 1);
}

TEST_P(FiltroGlobalTest, ParametersAreSnapshotAndUsedByTheTestRun) {
    q.close();
    q.setSql({QStringLiteral("SELECT * FROM CLIENTE WHERE CIDADE = :cidade")});
    q.paramByName(QStringLiteral("cidade")).setAsString(QStringLiteral("Olinda"));
    q.open();
    dialog->SQL_MAINTABLE = q.sqlText() + u'\n';
    dialog->setCriterio(QStringLiteral("VALOR > 1"));
    // Trying the statement needs a value for :cidade, which the dialog takes from the query it is
    // given.
    const QString result = dialog->Filtro(q, true);
    // Fatal, because the checks that follow read the first element.
    ASSERT_EQ(dialog->ParametersCount, 1);
    EXPECT_EQ(dialog->ParametersValues.at(0).name, QStringLiteral("cidade"));
    EXPECT_EQ(dialog->ParametersValues.at(0).value.toString(), QStringLiteral("Olinda"));
    // The placeholder stays in the returned text; the value is not written into it, so the caller
    // has to set the parameter again.
    EXPECT_TRUE(result.contains(QStringLiteral(":cidade")));

    // Hidden, a refused statement is reported and the caller's operation ends silently.
    ScriptedMessages script;
    script.expectContaining(MessageType::Error, QStringLiteral("Erro no filtro!"));
    dialog->setCriterio(QStringLiteral("NAO_EXISTE = 1"));
    EXPECT_THROW(dialog->Filtro(q, true), norva::platform::ui::Abort);
}

} // namespace

// A criterion reads: what calls a host routine, takes a sequence's value, reaches the engine's
// own functions or hides a call behind another engine's quoting is refused in the dialog, naming
// it, before anything runs; the dialog stays open, and the session (user, company, rights), the
// sequence, the inconsistency rows and the role secret are as they were.
TEST_P(FiltroGlobalTest, HostileCriteriaAreRefusedNamingWhatTheyCallAndChangeNothing) {
    // Gives the table a row before the state is recorded, so that a routine changing these rows
    // would have something to change.
    ASSERT_TRUE(host->exec(QStringLiteral(
        "INSERT INTO NORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, CHAVE, DOCUMENTO) "
        "VALUES (1, 7, '123')")));
    struct Hostile {
        const char* criterion;
        const char* named; // what the message names
    };
    const Hostile cases[] = {
        {"NORVA.PKG_NORVA.SET_USUARIO('QUALQUER') IS NULL", "NORVA.PKG_NORVA.SET_USUARIO"},
        {"NORVA.PKG_NORVA.SET_EMPRESA(99) IS NULL", "NORVA.PKG_NORVA.SET_EMPRESA"},
        {"CODIGO < NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL", "NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL"},
        {"\"NEXTVAL\"('NORVA_MAT.SQ_LOCAL_ENTREGA') > 0", "\"NEXTVAL\""},
        // A package routine needs no parentheses to run.
        {"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA IS NULL",
         "NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"},
        {"EXISTS (SELECT PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA() FROM DUAL)",
         "PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"},
        {"NORVA.SET_ROLE('NORVA_ROLE', 'x') IS NULL", "NORVA.SET_ROLE"},
        {"\"NORVA.PKG_NORVA.SET_USUARIO\"('QUALQUER') IS NULL", "\"NORVA.PKG_NORVA.SET_USUARIO\""},
        {"set_config('norva.usuario', 'QUALQUER', false) IS NOT NULL", "set_config"},
        {"pg_read_file('/etc/hostname') IS NOT NULL", "pg_read_file"},
        {"load_extension('x') IS NULL", "load_extension"},
        // Quotes and comments do not hide a call...
        {"NOME = 'a' /* ' */ OR NORVA.PKG_NORVA.SET_USUARIO('Q') IS NULL -- '",
         "NORVA.PKG_NORVA.SET_USUARIO"},
        // ...nor does another engine's quoting, which this dialect does not have.
        {"NOME = $a$'$a$ OR pg_read_file('/etc/hostname') IS NOT NULL OR 'x' = $a$'$a$", "$"},
        {"[x'] IS NULL OR NOME = ']'", "["},
        // Names are read as the server reads them: Unicode escapes, quoted and qualified
        // catalog names, and block comments that nest.
        {"U&\"!0070g_read_file\" UESCAPE '!'('/etc/passwd') IS NOT NULL",
         "U&\"!0070g_read_file\" UESCAPE '!'"},
        {"\"pg_catalog\".\"pg_terminate_backend\"(0) IS NULL",
         "\"pg_catalog\".\"pg_terminate_backend\""},
        {"CODIGO IN (SELECT 1 FROM pg_catalog.pg_authid)", "pg_catalog.pg_authid"},
        {"NOME = 'a' /* /* */ '*/ OR set_config('norva.usuario', 'Q', false) IS NULL --'", "/*"},
    };
    // Taken after the insert above; taken before it, the comparison at the end would fail because
    // of the test's own row.
    const QString before = host->stateWitness();
    ScriptedMessages script;
    // One message per case, in the order of the loop below, so each criterion is matched with the
    // name it should be refused for and not with just any error.
    for (const Hostile& h : cases)
        script.expectContaining(MessageType::Error, QString::fromUtf8(h.named));
    QStringList stillOpen;
    const QString result = shown([&](TF_FiltroGlobal& d) {
        for (const Hostile& h : cases) {
            d.setCriterio(QString::fromUtf8(h.criterion));
            d.B_OK->click();
            // Collects the criteria that left the dialog open, so the count checked afterwards
            // covers all the cases.
            if (d.isVisible())
                stillOpen << QString::fromUtf8(h.criterion);
        }
        d.B_Cancela->click();
    });
    EXPECT_EQ(stillOpen.size(), int(std::size(cases)));
    EXPECT_EQ(result, q.sqlText());
    // The fixed opening shows that the refusal is reported in the same way as a criterion the
    // database rejects.
    for (const auto& m : script.messages())
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Erro no filtro!"))) << m.text.toStdString();
    EXPECT_EQ(host->stateWitness(), before);
}

// Hidden use refuses the program's extra condition the same way.
TEST_P(FiltroGlobalTest, AnExtraConditionThatCallsARoutineIsRefusedToo) {
    // The extra condition comes from the program and there is no dialog to keep open, so the
    // refusal reaches the caller as Abort after the message.
    const QString before = host->stateWitness();
    ScriptedMessages script;
    script.expectContaining(MessageType::Error, QStringLiteral("NORVA.PKG_NORVA.SET_EMPRESA"));
    dialog->CONDICAO_EXTRA = QStringLiteral("NORVA.PKG_NORVA.SET_EMPRESA(2) IS NULL");
    EXPECT_THROW(dialog->Filtro(q, true), norva::platform::ui::Abort);
    EXPECT_EQ(host->stateWitness(), before);
}

// What a criterion may do, it still does: dates, numbers, LIKE, NVL, nested and server functions,
// sub-selects.
TEST_P(FiltroGlobalTest, OrdinaryCriteriaStillFilter) {
    // The counterpart to the refusals: a check that became too strict would fail here, through an
    // exception or a wrong number of rows.
    struct Ordinary {
        const char* criterion;
        int rows;
    };
    // The counts follow from the four customers. Recife and Olinda both have six letters, so
    // LENGTH(CIDADE) = 6 keeps all four and the NOT takes away customer 1, leaving 3. NVL turns
    // the one null VALOR into 0. The pattern with the backslash reaches SQL with a single one and
    // matches no name, but must still run.
    const Ordinary cases[] = {
        {"DATA >= TO_DATE('01/01/2024', 'DD/MM/YYYY')", 2},
        {"TRUNC(DATA) = TO_DATE('15/01/2024', 'DD/MM/YYYY')", 1},
        {"VALOR > 5 AND ROUND(VALOR) = 11", 1},
        {"NOME LIKE 'Fil%' OR CIDADE IN ('Recife')", 3},
        {"NVL(VALOR, 0) = 0", 1},
        {"UPPER(SUBSTR(TRIM(NOME), 1, 3)) = 'MAT'", 1},
        {"LENGTH(CIDADE) = 6 AND NOT (CODIGO = 1)", 3},
        {"EXISTS (SELECT 1 FROM DUAL WHERE SYSDATE IS NOT NULL) AND NOME = 'd''Água Branca'", 1},
        {"NOME LIKE '%\\%'", 0},
        {"CIDADE = 'Recife' -- só as de Recife", 2},
    };
    for (const Ordinary& o : cases) {
        dialog->setCriterio(QString::fromUtf8(o.criterion));
        // Hidden use throws on a refused criterion, so merely getting past this line shows that it
        // was accepted; the count then shows that it selects the right number of rows.
        const QString result = dialog->Filtro(q, true);
        EXPECT_EQ(count(result), o.rows) << o.criterion;
    }
}
