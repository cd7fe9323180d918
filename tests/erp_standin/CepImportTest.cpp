#include "erp_standin/CepImporter.h"
#include "tests/support/HostFixture.h"

#include "platform/db/ConnectionString.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    CepImporter::Result import(const QByteArray& content, bool acceptRefusals = false) const {
        CepImporter importer(host->db->engine());
        importer.setAcceptRefusals(acceptRefusals);
        return importer.import(write(content));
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

// Each kind of bad row is told by line and reason; the base is replaced by the good rows only
// when the refusals are accepted, else it stays whole.
TEST_P(CepImport, TakesGoodRowsRefusesBadOnesAndReplacesTheBaseOnlyWhenRefusalsAreAccepted) {
    ASSERT_EQ(bases(), 41);
    const QByteArray file = "\xEF\xBB\xBF"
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
                            "69077-795;;;1302603;AM\n";
    const QString before = host->rows(QStringLiteral("SELECT CEP FROM NORVA_FIN.CEP ORDER BY 1"));
    const CepImporter::Result kept = import(file);
    EXPECT_FALSE(kept.replaced);
    EXPECT_EQ(kept.taken, 3);
    EXPECT_EQ(kept.refused, 6);
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP FROM NORVA_FIN.CEP ORDER BY 1")), before);

    const CepImporter::Result r = import(file, true);
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.encoding, QStringLiteral("UTF-8"));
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
                                             "22041-001;Avenida Atlântica;Copacabana;3304557;RJ\n"
                                             // a line far longer than a read takes at once
                                             "01002-000;" +
                                             QByteArray(5000, 'c') +
                                             ";Sé;3550308;SP\n"
                                             // the last line, with no end of line
                                             "01003-000;Rua Líbero Badaró;Centro;3550308;sp",
                                         true);
    EXPECT_EQ(r.taken, 2);
    EXPECT_EQ(refusals(r).toStdString(), "1: logradouro com mais de 100 caracteres\n"
                                         "2: bairro com mais de 60 caracteres\n"
                                         "4: logradouro com mais de 100 caracteres");
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP, LOGRADOURO FROM NORVA_FIN.CEP ORDER BY CEP")),
              QStringLiteral("01003-000:Rua Líbero Badaró|22041-001:Avenida Atlântica"));
}

// A file a spreadsheet or an older system saved in Windows-1252 (CRLF, accents in one byte) reads
// as the same text as its UTF-8 copy; the length limits count characters either way.
TEST_P(CepImport, ReadsWindows1252AsWellAsUtf8) {
    const QByteArray utf8 = "cep;logradouro;bairro;ibge;uf\r\n"
                            "01001-000;Praça da Sé;Sé;3550308;SP\r\n"
                            "22021-001;Avenida Atlântica – Posto 5;Copacabana;3304557;RJ\r\n"
                            "01310-100;" +
                            QByteArray(98, 'a') + "çã;Bela Vista;3550308;SP\r\n";
    const QString expected = QStringLiteral("01001-000:Praça da Sé:Sé|01310-100:") +
                             QString(98, QLatin1Char('a')) +
                             QStringLiteral("çã:Bela Vista|"
                                            "22021-001:Avenida Atlântica – Posto 5:Copacabana");
    QStringEncoder toWindows1252("windows-1252");
    ASSERT_TRUE(toWindows1252.isValid());
    const QByteArray windows1252 = toWindows1252(QString::fromUtf8(utf8));
    ASSERT_TRUE(windows1252.contains("\x96") && !windows1252.contains("\xC3"));
    for (const auto& [encoding, bytes] :
         {std::pair{"UTF-8", utf8}, std::pair{"Windows-1252", windows1252}}) {
        SCOPED_TRACE(encoding);
        const CepImporter::Result r = import(bytes);
        EXPECT_EQ(refusals(r).toStdString(), "");
        EXPECT_TRUE(r.replaced);
        EXPECT_EQ(r.encoding, QLatin1String(encoding));
        EXPECT_EQ(host->rows(QStringLiteral(
                      "SELECT CEP, LOGRADOURO, BAIRRO FROM NORVA_FIN.CEP ORDER BY CEP")),
                  expected);
    }
}

