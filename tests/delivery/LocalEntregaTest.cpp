/*
 * Drives the delivery location list and its detail screen through their own widgets, then checks
 * the dataset, the messages and the table itself. The fixture supplies the open list, its query
 * and helpers that open the detail screen by a button and run a callback inside it. Messages and
 * modal dialogs block the code that raises them, so a test scripts the answer first and clicks
 * afterwards. Many expected counts start from the seven seeded locations, with Matriz as the
 * default. The last tests open the screen through the loader instead, to compare modal and
 * non-modal opening.
 */
#include "tests/support/DeliveryScreens.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/dataset/DataSetState.h"
#include "platform/dbctrls/DBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>

namespace {

using norva::platform::db::DataSetState;
using norva::platform::ui::MessageButtons;
using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

// The seeded location that holds the default at the start of a test; questions about moving the
// default must name it until another location takes over.
const QString kMatriz = QStringLiteral("Matriz São Paulo - Expedição");
// Asked when the detail screen is closed with an unsaved record. A new row counts as changed even
// if nothing was typed in it.
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// The question naming the location that holds the default now. Its two sentences are parted by a
// lone carriage return, character 13, and not by a line feed, so the expected text has to be built
// the same way.
QString perguntaDefault(const QString& outro) {
    return QStringLiteral("Local ") + outro + QStringLiteral(", é o Default.") + QChar(13) +
           QStringLiteral("Deseja alterar ?");
}

// The refusal when the two states differ. The trailing space belongs to the message. A postal code
// that is not in the table has no state, which leaves the second pair of brackets empty: "[SP]
// Diferente da UF do CEP []".
QString mensagemUf(const QString& cidade, const QString& cep) {
    return QStringLiteral("UF da Cidade [") + cidade +
           QStringLiteral("] Diferente da UF do CEP [") + cep +
           QStringLiteral("] ! Favor Verificar. ");
}

// A new location typed into the detail screen: description, city code, postal code (digits
// only, as typed through the mask) and the default box.
void digita(QWidget* d, const QString& local, const QString& cidade, const QString& cep,
            bool padrao) {
    DeliveryScreens::type(d, "DBEdit1", local);
    DeliveryScreens::type(d, "DBEdit5", cidade);
    DeliveryScreens::type(d, "DBEdit4", cep);
    auto* box = d->findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"));
    // A fatal assertion in a void helper returns from the helper only; the calling test records
    // the failure and carries on.
    ASSERT_NE(box, nullptr);
    // A click toggles the box, so it is sent only when the box does not yet show the wanted value.
    if (box->isChecked() != padrao)
        box->click();
}

// Closes the detail screen dropping what it holds.
void descarta(QWidget* d) {
    // The answer is scripted before the click because the question is raised while the click is
    // being handled. Callers must have no script of their own still waiting for this question.
    norva::testsupport::ScriptedMessages m;
    m.expect(MessageType::Confirmation, kDadosAlterados, MessageResult::No);
    DeliveryScreens::click(d, "B_Sair");
}

using LocalEntrega = DeliveryScreens;
NORVA_ON_EVERY_ENGINE(LocalEntrega);

TEST_P(LocalEntrega, ListShowsTheSeededLocationsOnRealCities) {
    EXPECT_EQ(query->recordCount(), 7);
    // Rows are numbered from zero, so 0 is the first row.
    EXPECT_EQ(query->recNo(), 0);
    auto* grid = child<norva::platform::dbctrls::DBGrid>(list, "DBGrid1");
    ASSERT_EQ(grid->columnCount(), 4);
    const QStringList titles{QStringLiteral("Local"), QStringLiteral("Cidade"),
                             QStringLiteral("Cep"), QStringLiteral("Default")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->column(i).title, titles.at(i));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Locais de Entrega"));
    // The state check reads the city by ID_CIDADE, the screen stores CODIGO: the host keeps them
    // equal, and every seeded location names a city and a postal code of that city's state.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE")).toInt(), 5000);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE WHERE CODIGO <> ID_CIDADE"))
            .toInt(),
        0);
    // The inner joins drop a location whose city or postal code is unknown, and the last condition
    // drops one whose postal code lies in another state. Only seven fully consistent rows give a
    // count of 7.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA L "
                                    "JOIN NORVA_FIN.CIDADE C ON C.CODIGO = L.CODIGO_CIDADE "
                                    "JOIN NORVA_FIN.CEP P ON P.CEP = L.CEP "
                                    "JOIN NORVA_FIN.CIDADE PC ON PC.ID_CIDADE = P.CODIGO_CIDADE "
                                    "WHERE PC.UF = C.UF"))
                  .toInt(),
              7);
    EXPECT_EQ(defaults(), kMatriz);
}

