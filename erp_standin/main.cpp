#include "erp_standin/CepImportCommand.h"
#include "erp_standin/HostDatabase.h"
#include "erp_standin/HostMainWindow.h"
#include "erp_standin/ModuleLoader.h"
#include "erp_standin/SettingCommand.h"

#include "platform/db/ConnectionString.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstring>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::HostMainWindow;
using norva::erp_standin::ModuleLoader;

namespace {

// What the user would see: the screen's contents where the platform has them (Xvfb), else every
// visible window painted where it stands, in stacking order, over the main window.
QPixmap grabScreen(QWidget* mainWindow) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) {
        QPixmap shot = screen->grabWindow(0);
        if (!shot.isNull())
            return shot;
    }
    QPixmap shot = mainWindow->grab();
    QPainter painter(&shot);
    const QPoint origin = mainWindow->geometry().topLeft();
    QWidget* modal = QApplication::activeModalWidget();
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != mainWindow && top->isVisible() && top->isWindow() && !top->inherits("QMenu") &&
            top != modal)
            windows.append(top);
    if (modal && modal != mainWindow)
        windows.append(modal); // the modal window is the one in front
    for (QWidget* w : windows)
        painter.drawPixmap(w->geometry().topLeft() - origin, w->grab());
    return shot;
}

void saveScreenshot(QWidget* mainWindow, const QString& path) {
    const QPixmap shot = grabScreen(mainWindow);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool saved = shot.save(path, "PNG");
    std::fprintf(stderr, "%s\n", saved ? "host: screenshot saved" : "host: screenshot FAILED");
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    QTimer::singleShot(0, qApp, [] { QApplication::closeAllWindows(); });
}

bool windowShown(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return true;
    return false;
}

// Saves what the user would see (the whole screen, modal dialogs included), then closes every
// modal window so the program can finish on its own. With `waitFor`, that is once the window of
// that name shows (and has painted), however long a busy machine takes to open it; at the
// latest after `patienceMs`.
void scheduleScreenshot(QWidget* mainWindow, const QString& path, const QString& waitFor,
                        int patienceMs) {
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        if (!waitFor.isEmpty() && !windowShown(waitFor) && clock->elapsed() < patienceMs)
            return;
        if (waitFor.isEmpty() && clock->elapsed() < patienceMs)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        // One more moment for the window's first paint.
        QTimer::singleShot(300, qApp, [=] { saveScreenshot(mainWindow, path); });
    });
    poll->start();
}

// A password on the command line is there for every local user to read (ps, /proc): the
// argument is blanked in the process's own copy, which is what those read, once it is parsed.
// A password file, a service file or PGPASSWORD keep it off the command line altogether.
void hideDatabasePassword(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* value = nullptr;
        if (qstrncmp(argv[i], "--database=", 11) == 0)
            value = argv[i] + 11;
        else if (qstrcmp(argv[i - 1], "--database") == 0)
            value = argv[i];
        if (!value ||
            !norva::platform::db::ConnectionString::isPostgres(QString::fromLocal8Bit(value)))
            continue;
        bool password = true;
        try {
            password = norva::platform::db::ConnectionString::parse(QString::fromLocal8Bit(value))
                           .hasPassword();
        } catch (const std::exception&) {
            // Unreadable: blank it all the same, it may still hold one.
        }
        if (password)
            std::memset(value, '*', std::strlen(value));
    }
}

// What the command line asks of the host.
struct HostOptions {
    QString database;
    QString module;
    QString open; // modal, nonmodal, detail or none
    QString screenshot;
    HostMainWindow::Session session;
};

