#include "tests/delivery/ImportFixture.h"
#include "tests/support/XlsxFixture.h"

#include "platform/sql/SqlError.h"
#include "platform/ui/Messages.h"

#include <QSqlQuery>

using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

namespace {

const QByteArray kTitulos = "Local;Endereço;Bairro;CEP;Código da cidade;Cidade;Default;CNPJ\r\n";

} // namespace

class ImportaLocalEntregaTest : public ImportFixture {};
NORVA_ON_EVERY_ENGINE(ImportaLocalEntregaTest);

// Each kind of line the screens would not save is refused with its line, field and reason; one
// refused line keeps the whole file out, unless only the good lines are wanted.
TEST_P(ImportaLocalEntregaTest, EveryLineIsCheckedByTheRulesOfASave) {
    ASSERT_TRUE(host->exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET VALIDAR_CNPJ_CPF = 1")));
    const QString path =
        file(QStringLiteral("locais.csv"),
             kTitulos +
                 "Depósito Leste;Rua A, 10;Centro;01310-100;3550308;;Não;\r\n"     // 2 good
                 ";Rua B;Centro;01310-100;3550308;;0;\r\n"                         // 3
                 "CEP curto;;;0131-100;3550308;;0;\r\n"                            // 4
                 "Cidade nenhuma;;;;9999999;;0;\r\n"                               // 5
                 "Outro estado;;;20020-100;3550308;;0;\r\n"                        // 6
                 "CNPJ errado;;;;3550308;;0;11.444.777/0001-62\r\n"                // 7
                 "Default?;;;;3550308;;talvez;\r\n"                                // 8
                 "Nome repetido;;;;;Alto Alegre;0;\r\n"                            // 9
                 "Filial Campinas 2;;;13013051;;campinas;0;11.444.777/0001-61\r\n" // 10 good
                 "Nome longo " +
                 QByteArray(60, 'x') + ";;;;;;;\r\n"); // 11
    const QString antes = locais();
    const int sequencia = host->lastLocationKey();

    Corrida tudo = importa(path);
    EXPECT_EQ(tudo.verificacao.linhas, 10);
    EXPECT_EQ(tudo.verificacao.boas, 2);
    EXPECT_EQ(
        recusas(tudo.verificacao.recusas),
        (QStringList{"3 Local: Campo obrigatório sem valor.",
                     "4 CEP: CEP \"0131-100\" fora do formato 00000-000.",
                     "5 Código da cidade: Cidade 9999999 não cadastrada.",
                     "6 CEP: UF da Cidade [SP] Diferente da UF do CEP [RJ] ! Favor Verificar.",
                     "7 CNPJ: CNPJ Inválido !", "8 Default: \"talvez\" não é Sim nem Não.",
                     "9 Cidade: Há mais de uma cidade \"Alto Alegre\": informe o código da cidade.",
                     "11 Local: Texto com mais de 60 caracteres."}));
    EXPECT_EQ(tudo.resultado.importadas, 0);
    EXPECT_FALSE(tudo.resultado.recusas.isEmpty());
    EXPECT_EQ(locais(), antes);

    Corrida boas = importa(path, true);
    EXPECT_EQ(boas.resultado.importadas, 2);
    EXPECT_EQ(locais(), antes + QStringLiteral("|Depósito Leste:3550308:01310-100:0:|"
                                               "Filial Campinas 2:3509502:13013-051:0:"
                                               "11.444.777/0001-61"));
    // Keys from the sequence, as a new row on the screen takes them.
    EXPECT_EQ(boas.resultado.primeiraChave, sequencia + 1);
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT MAX(SEQUENCIAL_LOCAL_ENTREGA) FROM "
                                          "NORVA_MAT.LOCAL_ENTREGA"))
                  .toInt(),
              host->lastLocationKey());
}

