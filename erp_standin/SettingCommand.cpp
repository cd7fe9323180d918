/*
 * Handles --set as a terminal command: it checks the switch, the value and the database in turn,
 * and opens the database only when all three are acceptable. The change is then written through
 * HostDatabase and read back before success is reported. Errors go to stderr and the confirmation
 * to stdout.
 */
#include "erp_standin/SettingCommand.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/TerminalText.h"

#include "platform/dataset/Query.h"
#include "platform/db/ConnectionString.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>

namespace norva::erp_standin {

namespace {

// The switches a user may turn, by the column that holds each.
const char* const kSwitches[] = {"PREENCHER_ENDERECO_CEP", "VALIDAR_CNPJ_CPF"};

} // namespace

// Looks at the raw arguments because the choice is made before any Qt application object exists.
// Both "--set X=S" and "--set=X=S" match; a longer word such as "--settings" does not.
bool SettingCommand::requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--set") == 0 || std::strncmp(argv[i], "--set=", 6) == 0)
            return true;
    return false;
}

int SettingCommand::run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The application and organisation names must equal those main() sets, because the default
    // database path quoted in a message below is derived from them.
    QCoreApplication::setApplicationName(QStringLiteral("norva-host"));
    QCoreApplication::setOrganizationName(QStringLiteral("Norva"));
    QCommandLineParser cli;
    cli.addHelpOption();
    QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Banco do ERP: arquivo SQLite ou cadeia de conexão PostgreSQL."),
        QStringLiteral("local"));
    QCommandLineOption set(QStringLiteral("set"),
                           QStringLiteral("Liga (S) ou desliga (N) uma chave da configuração."),
                           QStringLiteral("CHAVE=S|N"));
    cli.addOptions({database, set});
    // process() ends the program itself on --help or on an option not declared here.
    cli.process(app);

    QStringList names;
    for (const char* s : kSwitches)
        names << QLatin1String(s);
    const QString assignment = cli.value(set);
    // Without an equals sign eq is -1, and left(-1) returns the whole text. "VALIDAR_CNPJ_CPF"
    // alone is thus a known name with an empty value, refused further down with status 2. "
    // validar_cnpj_cpf = s" is trimmed and raised to VALIDAR_CNPJ_CPF and S.
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    const QString name = assignment.left(eq).trimmed().toUpper();
    const QString value = eq < 0 ? QString() : assignment.mid(eq + 1).trimmed().toUpper();
    if (!names.contains(name)) {
        TerminalText::say(stderr,
                          QStringLiteral("norva-host: chave desconhecida \"%1\"; use uma de: %2.")
                              .arg(assignment.left(eq), names.join(QStringLiteral(", "))));
        return 2;
    }
    // -1 stands for a value that is none of S, 1, N or 0, kept apart from 0, which is a valid
    // "off".
    int on = -1;
    if (value == QLatin1String("S") || value == QLatin1String("1"))
        on = 1;
    else if (value == QLatin1String("N") || value == QLatin1String("0"))
        on = 0;
    if (on < 0) {
        TerminalText::say(stderr,
                          QStringLiteral("norva-host: valor \"%1\" para %2: use S (ligar) ou N "
                                         "(desligar).")
                              .arg(assignment.mid(eq + 1), name));
        return 2;
    }
    // The option is declared without a default, so leaving it out gives an empty location and the
    // refusal below.
    const QString location = cli.value(database);
    if (location.isEmpty()) {
        TerminalText::say(
            stderr,
            QStringLiteral("norva-host: informe o banco com --database (o mesmo com que o host "
                           "é aberto; sem ele, o host usa %1).")
                .arg(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                     QStringLiteral("/norva-demo.db")));
        return 2;
    }
    // A file that is not there would be created and seeded as a new database.
    if (!platform::db::ConnectionString::isPostgres(location) && !QFileInfo::exists(location)) {
        TerminalText::say(stderr,
                          QStringLiteral("norva-host: o banco \"%1\" não existe.").arg(location));
        return 2;
    }
    try {
        HostDatabase db(location);
        // Creates the schema when it is absent, so the table exists before the UPDATE.
        db.prepare(QString());
        // The name comes from the list above, never from the command line as typed.
        const QString column = names.at(names.indexOf(name));
        // A column name cannot be a bound parameter, so it is placed in the text, while the value
        // is bound. There is no WHERE clause: the switch changes in whatever rows the table has.
        db.exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET %1 = :valor").arg(column), {on});
        platform::db::Query check;
        check.setDatabaseName(db.alias());
        check.setSqlText(QStringLiteral("SELECT %1 FROM NORVA.CONFIG_NORVA").arg(column));
        // An UPDATE on an empty table succeeds without changing anything. Reading the value back
        // turns that case into an error instead of a false confirmation.
        check.open();
        if (check.eof() || check.fieldValue(0).toInt() != on)
            throw std::runtime_error("a configuração não tem a linha da chave");
        TerminalText::say(stdout, QStringLiteral("%1 = %2 no banco %3")
                                      .arg(column, on ? QStringLiteral("S") : QStringLiteral("N"),
                                           db.location()));
        return 0;
    } catch (const std::exception& e) {
        TerminalText::say(stderr, QStringLiteral("norva-host: %1\nA configuração não foi alterada.")
                                      .arg(QString::fromUtf8(e.what())));
        return 1;
    }
}

} // namespace norva::erp_standin