HostOptions parseCommandLine(QApplication& app) {
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Norva ERP — host de demonstração do módulo de locais de entrega"));
    cli.addHelpOption();
    const QString defaultDb = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                              QStringLiteral("/norva-demo.db");
    QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Banco do ERP: arquivo SQLite ou cadeia de conexão PostgreSQL "
                       "(postgres://host:porta/banco ou host=... dbname=...); a senha vem de "
                       "PGPASSWORD, do arquivo de senhas ou do arquivo de serviços."),
        QStringLiteral("local"), defaultDb);
    QCommandLineOption language(QStringLiteral("language"),
                                QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Empresa da sessão."),
                               QStringLiteral("codigo"), QStringLiteral("1"));
    QCommandLineOption noInsert(QStringLiteral("no-insert"),
                                QStringLiteral("Usuário sem direito de inclusão."));
    QCommandLineOption noUpdate(QStringLiteral("no-update"),
                                QStringLiteral("Usuário sem direito de alteração."));
    QCommandLineOption noDelete(QStringLiteral("no-delete"),
                                QStringLiteral("Usuário sem direito de exclusão."));
    QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Abre a tela de locais de entrega ao iniciar: modal, nonmodal, detail (a "
                       "lista e o primeiro local na tela de detalhes) ou none."),
        QStringLiteral("modo"), QStringLiteral("none"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Caminho do módulo."),
                              QStringLiteral("arquivo"), ModuleLoader::defaultPath());
    QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Salva a imagem da tela neste arquivo PNG e encerra."),
        QStringLiteral("arquivo"));
    // Handled before any window exists (CepImportCommand); listed here for --help.
    QCommandLineOption importCeps(
        QStringLiteral("import-ceps"),
        QStringLiteral("Substitui a base de CEPs do banco de --database (obrigatório) pelas linhas "
                       "do arquivo (cep;logradouro;bairro;ibge;uf) e encerra, sem abrir janela; "
                       "com linhas recusadas a base fica como está, salvo com --accept-refusals."),
        QStringLiteral("arquivo"));
    QCommandLineOption acceptRefusals(
        QStringLiteral("accept-refusals"),
        QStringLiteral("Com --import-ceps: substitui a base pelas linhas aceitas mesmo quando há "
                       "linhas recusadas."));
    // Handled before any window exists too (SettingCommand).
    QCommandLineOption set(
        QStringLiteral("set"),
        QStringLiteral("Liga (S) ou desliga (N) uma chave da configuração do "
                       "ERP (PREENCHER_ENDERECO_CEP, VALIDAR_CNPJ_CPF) no banco de --database e "
                       "encerra, sem abrir janela."),
        QStringLiteral("CHAVE=S|N"));
    cli.addOptions({database, language, company, noInsert, noUpdate, noDelete, open, module,
                    screenshot, importCeps, acceptRefusals, set});
    cli.process(app);

    HostOptions options;
    options.database = cli.value(database);
    options.module = cli.value(module);
    options.open = cli.value(open);
    options.screenshot = cli.value(screenshot);
    options.session.language = cli.value(language).toInt();
    options.session.company = cli.value(company).toInt();
    options.session.noInsert = cli.isSet(noInsert);
    options.session.noUpdate = cli.isSet(noUpdate);
    options.session.noDelete = cli.isSet(noDelete);
    return options;
}

// Opens the delivery-locations screen as asked, and takes the picture once the screen it waits
// for is shown.
void scheduleStart(HostMainWindow& window, const HostOptions& options) {
    const QString& mode = options.open;
    if (!options.screenshot.isEmpty()) {
        QString waitFor;
        if (mode == QLatin1String("modal") || mode == QLatin1String("nonmodal"))
            waitFor = QStringLiteral("F_Local_Entrega");
        else if (mode == QLatin1String("detail"))
            waitFor = QStringLiteral("F_Local_Entrega_Detalhe");
        scheduleScreenshot(&window, options.screenshot, waitFor, waitFor.isEmpty() ? 1500 : 30000);
    }
    if (mode == QLatin1String("modal"))
        QTimer::singleShot(0, &window, [&window] { window.openDeliveryLocations(true); });
    else if (mode == QLatin1String("nonmodal"))
        QTimer::singleShot(0, &window, [&window] { window.openDeliveryLocations(false); });
    else if (mode == QLatin1String("detail"))
        QTimer::singleShot(0, &window, [&window] { window.openDeliveryLocationDetail(); });
}

int runHost(QApplication& app, const HostOptions& options) {
    HostDatabase db(options.database);
    db.prepare(QString());
    db.applyHistoryRetention();
    db.loadRolePassword();
    ModuleLoader loader(options.module);
    loader.load();

    HostMainWindow window(db, loader, options.session);
    window.synchronize();
    // Without a window manager (Xvfb) maximising does nothing: take the screen ourselves.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableSize());
    window.showMaximized();
    scheduleStart(window, options);

    const int rc = app.exec();
    loader.unload();
    if (!options.screenshot.isEmpty())
        std::printf("%s\n", qPrintable(QFileInfo(options.screenshot).absoluteFilePath()));
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    // A terminal command: no window, so no display needed. Its command line is read into the
    // process's memory and blanked before anything else runs.
    if (norva::erp_standin::CepImportCommand::requested(argc, argv)) {
        const QStringList arguments = norva::erp_standin::CepImportCommand::arguments(argc, argv);
        hideDatabasePassword(argc, argv);
        return norva::erp_standin::CepImportCommand::run(argc, argv, arguments);
    }
    if (norva::erp_standin::SettingCommand::requested(argc, argv))
        return norva::erp_standin::SettingCommand::run(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norva-host"));
    QApplication::setOrganizationName(QStringLiteral("Norva"));

    const HostOptions options = parseCommandLine(app);
    hideDatabasePassword(argc, argv);
    try {
        return runHost(app, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "norva-host: %s\n", e.what());
        if (options.screenshot.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Norva ERP"),
                                  QString::fromUtf8(e.what()));
        return 1;
    }
}