// A line that is not text in the file's encoding, or that holds a control character (NUL would cut
// the text short on PostgreSQL, an escape sequence would drive the terminal), is refused by line;
// the encoding is the one the first line that is not ASCII showed.
TEST_P(CepImport, ControlCharactersAndMalformedTextAreRefusedByLine) {
    const QByteArray utf8Line = "01001-000;Praça da Sé;Sé;3550308;SP\n";
    const QByteArray windowsLine = "01001-000;Pra\xE7"
                                   "a da S\xE9;S\xE9;3550308;SP\n";
    const struct {
        const char* name;
        QByteArray first; // sets the encoding
        QByteArray line;  // line 2
        const char* reason;
    } cases[] = {
        {"nul", utf8Line, QByteArray("01310-100;Avenida\0Paulista;;3550308;SP\n", 39),
         "caractere de controle 0x00"},
        {"escape", utf8Line, "01310-100;\x1B[2J\x1B]0;x\x07;;3550308;SP\n",
         "caractere de controle 0x1B"},
        {"delete", utf8Line, "01310-100;Rua\x7F;;3550308;SP\n", "caractere de controle 0x7F"},
        {"c1_csi", utf8Line,
         "01310-100;Rua \xC2\x9B"
         "31m;;3550308;SP\n",
         "caractere de controle entre U+0080 e U+009F"},
        {"overlong_nul", utf8Line, "01310-100;Rua\xC0\x80;;3550308;SP\n",
         "texto fora da codificação UTF-8 (a do arquivo, pela linha 1)"},
        {"surrogate", utf8Line, "01310-100;Rua\xED\xA0\x80;;3550308;SP\n",
         "texto fora da codificação UTF-8 (a do arquivo, pela linha 1)"},
        {"latin_in_utf8", utf8Line, "01310-100;Rua S\xE3o Bento;;3550308;SP\n",
         "texto fora da codificação UTF-8 (a do arquivo, pela linha 1)"},
        {"undefined_1252", windowsLine, "01310-100;Rua \x81;;3550308;SP\n",
         "byte 0x81 sem caractere em Windows-1252 (a codificação do arquivo, pela linha 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CepImporter::Result r = import(c.first + c.line + "01310-200;Rua;;3550308;SP\n");
        EXPECT_EQ(refusals(r), QStringLiteral("2: ") + QString::fromUtf8(c.reason));
        EXPECT_EQ(r.taken, 2);
        EXPECT_FALSE(r.replaced);
        EXPECT_EQ(bases(), 41);
    }
}

// The command: the database must be named, a refused line keeps the base (status 2) unless the
// refusals are accepted, the summary names the database changed, what it prints from outside is
// escaped, and the password of the connection string is not on the process's command line.
TEST_P(CepImport, TheCommandNamesTheDatabaseKeepsTheBaseOnRefusalsAndHidesThePassword) {
    const auto run = [](const QStringList& args,
                        const std::function<void(QProcess&)>& during = {}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(NORVA_HOST_PROGRAM), args);
        EXPECT_TRUE(p.waitForStarted(30000));
        if (during)
            during(p);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair{p.exitCode(), QString::fromLocal8Bit(p.readAll())};
    };
    const QString file = write("01001-000;Praça da Sé;Sé;3550308;SP\n"
                               "01310-100;Avenida Paulista;;3550308;RJ\n");
    const QString location = host->server->location();

    auto [status, out] = run({QStringLiteral("--import-ceps"), file});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(out.contains(QLatin1String("--database"))) << out.toStdString();

    std::tie(status, out) =
        run({QStringLiteral("--import-ceps"), file, QStringLiteral("--database"), location});
    EXPECT_EQ(status, 2) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("linha 2: UF \"RJ\" difere"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("não foi alterada"))) << out.toStdString();
    EXPECT_EQ(bases(), 41);

    std::tie(status, out) =
        run({QStringLiteral("--import-ceps"), file, QStringLiteral("--accept-refusals"),
             QStringLiteral("--database"), location});
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Base de CEPs substituída no banco")))
        << out.toStdString();
    if (sqlite()) {
        EXPECT_TRUE(out.contains(QFileInfo(location).absoluteFilePath())) << out.toStdString();
    }
    EXPECT_EQ(host->rows(QStringLiteral("SELECT CEP FROM NORVA_FIN.CEP")),
              QStringLiteral("01001-000"));

    // A file name with an escape sequence in it comes back escaped in the error.
    const QString hostile = host->tmp.file(QStringLiteral("x\x1B[2J\x1B]2;y\x07.csv"));
    std::tie(status, out) =
        run({QStringLiteral("--import-ceps"), hostile, QStringLiteral("--database"), location});
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(out.contains(QChar(0x1B))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("x\\x1B[2J"))) << out.toStdString();

    if (sqlite())
        return;
    // The password in the connection string: gone from the command line while the import waits
    // for its file (a pipe nobody writes to yet).
    const auto address = norva::platform::db::ConnectionString::parse(location);
    QString secret = address.value(QStringLiteral("password"));
    QString withPassword = location;
    if (secret.isEmpty()) {
        // A server that asks no password takes one all the same.
        secret = QStringLiteral("S3nha#secreta");
        withPassword = address.withoutPassword() + QStringLiteral(" password=") + secret;
    }
    const QString pipe = host->tmp.file(QStringLiteral("ceps.pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::tie(status, out) =
        run({QStringLiteral("--import-ceps"), pipe, QStringLiteral("--database"), withPassword},
            [&](QProcess& p) {
                QFile writer(pipe);
                // Opening the pipe waits for the command to open it: it has parsed and connected.
                ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
                QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
                ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
                const QByteArray shown = cmdline.readAll();
                EXPECT_TRUE(shown.contains("--database"));
                EXPECT_FALSE(shown.contains(secret.toUtf8())) << shown.toStdString();
                writer.write("01002-000;Rua;;3550308;SP\n");
            });
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_FALSE(out.contains(secret)) << out.toStdString();
}

} // namespace