// A default in the file is the question of the screen, asked once: Yes moves the default to the
// imported location, No imports it as not the default. Two defaults in one file are both refused.
TEST_P(ImportaLocalEntregaTest, ADefaultMovesOnlyWhenTheUserSaysSo) {
    const QString um =
        file(QStringLiteral("um.csv"), kTitulos + "Nova sede;;;01001-000;3550308;;Sim;\r\n"
                                                  "Depósito;;;;3550308;;;\r\n");
    Corrida nao = importa(um, false, false);
    ASSERT_TRUE(nao.verificacao.outroDefault);
    EXPECT_EQ(nao.verificacao.outroDefault->descricao,
              QStringLiteral("Matriz São Paulo - Expedição"));
    EXPECT_EQ(nao.resultado.importadas, 2);
    EXPECT_EQ(padrao(), QStringLiteral("Matriz São Paulo - Expedição"));

    Corrida sim = importa(um, false, true);
    EXPECT_EQ(sim.resultado.importadas, 2);
    EXPECT_EQ(padrao(), QStringLiteral("Nova sede"));

    const QString dois =
        file(QStringLiteral("dois.csv"),
             kTitulos + "A;;;;3550308;;1;\r\nB;;;;3550308;;0;\r\nC;;;;3550308;;x;\r\n");
    const QString antes = locais();
    Corrida d = importa(dois, true);
    EXPECT_FALSE(d.verificacao.outroDefault);
    EXPECT_EQ(d.verificacao.recusas.lines(), (QVector<qint64>{2, 4}));
    EXPECT_EQ(d.resultado.importadas, 1);
    EXPECT_EQ(locais(), antes + QStringLiteral("|B:3550308::0:"));
    EXPECT_EQ(padrao(), QStringLiteral("Nova sede"));
}

// Formulas give their last values and dates read as the module writes them; a postal code that the
// spreadsheet keeps as a number gets its leading zero back.
TEST_P(ImportaLocalEntregaTest, WorkbookCellsOfEveryKind) {
    const QString path = host->tmp.file(QStringLiteral("locais.xlsx"));
    ASSERT_TRUE(writeXlsx(
        path,
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"str\"><f>\"Depósito \"&amp;\"Sé\"</f><v>Depósito Sé</v></c>"
        "<c r=\"B2\"><v>1001000</v></c><c r=\"C2\"><f>3550000+308</f><v>3550308</v></c>"
        "<c r=\"D2\" s=\"1\"><v>45306</v></c></row>",
        {QStringLiteral("Local"), QStringLiteral("CEP"), QStringLiteral("CODIGO_CIDADE"),
         QStringLiteral("Mensagem")},
        {0, 14}));
    Corrida c = importa(path);
    EXPECT_TRUE(c.verificacao.recusas.isEmpty())
        << recusas(c.verificacao.recusas).join('\n').toStdString();
    EXPECT_EQ(c.resultado.importadas, 1);
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP, CODIGO_CIDADE, MENSAGEM FROM "
                                        "NORVA_MAT.LOCAL_ENTREGA WHERE DESCRICAO_LOCAL = "
                                        "'Depósito Sé'")),
              QStringLiteral("01001-000:3550308:15/01/2024"));
}

// A CSV saved by a Brazilian spreadsheet program: Windows-1252, ";", CRLF, the titles a clerk
// writes, the street and its number apart, postal codes the spreadsheet kept as numbers. Every
// line goes in whole, accents and leading zeros included.
TEST_P(ImportaLocalEntregaTest, AClerksSpreadsheetCsvGoesInWhole) {
    const QString path = file(QStringLiteral("clerk.csv"),
                              "Nome;Logradouro;N\xFAmero;Bairro;CEP;C\xF3"
                              "digo IBGE;Munic\xEDpio\r\n"
                              "Dep\xF3sito S\xE9;Pra\xE7"
                              "a da S\xE9;100;S\xE9;1001000;3550308;S\xE3o Paulo\r\n"
                              "Filial \xC1gua Branca;Rua J\xFAlio Gon\xE7"
                              "alves;1.578;;1310100;;s\xE3o paulo\r\n"
                              "Loja Centro;Avenida Rio Branco;;Centro;20040-020;3304557;\r\n");
    std::unique_ptr<norva::framework::ImportReader> r = norva::framework::ImportReader::open(path);
    EXPECT_EQ(norva::framework::matchImportColumns(Importa::campos(), r->titles()),
              (QVector<int>{0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1}));
    const Corrida c = importa(path);
    EXPECT_TRUE(c.verificacao.recusas.isEmpty())
        << recusas(c.verificacao.recusas).join('\n').toStdString();
    EXPECT_EQ(c.resultado.importadas, 3);
    EXPECT_EQ(
        host->rows(
            QStringLiteral("SELECT DESCRICAO_LOCAL, ENDERECO, BAIRRO, CEP, CODIGO_CIDADE FROM "
                           "NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA >= %1 ORDER BY "
                           "SEQUENCIAL_LOCAL_ENTREGA")
                .arg(c.resultado.primeiraChave)),
        QStringLiteral("Depósito Sé:Praça da Sé, 100:Sé:01001-000:3550308|"
                       "Filial Água Branca:Rua Júlio Gonçalves, 1.578::01310-100:3550308|"
                       "Loja Centro:Avenida Rio Branco:Centro:20040-020:3304557"));
}