// Saving every seeded location again passes the state check: the check on real seeded cities.
TEST_P(LocalEntrega, EverySeededLocationPassesTheStateCheck) {
    for (int row = 0; row < 7; ++row) {
        ASSERT_TRUE(query->moveTo(row));
        // Read before the detail screen opens, because saving reads the list again and the current
        // row may then be a different one when the failure text is printed.
        const QString local = query->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString();
        detail("B_Altera", [&](QWidget* d) {
            // A trailing space is enough to make the record differ, so the save has something to
            // write and the state check has a reason to run.
            type(d, "DBEdit3",
                 query->fieldByName(QStringLiteral("BAIRRO")).asString() + QStringLiteral(" "));
            click(d, "B_Grava");
        });
        EXPECT_FALSE(visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")))
            << qPrintable(local);
    }
    // Shows that the saves reached the table; a screen that closed without writing would leave its
    // row without the trailing space.
    EXPECT_EQ(count(QStringLiteral("BAIRRO LIKE '% '")), 7);
}

// Three saves in a row: answering Yes moves the default, answering No saves the new row without
// it, and saving the location that is already the default raises no question.
TEST_P(LocalEntrega, NewDefaultAsksNamingTheCurrentDefault) {
    // Kept so that the end of the test can tell how many keys were taken, whatever value the
    // sequence starts from.
    const int seq = sequence();
    {
        norva::testsupport::ScriptedMessages m;
        m.expect(MessageType::Confirmation, perguntaDefault(kMatriz), MessageResult::Yes,
                 MessageButtons::YesNo);
        detail("B_Novo", [&](QWidget* d) {
            digita(d, QStringLiteral("Loja Curitiba Centro"), QStringLiteral("4106902"),
                   QStringLiteral("80010010"), true);
            click(d, "B_Grava");
        });
    }
    EXPECT_EQ(defaults(), QStringLiteral("Loja Curitiba Centro"));
    // The list was read again and stands on its first row, the change of Matriz included.
    EXPECT_EQ(query->recordCount(), 8);
    EXPECT_EQ(query->recNo(), 0);
    EXPECT_EQ(query->state(), DataSetState::Browse);
    EXPECT_FALSE(query->updatesPending());
    EXPECT_EQ(count(), 8);
    // Reads the view as well as the table: its SN_DEFAULT column turns the stored 1 into the word
    // "Sim".
    EXPECT_EQ(scalar(QStringLiteral("SELECT SN_DEFAULT FROM NORVA_MAT.V_LOCAL_ENTREGA "
                                    "WHERE DESCRICAO_LOCAL = 'Loja Curitiba Centro'"))
                  .toString(),
              QStringLiteral("Sim"));
    {
        norva::testsupport::ScriptedMessages m;
        // The question must now name the location saved a moment ago, which shows that the current
        // default is looked up at each save.
        m.expect(MessageType::Confirmation, perguntaDefault(QStringLiteral("Loja Curitiba Centro")),
                 MessageResult::No, MessageButtons::YesNo);
        detail("B_Novo", [&](QWidget* d) {
            digita(d, QStringLiteral("Loja Curitiba Batel"), QStringLiteral("4106902"),
                   QStringLiteral("80030430"), true);
            click(d, "B_Grava");
        });
    }
    EXPECT_EQ(defaults(), QStringLiteral("Loja Curitiba Centro"));
    // No refuses only the move of the default: the row is still saved, with LOCAL_DEFAULT turned
    // back to 0 although the box was checked.
    EXPECT_EQ(
        count(QStringLiteral("DESCRICAO_LOCAL = 'Loja Curitiba Batel' AND LOCAL_DEFAULT = 0")), 1);
    // Saving the default itself asks nothing (its own key is left out of the question).
    {
        // Nothing is scripted here, so a question about the default would have no expected answer
        // to match.
        norva::testsupport::ScriptedMessages m;
        // The list has no order of its own: the engine decides where the default stands.
        int row = 0;
        // The loop ends either on the default or when moveTo finds no further row; the assertion
        // after it tells the two apart.
        while (query->moveTo(row) &&
               query->fieldByName(QStringLiteral("LOCAL_DEFAULT")).asInteger() != 1)
            ++row;
        ASSERT_EQ(query->fieldByName(QStringLiteral("LOCAL_DEFAULT")).asInteger(), 1);
        detail("B_Altera", [&](QWidget* d) {
            type(d, "DBEdit2", QStringLiteral("Rua Marechal Deodoro, 1"));
            click(d, "B_Grava");
        });
    }
    EXPECT_EQ(defaults(), QStringLiteral("Loja Curitiba Centro"));
    // Every new row took one value of the sequence, and only one.
    EXPECT_EQ(sequence(), seq + 2);
    EXPECT_EQ(count(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA > %1").arg(seq)), 2);
}

// The default question comes before the state check, so the Yes has already been given when the
// save is refused. The refusal must undo the move of the default together with the new row.
TEST_P(LocalEntrega, YesThenAFailedStateCheckLeavesMatrizAndTheTyping) {
    norva::testsupport::ScriptedMessages m;
    m.expect(MessageType::Confirmation, perguntaDefault(kMatriz), MessageResult::Yes);
    m.expect(MessageType::Error, mensagemUf(QStringLiteral("SP"), QStringLiteral("RJ")));
    // The same question is expected again, still naming Matriz, because the rollback gave the
    // default back to it before the second save.
    m.expect(MessageType::Confirmation, perguntaDefault(kMatriz), MessageResult::Yes);
    detail("B_Novo", [&](QWidget* d) {
        // City 3550308 is in SP and postal code 20040-020 in RJ, so the first save fails. Typing
        // 01001000, a postal code in SP, is all the second one needs.
        digita(d, QStringLiteral("Loja Paulista"), QStringLiteral("3550308"),
               QStringLiteral("20040020"), true);
        click(d, "B_Grava");
        // Refused and rolled back: Matriz is still the default, nothing was written, and the
        // screen is open with everything as typed.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(defaults(), kMatriz);
        EXPECT_EQ(count(), 7);
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit1")->text(), QStringLiteral("Loja Paulista"));
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit4")->text(), QStringLiteral("20040-020"));
        EXPECT_TRUE(child<QCheckBox>(d, "DBCheckBox1")->isChecked());
        // The dataset stays in Insert, so the second save writes this same row and the table ends
        // with 8 locations, not 9.
        EXPECT_EQ(query->state(), DataSetState::Insert);
        type(d, "DBEdit4", QStringLiteral("01001000"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(defaults(), QStringLiteral("Loja Paulista"));
    EXPECT_EQ(count(), 8);
}

// The check compares the state of the city with the state of the postal code, and an unknown one
// counts as having no state. An empty postal code skips the comparison.
TEST_P(LocalEntrega, StateCheckCases) {
    struct Case {
        const char* local;
        const char* cidade;
        const char* cep; // empty: no postal code
        QString refused; // the message, when the save is refused
    };
    // SP against an unknown postal code is a difference and is refused; an unknown city with an
    // unknown postal code has no state on either side and passes; RS against SP is refused.
    const Case cases[] = {
        {"Sem CEP", "3304557", "", {}},
        {"CEP fora da tabela", "3550308", "99999999", mensagemUf(QStringLiteral("SP"), {})},
        {"Cidade e CEP desconhecidos", "1234567", "99999999", {}},
        {"Cidade de outro estado", "4314902", "01310100",
         mensagemUf(QStringLiteral("RS"), QStringLiteral("SP"))},
    };
    // Grows only with the cases that are saved. Two of the four are, so it goes from the seven
    // seeded rows to 9.
    int saved = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        norva::testsupport::ScriptedMessages m;
        if (!c.refused.isEmpty())
            m.expect(MessageType::Error, c.refused);
        detail("B_Novo", [&](QWidget* d) {
            digita(d, QString::fromUtf8(c.local), QString::fromUtf8(c.cidade),
                   QString::fromUtf8(c.cep), false);
            click(d, "B_Grava");
            if (!c.refused.isEmpty()) {
                EXPECT_TRUE(d->isVisible());
                // Added to the script that is already active, after the refusal has been seen; the
                // screen is still open and has to be left without saving.
                m.expect(MessageType::Confirmation, kDadosAlterados, MessageResult::No);
                click(d, "B_Sair");
            }
        });
        if (c.refused.isEmpty())
            ++saved;
        EXPECT_EQ(count(), saved);
        EXPECT_FALSE(visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")));
    }
    // An edit left empty is stored as NULL, not as the punctuation of its mask.
    EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Sem CEP' AND CEP IS NULL")), 1);
}

TEST_P(LocalEntrega, CityLookupByF3ButtonAndCancel) {
    detail("B_Novo", [&](QWidget* d) {
        auto* codigo = child<QLineEdit>(d, "DBEdit5");
        auto* nome = child<QLabel>(d, "DBText1");
        {
            // The handler has to exist before the key is sent: the lookup is modal, so sendEvent
            // does not return until the handler has closed it.
            norva::testsupport::WhenModal pick(
                [&](QWidget* lookup) {
                    type(lookup, "Word_Search", QStringLiteral("Votuporanga"), false);
                    click(lookup, "B_Pesquisa");
                    click(lookup, "B_OK");
                },
                QStringLiteral("F_PesquisaGlobal2"));
            codigo->setFocus(Qt::TabFocusReason);
            // The key is sent together with Shift, straight to the city edit, which has been given
            // the focus first.
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
            QApplication::sendEvent(codigo, &f3);
            EXPECT_TRUE(pick.ran());
        }
        EXPECT_EQ(codigo->text(), QStringLiteral("3557105"));
        EXPECT_EQ(nome->text(), QStringLiteral("Votuporanga"));
        {
            // Cancelling must leave the code and the name from the previous lookup untouched.
            norva::testsupport::WhenModal cancel(
                [&](QWidget* lookup) { click(lookup, "B_Cancela"); },
                QStringLiteral("F_PesquisaGlobal2"));
            click(d, "b_cidade");
            EXPECT_TRUE(cancel.ran());
        }
        EXPECT_EQ(codigo->text(), QStringLiteral("3557105"));
        EXPECT_EQ(nome->text(), QStringLiteral("Votuporanga"));
        {
            // Postal codes are searched by city; the city stays as it is.
            norva::testsupport::WhenModal pick(
                [&](QWidget* lookup) {
                    type(lookup, "Word_Search", QStringLiteral("Votuporanga"), false);
                    click(lookup, "B_Pesquisa");
                    click(lookup, "B_OK");
                },
                QStringLiteral("F_PesquisaGlobal2"));
            click(d, "b_uf");
            EXPECT_TRUE(pick.ran());
        }
        // The lookup fills the postal code edit, which shows the value with its hyphen; the same
        // text is found in the table after the save.
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit4")->text(), QStringLiteral("15501-393"));
        EXPECT_EQ(codigo->text(), QStringLiteral("3557105"));
        type(d, "DBEdit1", QStringLiteral("Ponto de coleta Votuporanga"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(count(QStringLiteral("CODIGO_CIDADE = 3557105 AND CEP = '15501-393'")), 1);
}

TEST_P(LocalEntrega, UnknownCityCodeBlanksTheName) {
    detail("B_Altera", [&](QWidget* d) {
        auto* nome = child<QLabel>(d, "DBText1");
        EXPECT_FALSE(nome->text().isEmpty());
        type(d, "DBEdit5", QStringLiteral("9999999"));
        EXPECT_TRUE(nome->text().isEmpty());
        // The name is a field of the list's query that follows the code. An unknown code sets it
        // to null, so the name of the previous city cannot remain beside the new code.
        EXPECT_TRUE(query->fieldByName(QStringLiteral("CIDADE")).isNull());
        type(d, "DBEdit5", QStringLiteral("3304557"));
        EXPECT_EQ(nome->text(), QStringLiteral("Rio de Janeiro"));
        descarta(d);
    });
    EXPECT_EQ(defaults(), kMatriz);
}

// The check runs only when the switch is 1. A switch of 0 and a configuration table with no row
// both let the invalid number through without a message.
TEST_P(LocalEntrega, CnpjCheckFollowsTheConfigurationSwitch) {
    const QString invalido = QStringLiteral("11.444.777/0001-62");
    struct Case {
        const char* setup;
        bool checks;
    };
    // The case that deletes the configuration row stands last, since the updates need a row to
    // change.
    const Case cases[] = {
        {"UPDATE NORVA.CONFIG_NORVA SET VALIDAR_CNPJ_CPF = 1", true},
        {"UPDATE NORVA.CONFIG_NORVA SET VALIDAR_CNPJ_CPF = 0", false},
        {"DELETE FROM NORVA.CONFIG_NORVA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        ASSERT_TRUE(host->exec(QString::fromUtf8(c.setup)));
        detail("B_Altera", [&](QWidget* d) {
            auto* cnpj = child<QLineEdit>(d, "DBEdit6");
            {
                norva::testsupport::ScriptedMessages m;
                // The number ends in 62 where the valid one ends in 61. Without the check no
                // message is scripted, so silence is what the test expects.
                if (c.checks)
                    m.expect(MessageType::Error, QStringLiteral("CNPJ Inválido !"));
                type(d, "DBEdit6", invalido);
            }
            if (c.checks) {
                // A refused number keeps the focus in its edit, so the user cannot move on from
                // it.
                EXPECT_EQ(d->focusWidget(), cnpj);
            }
            {
                // Valid numbers, alphanumeric ones included, punctuation only and an empty
                // edit pass in silence.
                norva::testsupport::ScriptedMessages m;
                // Each value is typed over the one before. The first replaces the invalid number,
                // which lets the focus leave the edit again.
                for (const QString& ok :
                     {QStringLiteral("11.444.777/0001-61"), QStringLiteral("12.ABC.345/01DE-35"),
                      QStringLiteral("../-"), QString()})
                    type(d, "DBEdit6", ok);
            }
            descarta(d);
        });
    }
}

// Cancel keeps the screen open with the row still in Insert, while No drops the row and returns
// the list to Browse. The key is taken when the new row starts, so dropping the row does not give
// it back.
TEST_P(LocalEntrega, NewRowClosedUntouchedAsksAndNoDropsIt) {
    const int seq = sequence();
    detail("B_Novo", [&](QWidget* d) {
        norva::testsupport::ScriptedMessages m;
        m.expect(MessageType::Confirmation, kDadosAlterados, MessageResult::Cancel,
                 MessageButtons::YesNoCancel);
        click(d, "B_Sair");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(query->state(), DataSetState::Insert);
        m.expect(MessageType::Confirmation, kDadosAlterados, MessageResult::No);
        click(d, "B_Sair");
    });
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(query->recordCount(), 7);
    EXPECT_EQ(query->state(), DataSetState::Browse);
    EXPECT_EQ(sequence(), seq + 1); // consumed all the same
}

TEST_P(LocalEntrega, BadInputIsRefusedAndNothingIsSavedHalf) {
    detail("B_Novo", [&](QWidget* d) {
        // Letters never reach the postal code; too few digits cannot leave it.
        type(d, "DBEdit4", QStringLiteral("ab12"), false);
        // displayText includes the blanks of the mask, so it shows that the letters were skipped
        // and the two digits took the first places.
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit4")->displayText(), QStringLiteral("12___-___"));
        const QString erro = errorDialogText([&] { leaveControl(child<QWidget>(d, "DBEdit4")); });
        EXPECT_TRUE(erro.contains(QStringLiteral("Valor de entrada inválido para o campo CEP")))
            << qPrintable(erro);
        // The refused text stays in the edit and does not reach the field, so an incomplete postal
        // code cannot be saved.
        EXPECT_TRUE(query->fieldByName(QStringLiteral("CEP")).isNull());
        type(d, "DBEdit4", QStringLiteral("01310100"));
        // A description longer than its column is cut at the column's size as it is typed.
        type(d, "DBEdit1", QString(70, QLatin1Char('x')));
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit1")->text().size(), 60);
        type(d, "DBEdit5", QStringLiteral("3550308"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(count(QStringLiteral("LENGTH(DESCRICAO_LOCAL) = 60")), 1);
}

TEST_P(LocalEntrega, MissingSequenceLeavesTheListUsable) {
    ASSERT_TRUE(host->dropLocationSequence());
    // The missing sequence is noticed when the new row asks for its key, before the detail screen
    // is shown.
    const QString erro = errorDialogText([&] { click(list, "B_Novo"); });
    EXPECT_EQ(erro, QStringLiteral("Sequence NORVA_MAT.SQ_LOCAL_ENTREGA não existe!"));
    EXPECT_FALSE(visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")));
    // The failed insert has to be abandoned; a dataset left in Insert would make the change
    // further down work on a half-made row.
    EXPECT_EQ(query->state(), DataSetState::Browse);
    EXPECT_EQ(query->recordCount(), 7);
    EXPECT_EQ(count(), 7);
    // Changing a location still works.
    detail("B_Altera", [&](QWidget* d) {
        type(d, "DBEdit3", QStringLiteral("Bela Vista Nova"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(count(QStringLiteral("BAIRRO = 'Bela Vista Nova'")), 1);
}

TEST_P(LocalEntrega, RowDeletedElsewhereSaysSoOnChangeAndDelete) {
    const QString key = query->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString();
    // Deletes the current row behind the open list, which goes on showing it until it is read
    // again.
    ASSERT_TRUE(host->exec(
        QStringLiteral("DELETE FROM NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = ") +
        key));
    detail("B_Altera", [&](QWidget* d) {
        type(d, "DBEdit2", QStringLiteral("Outro endereço"));
        // The save finds no row left to update and reports it as deleted by another user. The
        // screen stays open so that the typing is not lost.
        const QString erro = errorDialogText([&] { click(d, "B_Grava"); });
        EXPECT_TRUE(erro.contains(QStringLiteral("excluído por outro usuário")))
            << qPrintable(erro);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "DBEdit2")->text(), QStringLiteral("Outro endereço"));
        descarta(d);
    });
    // The list was read again on closing: the row is gone from it as well. Show it again the
    // way a list opened before the delete still shows it, and delete it.
    EXPECT_EQ(query->recordCount(), 6);
    ASSERT_TRUE(host->exec(QStringLiteral("DELETE FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                          "DESCRICAO_LOCAL = 'Filial Campinas'")));
    // Looks the row up by description, since its position in the list is not fixed.
    int row = 0;
    while (query->moveTo(row) && query->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString() !=
                                     QLatin1String("Filial Campinas"))
        ++row;
    ASSERT_TRUE(query->moveTo(row));
    norva::testsupport::ScriptedMessages m;
    // The confirmation comes first; only after Yes does the delete find that the row is already
    // gone.
    m.expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
             MessageResult::Yes);
    const QString erro = errorDialogText([&] { click(list, "B_Exclui"); });
    EXPECT_TRUE(erro.contains(QStringLiteral("excluído por outro usuário"))) << qPrintable(erro);
    // Seven seeded rows less the two deleted directly in the table; the screen removed none.
    EXPECT_EQ(count(), 5);
}

TEST_P(LocalEntrega, ChangeOnAnEmptyListStartsANewRow) {
    ASSERT_TRUE(host->exec(QStringLiteral("DELETE FROM NORVA_MAT.LOCAL_ENTREGA")));
    // The open query still holds the old rows, so it is closed and opened again to become empty.
    query->close();
    query->open();
    const int seq = sequence();
    detail("B_Altera", [&](QWidget* d) {
        // With no row to change, the change button behaves like the new button and takes a key
        // from the sequence.
        EXPECT_EQ(query->state(), DataSetState::Insert);
        EXPECT_EQ(query->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asInteger(),
                  seq + 1);
        // The default box is checked yet no question is scripted: in an empty table no other
        // location holds the default.
        digita(d, QStringLiteral("Primeiro local"), QStringLiteral("3550308"),
               QStringLiteral("01001000"), true);
        click(d, "B_Grava");
    });
    EXPECT_EQ(defaults(), QStringLiteral("Primeiro local"));
}

// A list just opened exports through the real file dialog, by its button and by its menu item,
// before anything was printed.
TEST_P(LocalEntrega, AFreshlyOpenedListExportsItsRows) {
    const struct {
        const char* how;
        QString file;
        std::function<void()> start;
    } cases[] = {
        {"Exporta", QStringLiteral("botao.csv"), [&] { click(list, "B_Exporta"); }},
        {"Exportar...", QStringLiteral("menu.csv"),
         [&] { child<QAction>(list, "Exporta1")->trigger(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        norva::testsupport::ScriptedMessages told;
        // Scripted before the export starts, and matched by part of the text because the message
        // goes on with the path of the file.
        told.expectContaining(MessageType::Information,
                              QStringLiteral("7 linha(s) exportada(s) para"));
        norva::testsupport::WhenModal choose(
            [&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dialog, nullptr);
                dialog->setDirectory(host->tmp.path());
                dialog->selectFile(c.file);
                // Queued, so the dialog is accepted from the event loop after this handler has
                // returned and not in the middle of it.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            },
            QStringLiteral("ExportFileDialog"));
        c.start();
        ASSERT_TRUE(choose.ran()) << "no file dialog";
        // The messages that did appear are collected for the failure text, to show what came
        // instead of the expected one.
        QStringList shown;
        for (const auto& m : told.messages())
            shown << m.text;
        EXPECT_EQ(told.pending(), 0) << shown.join(u'|').toStdString();
        QFile written(host->tmp.file(c.file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(text.contains(kMatriz)) << text.toStdString();
        // Trimming removes the final line break, which would otherwise add an empty ninth piece to
        // the split.
        EXPECT_EQ(text.trimmed().split(QLatin1Char('\n')).size(), 8)
            << text.toStdString(); // titles + 7 rows
    }
}

// Passes false to the shared fixture, as these tests open the list themselves through the loader.
class LocalEntregaOpening : public DeliveryScreens {
protected:
    LocalEntregaOpening()
        : DeliveryScreens(false) {}
};
NORVA_ON_EVERY_ENGINE(LocalEntregaOpening);

// A modal opening returns only after the screen is closed and leaves no widget behind. A non-modal
// one returns at once, and each call makes a separate screen.
TEST_P(LocalEntregaOpening, ModalShowsAndDestroysNonModalReturnsAndStays) {
    bool shown = false;
    {
        norva::testsupport::WhenModal close(
            [&](QWidget* w) {
                // The row count is checked while the screen is open and kept in a flag, because
                // the screen no longer exists once openScreen returns.
                shown = w->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"))
                            ->recordCount() == 7;
                w->close();
            },
            QStringLiteral("F_Local_Entrega"));
        loader.openScreen(true);
    }
    EXPECT_TRUE(shown);
    int alive = 0;
    // Each comparison adds 0 or 1, so the sum is the number of list screens that still exist,
    // hidden ones included.
    for (QWidget* w : QApplication::topLevelWidgets())
        alive += w->objectName() == QLatin1String("F_Local_Entrega");
    EXPECT_EQ(alive, 0);
    loader.openScreen(false);
    loader.openScreen(false);
    QList<QWidget*> screens;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Local_Entrega") && w->isVisible())
            screens << w;
    ASSERT_EQ(screens.size(), 2);
    // Closing one of the two screens must not affect the other, even though both have the same
    // object name.
    screens.first()->close();
    EXPECT_FALSE(screens.first()->isVisible()); // hidden, alive until the module goes
    EXPECT_TRUE(screens.last()->isVisible());
}

} // namespace
