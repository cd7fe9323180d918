/*
 * Runs the host as a terminal command that replaces a database's postal codes with the lines of a
 * file. requested() looks for the option in the raw arguments, arguments() decodes them, and run()
 * parses them, checks the database, imports and reports. Progress and errors go to stderr, the
 * result to stdout. The exit code is 0 when the base was replaced, 1 when the import could not be
 * carried out, and 2 when it ran but left the base as it was.
 */
#include "erp_standin/CepImportCommand.h"

#include "erp_standin/CepImporter.h"
#include "erp_standin/HostDatabase.h"
#include "erp_standin/TerminalText.h"

#include "platform/db/ConnectionString.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using norva::erp_standin::HostDatabase;

namespace norva::erp_standin {

namespace {

// The same name is spelled out again in requested(), with the equals sign, and in run() without
// the dashes; the three have to change together.
const char* const kOption = "--import-ceps";

// A bar that redraws itself in place; drawn only when someone watches the terminal.
void drawBar(qint64 done, qint64 total) {
    constexpr int width = 40;
    // With 30 of 120 done this gives 25 percent and 10 of the 40 marks. A total of zero counts as
    // finished, which also avoids dividing by zero.
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    const int filled = percent * width / 100;
    // The precision prints only the first characters of each string, so both must be at least as
    // long as the width. The carriage return brings the next call back over the same line.
    std::fprintf(stderr, "\r[%.*s%.*s] %3d%%", filled, "########################################",
                 width - filled, "                                        ", percent);
    std::fflush(stderr);
}

} // namespace

bool CepImportCommand::requested(int argc, char** argv) {
    // Starts after the program name. The option's value may be a separate word or follow an equals
    // sign; the comparison covers 14 characters, equals sign included, so a longer option with the
    // same beginning does not match.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kOption) == 0 ||
            std::strncmp(argv[i], "--import-ceps=", std::strlen(kOption) + 1) == 0)
            return true;
    return false;
}

QStringList CepImportCommand::arguments(int argc, char** argv) {
    // The program name stays in the list because QCommandLineParser skips the first entry.
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out << QString::fromLocal8Bit(argv[i]);
    return out;
}