// Control characters are nothing a person types, and NUL would cut the text on PostgreSQL: the
// line is refused naming the field; tabs and line breaks in the message are text.
TEST_P(ImportaLocalEntregaTest, ControlCharactersAreRefusedByLine) {
    const QString path = file(QStringLiteral("controle.csv"),
                              "Local;Bairro;Mensagem;Código da cidade\n" +
                                  QByteArray("Loja\0Sul;Centro;;3550308\n", 25) +
                                  "Loja Norte;\x1B[2JCentro;;3550308\n"
                                  "Loja Leste;Centro;aviso \xC2\x9B"
                                  "31m;3550308\n"
                                  "Loja Oeste;Centro;\"linha 1\nlinha\t2\";3550308\n");
    const Corrida c = importa(path, true);
    EXPECT_EQ(recusas(c.verificacao.recusas),
              (QStringList{"2 Local: Caractere de controle no texto (código 0x00).",
                           "3 Bairro: Caractere de controle no texto (código 0x1B).",
                           "4 Mensagem: Caractere de controle no texto (código 0x9B)."}));
    EXPECT_EQ(c.resultado.importadas, 1);
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT MENSAGEM FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                          "DESCRICAO_LOCAL = 'Loja Oeste'"))
                  .toString(),
              QStringLiteral("linha 1\nlinha\t2"));
}

// A file of many bad lines lists the first thousand refusals and counts the rest; every refused
// line is still known, to be saved for correcting.
TEST_P(ImportaLocalEntregaTest, RefusalsPastTheFirstThousandAreCounted) {
    QByteArray linhas = "Local;CEP;Código da cidade\n";
    for (int i = 0; i < 1500; ++i)
        linhas += "Loja " + QByteArray::number(i) + ";123;3550308\n";
    linhas += "Loja boa;01001-000;3550308\n";
    const Corrida c = importa(file(QStringLiteral("muitas.csv"), linhas), true);
    EXPECT_EQ(c.verificacao.linhas, 1501);
    EXPECT_EQ(c.verificacao.boas, 1);
    EXPECT_EQ(c.verificacao.recusas.listed().size(), norva::framework::ImportRefusalList::kListed);
    EXPECT_EQ(c.verificacao.recusas.listed().last().line, 1001);
    EXPECT_EQ(c.verificacao.recusas.unlisted(), 500);
    EXPECT_EQ(c.verificacao.recusas.lines().size(), 1500);
    EXPECT_EQ(c.verificacao.recusas.lines().first(), 2);
    EXPECT_EQ(c.verificacao.recusas.lines().last(), 1501);
    EXPECT_EQ(c.resultado.importadas, 1);
}

TEST_P(ImportaLocalEntregaTest, AFileWithTitlesOnlyHasNothingToImport) {
    Corrida c = importa(file(QStringLiteral("vazio.csv"), kTitulos));
    EXPECT_EQ(c.verificacao.linhas, 0);
    EXPECT_EQ(c.resultado.importadas, 0);
    EXPECT_TRUE(norva::framework::ImportReader::open(file(QStringLiteral("nada.csv"), ""))
                    ->titles()
                    .isEmpty());
}

