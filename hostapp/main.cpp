/*
 * Runs the delivery-locations module inside a small host application. The command line supplies
 * the database, the session's language, company and rights, and the module's path. The database is
 * opened and prepared first, then the module is loaded, then the main window ties both together
 * and the event loop starts. An optional screenshot run captures the screen and closes the windows
 * so the program ends unattended. Any exception from these steps becomes an error message and exit
 * code 1.
 */
#include "HostDatabase.h"
#include "HostMainWindow.h"
#include "ModuleLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

namespace {

// Saves what the user would see (the whole screen, modal dialogs included), then closes every
// modal window so the program can finish on its own.
void scheduleScreenshot(const QString& path, int delayMs) {
    // The timer also fires while a modal dialog runs its own nested event loop, which is what lets
    // the picture include that dialog.
    QTimer::singleShot(delayMs, qApp, [path] {
        QScreen* screen = QGuiApplication::primaryScreen();
        QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        // A modal dialog is preferred because it is what the user would be facing; the active
        // window serves only when no dialog is open.
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = QApplication::activeWindow();
        // Offscreen platforms have no screen contents; fall back to the window itself.
        if ((shot.isNull() ||
             qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) &&
            top)
            shot = top->grab();
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool saved = shot.save(path, "PNG");
        std::fprintf(stderr, "%s\n", saved ? "host: screenshot saved" : "host: screenshot FAILED");
        // Closing the top dialog makes the one beneath it the active modal, so the loop works down
        // the stack until none is left.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        // Deferred to a later pass of the event loop, after this handler has returned and the
        // closed dialogs can leave their nested loops. With the last window closed, Qt ends
        // app.exec() by default.
        QTimer::singleShot(0, qApp, [] { QApplication::closeAllWindows(); });
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Both names must be set before the default database path is worked out, since AppDataLocation
    // builds its folder from them.
    QApplication::setApplicationName(QStringLiteral("norva-host"));
    QApplication::setOrganizationName(QStringLiteral("Norva"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Norva ERP — host de demonstração do módulo de locais de entrega"));
    cli.addHelpOption();
    const QString defaultDb = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                              QStringLiteral("/norva-demo.db");
    QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Banco do ERP: arquivo SQLite ou postgres://host:porta/banco."),
        QStringLiteral("local"), defaultDb);
    QCommandLineOption language(QStringLiteral("language"),
                                QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                QStringLiteral("n"), QStringLiteral("1"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Empresa da sessão."),
                               QStringLiteral("codigo"), QStringLiteral("1"));
    // The three rights options are negative: leaving one out keeps the right, naming it withdraws
    // it.
    QCommandLineOption noInsert(QStringLiteral("no-insert"),
                                QStringLiteral("Usuário sem direito de inclusão."));
    QCommandLineOption noUpdate(QStringLiteral("no-update"),
                                QStringLiteral("Usuário sem direito de alteração."));
    QCommandLineOption noDelete(QStringLiteral("no-delete"),
                                QStringLiteral("Usuário sem direito de exclusão."));
    QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Abre a tela de locais de entrega ao iniciar: modal, nonmodal ou none."),
        QStringLiteral("modo"), QStringLiteral("none"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Caminho do módulo."),
                              QStringLiteral("arquivo"), ModuleLoader::defaultPath());
    QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Salva a imagem da tela neste arquivo PNG e encerra."),
        QStringLiteral("arquivo"));
    cli.addOptions(
        {database, language, company, noInsert, noUpdate, noDelete, open, module, screenshot});
    // For --help or an unknown option process() ends the program here, before a database is opened
    // or a module loaded.
    cli.process(app);

    try {
        // Declaration order matters: window refers to loader and db, and locals are destroyed in
        // reverse, so the window goes first and the database last.
        HostDatabase db(cli.value(database));
        db.prepare(QString());
        db.loadRolePassword();
        ModuleLoader loader(cli.value(module));
        loader.load();

        HostMainWindow::Session session;
        session.language = cli.value(language).toInt();
        session.company = cli.value(company).toInt();
        session.noInsert = cli.isSet(noInsert);
        session.noUpdate = cli.isSet(noUpdate);
        session.noDelete = cli.isSet(noDelete);
        HostMainWindow window(db, loader, session);
        window.synchronize();
        // Without a window manager (Xvfb) maximising does nothing: take the screen ourselves.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window.resize(screen->availableSize());
        window.showMaximized();

        // The 1500 ms delay leaves room for the zero-delay opening queued below, so a screen
        // requested with --open can be up before the picture is taken.
        const QString shotPath = cli.value(screenshot);
        if (!shotPath.isEmpty())
            scheduleScreenshot(shotPath, 1500);
        // Opening is queued so that it happens inside app.exec(). A direct modal call would block
        // here before the main loop had started. Any value other than modal or nonmodal, including
        // the default none, opens nothing.
        const QString mode = cli.value(open);
        if (mode == QLatin1String("modal"))
            QTimer::singleShot(0, &window, [&window] { window.openDeliveryLocations(true); });
        else if (mode == QLatin1String("nonmodal"))
            QTimer::singleShot(0, &window, [&window] { window.openDeliveryLocations(false); });

        const int rc = app.exec();
        // The module is unloaded explicitly once the event loop has ended, while the window and
        // the database still exist.
        loader.unload();
        if (!shotPath.isEmpty())
            std::printf("%s\n", qPrintable(QFileInfo(shotPath).absoluteFilePath()));
        return rc;
    } catch (const std::exception& e) {
        // The stack has unwound by now, so window, loader and database are gone, but app and cli
        // were declared outside the try and the message box can still use them. A screenshot run
        // gets no box, because nobody may be there to dismiss it.
        std::fprintf(stderr, "norva-host: %s\n", e.what());
        if (cli.value(screenshot).isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Norva ERP"),
                                  QString::fromUtf8(e.what()));
        return 1;
    }
}
