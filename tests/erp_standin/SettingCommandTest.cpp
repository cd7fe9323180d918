// `norva-host --set`, run as a user runs it, while the host's own connection to the same
// database stays open.
#include "tests/support/HostFixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 when the process never finished, so a timeout cannot pass for one of the statuses
    // the tests expect, 0 or 2.
    int status = -1;
    QString out;
};

// Runs the program to its end and gathers what it printed. A start that fails, or a run longer
// than 120 seconds, gives the default Outcome with status -1 and no text.
Outcome host(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(NORVA_HOST_PATH), args);
    if (!p.waitForFinished(120000))
        return {};
    // Standard output comes first, then standard error, so a check for a text works whichever of
    // the two the command wrote it to.
    return {p.exitCode(),
            QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

class SettingCommand : public HostEngineTest {
protected:
    // Reads through the connection the fixture keeps open, so a changed value shows that the other
    // process committed it.
    int preenche() const {
        return host->scalar(QStringLiteral("SELECT PREENCHER_ENDERECO_CEP FROM NORVA.CONFIG_NORVA"))
            .toInt();
    }
};
NORVA_ON_EVERY_ENGINE(SettingCommand);

TEST_P(SettingCommand, TurnsTheSwitchOnAndOffAndNamesTheDatabase) {
    const QString db = host->server->location();
    ASSERT_EQ(preenche(), 0);
    // The leading :: is needed: inside a test, plain host is the fixture's member, not the
    // function above.
    Outcome r = ::host({QStringLiteral("--set"), QStringLiteral("PREENCHER_ENDERECO_CEP=S"),
                        QStringLiteral("--database"), db});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("PREENCHER_ENDERECO_CEP = S no banco ") +
                               host->db->location()))
        << r.out.toStdString();
    EXPECT_EQ(preenche(), 1);
    // The other accepted spelling: argument joined with =, key in lower case, and 0 where S or N
    // would do.
    r = ::host(
        {QStringLiteral("--set=preencher_endereco_cep=0"), QStringLiteral("--database"), db});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(preenche(), 0);
}

TEST_P(SettingCommand, AWrongCommandChangesNothing) {
    const QString db = host->server->location();
    const QString missing = host->tmp.file(QStringLiteral("nao-existe.db"));
    // Each case breaks one thing only: the value, the key, the absent --database, or a database
    // file that is not there. The text expected in says tells the refusals apart, since all of
    // them end with status 2.
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        {{QStringLiteral("--set"), QStringLiteral("PREENCHER_ENDERECO_CEP=talvez"),
          QStringLiteral("--database"), db},
         QStringLiteral("use S (ligar) ou N")},
        {{QStringLiteral("--set"), QStringLiteral("NOME_SISTEMA=S"), QStringLiteral("--database"),
          db},
         QStringLiteral("chave desconhecida")},
        {{QStringLiteral("--set"), QStringLiteral("PREENCHER_ENDERECO_CEP=S")},
         QStringLiteral("informe o banco com --database")},
        {{QStringLiteral("--set"), QStringLiteral("PREENCHER_ENDERECO_CEP=S"),
          QStringLiteral("--database"), missing},
         QStringLiteral("não existe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome r = ::host(c.args);
        EXPECT_EQ(r.status, 2) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
    }
    EXPECT_EQ(preenche(), 0);
    // Opening a missing SQLite file for writing can create it, so the refusal must also leave no
    // new file behind.
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