// A cancel in the middle of writing, or a failure when the transaction commits, leaves the table
// (default included) exactly as it was.
TEST_P(ImportaLocalEntregaTest, CancelOrAFailingCommitLeavesTheTableAsItWas) {
    QByteArray linhas = kTitulos + "Nova sede;;;01001-000;3550308;;Sim;\r\n";
    for (int i = 0; i < 50; ++i)
        linhas += "Local " + QByteArray::number(i) + ";;;;3550308;;;\r\n";
    const QString path = file(QStringLiteral("muitos.csv"), linhas);
    const QString antes = locais();

    Corrida cancelada = importa(path, false, true, [](Importa& imp) {
        imp.setProgresso([](double, qint64 n) { return n < 20; }, 10);
    });
    EXPECT_TRUE(cancelada.resultado.cancelada);
    EXPECT_EQ(locais(), antes);

    EXPECT_THROW(importa(path, false, true,
                         [](Importa& imp) {
                             imp.setAntesDoCommit([] {
                                 throw norva::platform::db::SqlError(QStringLiteral("falha"));
                             });
                         }),
                 norva::platform::db::SqlError);
    EXPECT_EQ(locais(), antes);

    // The engine itself refusing the commit: a check that waits for the commit fails there.
    if (sqlite()) {
        ASSERT_TRUE(host->execNative(QStringLiteral("PRAGMA foreign_keys = ON")));
        ASSERT_TRUE(host->execNative(QStringLiteral(
            "CREATE TABLE FALHA_NO_COMMIT (X INTEGER REFERENCES \"NORVA_FIN.CIDADE\"(ID_CIDADE) "
            "DEFERRABLE INITIALLY DEFERRED)")));
        ASSERT_TRUE(host->execNative(QStringLiteral(
            "CREATE TRIGGER FALHA_NO_COMMIT AFTER INSERT ON \"NORVA_MAT.LOCAL_ENTREGA\" "
            "BEGIN INSERT INTO FALHA_NO_COMMIT VALUES (-1); END")));
    } else {
        ASSERT_TRUE(host->execNative(QStringLiteral(
            "CREATE FUNCTION norva_mat.falha_no_commit() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'falha no commit'; END$$")))
            << host->lastError.toStdString();
        ASSERT_TRUE(host->execNative(QStringLiteral(
            "CREATE CONSTRAINT TRIGGER falha_no_commit AFTER INSERT ON norva_mat.local_entrega "
            "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
            "norva_mat.falha_no_commit()")))
            << host->lastError.toStdString();
    }
    EXPECT_THROW(importa(path), std::exception);
    EXPECT_FALSE(data.inTransaction());
    EXPECT_EQ(locais(), antes);
    EXPECT_EQ(padrao(), QStringLiteral("Matriz São Paulo - Expedição"));
}

// Another workstation writes while this one imports: whatever the engine lets through, the file
// is in whole or not at all, and there is still one default.
TEST_P(ImportaLocalEntregaTest, TwoWorkstationsImportingAtOnce) {
    QByteArray linhas = kTitulos;
    for (int i = 0; i < 30; ++i)
        linhas +=
            "Aqui " + QByteArray::number(i) + ";;;;3550308;;" + (i == 25 ? "Sim" : "") + ";\r\n";
    const QString path = file(QStringLiteral("aqui.csv"), linhas);
    QSqlDatabase outra = host->server->openAnother(QStringLiteral("outra_estacao"));
    ASSERT_TRUE(outra.isOpen());
    const QString insere = host->server->translated(QStringLiteral(
        "INSERT INTO NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, "
        "LOCAL_DEFAULT) VALUES (NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL, 'Lá', 1)"));
    bool outraGravou = false;
    auto corre = [&] {
        return importa(path, false, true, [&](Importa& imp) {
            imp.setProgresso(
                [&](double, qint64 n) {
                    if (n == 10 && !outraGravou) {
                        // The other workstation takes the default from the seed and commits,
                        // while this import holds its transaction open.
                        QSqlQuery q(outra);
                        q.exec(QStringLiteral("BEGIN"));
                        outraGravou =
                            q.exec(host->server->translated(QStringLiteral(
                                "UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 0"))) &&
                            q.exec(insere) && q.exec(QStringLiteral("COMMIT"));
                        if (!outraGravou)
                            q.exec(QStringLiteral("ROLLBACK"));
                    }
                    return true;
                },
                10);
        });
    };
    bool importou = false;
    try {
        importou = corre().resultado.importadas == 30;
    } catch (const std::exception&) {
        importou = false;
    }
    const int nossas = host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA "
                                                   "WHERE DESCRICAO_LOCAL LIKE 'Aqui %'"))
                           .toInt();
    EXPECT_EQ(nossas, importou ? 30 : 0);
    EXPECT_EQ(
        host->scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA WHERE LOCAL_DEFAULT = 1"))
            .toInt(),
        1);
    // Whoever came second did not get through with the default: never both.
    EXPECT_NE(importou, outraGravou);
}
