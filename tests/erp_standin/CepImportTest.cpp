#include "erp_standin/CepImporter.h"
#include "tests/support/HostFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using norva::erp_standin::CepImporter;

class CepImport : public HostEngineTest {
protected:
    QString write(const QByteArray& content) const {
        const QString path = host->tmp.file(QStringLiteral("ceps.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    CepImporter::Result import(const QByteArray& content) const {
        return CepImporter(host->db->engine()).import(write(content));
    }
    int bases() const {
        return host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CEP")).toInt();
    }
    static QString refusals(const CepImporter::Result& r) {
        QStringList out;
        for (const CepImporter::Refusal& f : r.refusals)
            out << QStringLiteral("%1: %2").arg(f.line).arg(f.reason);
        return out.join(QLatin1Char('\n'));
    }
};
NORVA_ON_EVERY_ENGINE(CepImport);

// Good rows go in, each kind of bad row is told by line and reason, and the old base is gone.
TEST_P(CepImport, TakesGoodRowsRefusesBadOnesAndReplacesTheBase) {
    ASSERT_EQ(bases(), 41);
    const CepImporter::Result r =
        import("\xEF\xBB\xBF"
               "cep;logradouro;bairro;ibge;uf\r\n"
               "01310-100;Avenida Paulista;Bela Vista;3550308;SP\r\n"
               "22021001;Avenida Atlântica;Copacabana;3304557;rj\r\n"
               "\r\n"
               "1310-100;Rua Curta;Centro;3550308;SP\n"
               "01310-10X;Rua Letra;Centro;3550308;SP\n"
               "70100-000;Praça dos Três Poderes;;9999999;DF\n"
               "80010-010;Rua Marechal Deodoro;Centro;4106902;SC\n"
               "01310-100;Avenida Paulista de novo;Bela Vista;3550308;SP\n"
               "30130-100;Avenida Afonso Pena;3106200;MG\n"
               "69077-795;;;1302603;AM\n");
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.taken, 3);
    EXPECT_EQ(r.refused, 6);
    EXPECT_EQ(refusals(r).toStdString(), "5: CEP inválido \"1310-100\"\n"
                                         "6: CEP inválido \"01310-10X\"\n"
                                         "7: cidade desconhecida \"9999999\"\n"
                                         "8: UF \"SC\" difere da UF da cidade (PR)\n"
                                         "9: CEP 01310-100 repetido\n"
                                         "10: esperados 5 campos separados por ';', há 4");
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE FROM "
                                        "NORVA_FIN.CEP ORDER BY CEP")),
              QStringLiteral("01310-100:Avenida Paulista:Bela Vista:3550308|"
                             "22021-001:Avenida Atlântica:Copacabana:3304557|"
                             "69077-795:::1302603"));
    // Importing again replaces, it does not add.
    EXPECT_EQ(import("01001-000;Praça da Sé;Sé;3550308;SP\n").taken, 1);
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP FROM NORVA_FIN.CEP")),
              QStringLiteral("01001-000"));
}

// Nothing to take, or a file that cannot be read: the base stays as it was.
TEST_P(CepImport, EmptyWhollyRefusedOrMissingFileKeepsTheBase) {
    for (const QByteArray& content : {QByteArray(), QByteArray("cep;logradouro;bairro;ibge;uf\n"),
                                      QByteArray("99999-999;Rua;Bairro;1;XX\n")}) {
        const CepImporter::Result r = import(content);
        EXPECT_FALSE(r.replaced);
        EXPECT_EQ(r.taken, 0);
        EXPECT_EQ(bases(), 41);
    }
    EXPECT_THROW(
        CepImporter(host->db->engine()).import(host->tmp.file(QStringLiteral("nao-existe.csv"))),
        std::runtime_error);
    EXPECT_EQ(bases(), 41);
    // The host's connection is usable afterwards, outside any transaction.
    EXPECT_TRUE(host->exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET VALIDAR_CNPJ_CPF = 1")));
}

// A street longer than its column is refused alone instead of failing the whole import; a line of
// any length is read whole, and the last one needs no end of line.
TEST_P(CepImport, OversizeTextIsRefusedByLine) {
    const QByteArray longa(101, 'a');
    const CepImporter::Result r = import("01001-000;" + longa +
                                         ";Sé;3550308;SP\n"
                                         "01310-100;Avenida Paulista;" +
                                         QByteArray(61, 'b') +
                                         ";3550308;SP\n"
                                         "01311-000;Avenida Paulista;\xff;3550308;SP\n"
                                         "22041-001;Avenida Atlântica;Copacabana;3304557;RJ\n"
                                         // a line far longer than a read takes at once
                                         "01002-000;" +
                                         QByteArray(5000, 'c') +
                                         ";Sé;3550308;SP\n"
                                         // the last line, with no end of line
                                         "01003-000;Rua Líbero Badaró;Centro;3550308;sp");
    EXPECT_EQ(r.taken, 2);
    EXPECT_EQ(refusals(r).toStdString(), "1: logradouro com mais de 100 caracteres\n"
                                         "2: bairro com mais de 60 caracteres\n"
                                         "3: texto fora da codificação UTF-8\n"
                                         "5: logradouro com mais de 100 caracteres");
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP, LOGRADOURO FROM NORVA_FIN.CEP ORDER BY CEP")),
              QStringLiteral("01003-000:Rua Líbero Badaró|22041-001:Avenida Atlântica"));
}

} // namespace
