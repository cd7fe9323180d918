#include "erp_standin/CepImportCommand.h"

#include "erp_standin/CepImporter.h"
#include "erp_standin/HostDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using norva::erp_standin::HostDatabase;

namespace norva::erp_standin {

namespace {

const char* const kOption = "--import-ceps";

// A bar that redraws itself in place; drawn only when someone watches the terminal.
void drawBar(qint64 done, qint64 total) {
    constexpr int width = 40;
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    const int filled = percent * width / 100;
    std::fprintf(stderr, "\r[%.*s%.*s] %3d%%", filled, "########################################",
                 width - filled, "                                        ", percent);
    std::fflush(stderr);
}

} // namespace

bool CepImportCommand::requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kOption) == 0 ||
            std::strncmp(argv[i], "--import-ceps=", std::strlen(kOption) + 1) == 0)
            return true;
    return false;
}

int CepImportCommand::run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norva-host"));
    QCoreApplication::setOrganizationName(QStringLiteral("Norva"));
    QCommandLineParser cli;
    cli.addHelpOption();
    const QString defaultDb = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                              QStringLiteral("/norva-demo.db");
    QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Banco do ERP: arquivo SQLite ou postgres://host:porta/banco."),
        QStringLiteral("local"), defaultDb);
    QCommandLineOption file(QStringLiteral("import-ceps"),
                            QStringLiteral("Substitui a base de CEPs pelas linhas do arquivo."),
                            QStringLiteral("arquivo"));
    cli.addOptions({database, file});
    // The window's options may come along; they mean nothing here.
    for (const char* other : {"language", "company", "open", "module", "screenshot"})
        cli.addOption(QCommandLineOption(QLatin1String(other), QString(), QStringLiteral("v")));
    for (const char* flag : {"no-insert", "no-update", "no-delete"})
        cli.addOption(QCommandLineOption(QLatin1String(flag)));
    cli.process(app);

    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    try {
        HostDatabase db(cli.value(database));
        db.prepare(QString());
        const bool terminal = isatty(fileno(stderr)) != 0;
        const CepImporter::Result r =
            CepImporter(db.engine())
                .import(cli.value(file),
                        terminal ? CepImporter::Progress(drawBar) : CepImporter::Progress());
        if (terminal)
            std::fputc('\n', stderr);
        std::printf("%s\n",
                    qPrintable(QStringLiteral("CEPs importados: %1").arg(br.toString(r.taken))));
        std::printf("%s\n",
                    qPrintable(QStringLiteral("Linhas recusadas: %1").arg(br.toString(r.refused))));
        for (const CepImporter::Refusal& f : r.refusals)
            std::printf("%s\n",
                        qPrintable(QStringLiteral("  linha %1: %2").arg(f.line).arg(f.reason)));
        if (r.refused > r.refusals.size())
            std::printf("%s\n", qPrintable(QStringLiteral("  ... e mais %1 linhas recusadas")
                                               .arg(br.toString(r.refused - r.refusals.size()))));
        if (!r.replaced) {
            std::printf("%s\n", qPrintable(QStringLiteral("Nenhuma linha aproveitável: a base de "
                                                          "CEPs atual foi mantida.")));
            return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nnorva-host: %s\nA base de CEPs não foi alterada.\n", e.what());
        return 1;
    }
}

} // namespace norva::erp_standin