int CepImportCommand::run(int argc, char** argv, const QStringList& arguments) {
    // QCoreApplication keeps a reference to argc, which is why it gets this function's own
    // parameter, alive for as long as the object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-host"));
    QCoreApplication::setOrganizationName(QStringLiteral("Norva"));
    QCommandLineParser cli;
    cli.addHelpOption();
    QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Banco do ERP cuja base de CEPs é substituída (obrigatório): arquivo SQLite "
                       "existente ou cadeia de conexão PostgreSQL; a senha vem de PGPASSWORD, do "
                       "arquivo de senhas ou do arquivo de serviços, nunca da linha de comando."),
        QStringLiteral("local"));
    QCommandLineOption file(QStringLiteral("import-ceps"),
                            QStringLiteral("Substitui a base de CEPs pelas linhas do arquivo."),
                            QStringLiteral("arquivo"));
    QCommandLineOption acceptRefusals(
        QStringLiteral("accept-refusals"),
        QStringLiteral("Substitui a base pelas linhas boas mesmo quando há linhas recusadas."));
    cli.addOptions({database, file, acceptRefusals});
    // The window's options may come along; they mean nothing here.
    for (const char* other : {"language", "company", "open", "module", "screenshot"})
        cli.addOption(QCommandLineOption(QLatin1String(other), QString(), QStringLiteral("v")));
    // Declared without a value, unlike the ones above; otherwise each would swallow the argument
    // after it.
    for (const char* flag : {"no-insert", "no-update", "no-delete"})
        cli.addOption(QCommandLineOption(QLatin1String(flag)));
    // Ends the process by itself on --help or an unknown option, so nothing below runs in those
    // cases.
    cli.process(arguments);

    // Counts are grouped the Brazilian way whatever the system's locale: 1234567 prints as
    // 1.234.567.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString location = cli.value(database);
    if (location.isEmpty()) {
        TerminalText::say(
            stderr, QStringLiteral("norva-host: informe com --database o banco cuja base de CEPs "
                                   "deve ser substituída.\nA base de CEPs não foi alterada."));
        return 1;
    }
    // A database file that is not there would be created empty and seeded: not what was meant.
    if (!platform::db::ConnectionString::isPostgres(location) && !QFileInfo::exists(location)) {
        TerminalText::say(
            stderr, QStringLiteral("norva-host: o banco \"%1\" não existe.\nNenhuma base de CEPs "
                                   "foi alterada.")
                        .arg(location));
        return 1;
    }
    // Starts as typed so that the catch block can name the database even when opening it fails.
    QString shown = location;
    try {
        HostDatabase db(location);
        shown = db.location();
        if (!platform::db::ConnectionString::isPostgres(location))
            shown = QFileInfo(location).absoluteFilePath();
        db.prepare(QString());
        // Tests stderr because the bar is drawn there. With stderr redirected an empty callback is
        // passed, which keeps the bar out of logs.
        const bool terminal = isatty(fileno(stderr)) != 0;
        CepImporter importer(db.engine());
        importer.setAcceptRefusals(cli.isSet(acceptRefusals));
        const CepImporter::Result r = importer.import(
            cli.value(file), terminal ? CepImporter::Progress(drawBar) : CepImporter::Progress());
        // Leaves the bar's line, which has no line break of its own.
        if (terminal)
            std::fputc('\n', stderr);
        if (!r.encoding.isEmpty())
            TerminalText::say(stdout, QStringLiteral("Codificação do arquivo: %1").arg(r.encoding));
        TerminalText::say(stdout, QStringLiteral("Linhas aceitas: %1").arg(br.toString(r.taken)));
        TerminalText::say(stdout,
                          QStringLiteral("Linhas recusadas: %1").arg(br.toString(r.refused)));
        for (const CepImporter::Refusal& f : r.refusals)
            TerminalText::say(stdout, QStringLiteral("  linha %1: %2").arg(f.line).arg(f.reason));
        // The list may hold fewer entries than the count: with 250 refused and 100 listed, this
        // reports 150 more.
        if (r.refused > r.refusals.size())
            TerminalText::say(stdout, QStringLiteral("  ... e mais %1 linhas recusadas")
                                          .arg(br.toString(r.refused - r.refusals.size())));
        if (r.replaced) {
            // Both values go into one arg() call, so a path containing a percent sign and a digit
            // is not filled in again.
            TerminalText::say(stdout,
                              QStringLiteral("Base de CEPs substituída no banco %1: %2 CEPs.")
                                  .arg(shown, br.toString(r.taken)));
            return 0;
        }
        // Accepted lines without a replacement mean that refusals held it back, which the option
        // can override; with no accepted line the option would not help, so the message leaves it
        // out.
        if (r.taken > 0)
            TerminalText::say(
                stdout, QStringLiteral("Há linhas recusadas: a base de CEPs do banco %1 não foi "
                                       "alterada. Corrija o arquivo, ou use --accept-refusals "
                                       "para substituí-la só pelas linhas aceitas.")
                            .arg(shown));
        else
            TerminalText::say(
                stdout, QStringLiteral("Nenhuma linha aproveitável: a base de CEPs do banco %1 "
                                       "não foi alterada.")
                            .arg(shown));
        return 2;
    } catch (const std::exception& e) {
        // The leading line break steps off a half-drawn bar. The text relies on import() leaving
        // the base as it was whenever it throws.
        TerminalText::say(
            stderr, QStringLiteral("\nnorva-host: %1\nA base de CEPs do banco %2 não foi alterada.")
                        .arg(QString::fromUtf8(e.what()), shown));
        return 1;
    }
}

} // namespace norva::erp_standin
