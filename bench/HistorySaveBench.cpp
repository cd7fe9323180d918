// What the change history costs a save: "Grava" on the detail screen of a changed location, with
// the database's history triggers against the same save with the triggers taken away, on one
// database, alternating. SQLite's file lives beside the program, on a real disk, as the host's
// does; PostgreSQL is the throwaway cluster of NORVA_TEST_PG, when there is one.
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <memory>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

constexpr int kSaves = 15;
constexpr int kRounds = 7;

QWidget* visible(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void run(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        std::fprintf(stderr, "bench_history_save: %s: %s\n", qPrintable(sql),
                     qPrintable(q.lastError().text()));
}

// Switches the history triggers off and on again. On SQLite they are dropped and created again
// from their own text, so each switch happens only when the state changes: a second CREATE or
// DROP is an error that would only clutter the output.
class Triggers {
public:
    explicit Triggers(HostDatabase& host)
        : m_db(host.connection())
        , m_sqlite(m_db.driverName() == QLatin1String("QSQLITE")) {
        if (!m_sqlite)
            return;
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                              "name LIKE 'NORVA_MAT.LOCAL_ENTREGA_HIST_%'"));
        while (q.next())
            m_ddl.append({q.value(0).toString(), q.value(1).toString()});
    }
    void set(bool on) {
        if (on == m_on)
            return;
        m_on = on;
        if (!m_sqlite) {
            run(m_db, QStringLiteral("ALTER TABLE norva_mat.local_entrega %1 TRIGGER "
                                     "local_entrega_historico")
                          .arg(on ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")));
            return;
        }
        for (const auto& [name, ddl] : m_ddl)
            run(m_db, on ? ddl : QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
    }
    bool found() const { return !m_sqlite || m_ddl.size() == 3; }

private:
    QSqlDatabase m_db;
    bool m_sqlite;
    bool m_on = true; // the schema creates them
    QList<std::pair<QString, QString>> m_ddl;
};

// Types into an edit of the detail screen as a user does, leaving the focus in it.
void type(QWidget* screen, const char* edit, const QString& text) {
    auto* e = screen->findChild<QLineEdit*>(QLatin1String(edit));
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
}

// Seconds per "Grava" of a location whose district was changed in the detail screen.
double secondsPerSave(QWidget* list, int& serial) {
    double total = 0;
    for (int i = 0; i < kSaves; ++i) {
        const QString bairro = QStringLiteral("Bairro %1").arg(++serial);
        QTimer::singleShot(0, [&] {
            QWidget* d = visible("F_Local_Entrega_Detalhe");
            if (!d)
                return;
            type(d, "DBEdit3", bairro);
            auto* grava = d->findChild<QAbstractButton*>(QStringLiteral("B_Grava"));
            total += medianSeconds(1, [&] { grava->click(); });
        });
        list->findChild<QAbstractButton*>(QStringLiteral("B_Altera"))->click();
    }
    return total / kSaves;
}

// The ratio with over without, and the two times in milliseconds.
struct Result {
    double with = 0;
    double without = 0;
    double ratio = 0;
};

Result measure(ModuleLoader& module, HostDatabase& host) {
    Triggers triggers(host);
    if (!triggers.found())
        std::fprintf(stderr, "bench_history_save: history triggers not found\n");
    host.writeSessionRows(1, 1);
    module.dbSync(host.handle());
    module.openScreen(false);
    QWidget* list = visible("F_Local_Entrega");
    if (!list) {
        std::fprintf(stderr, "bench_history_save: the list did not open\n");
        return {};
    }
    int serial = 0;
    secondsPerSave(list, serial); // warm-up: fonts, statements, the file cache
    std::vector<double> with, without, ratios;
    for (int r = 0; r < kRounds; ++r) {
        // Alternating which goes first, so a busy neighbour weighs on both alike.
        const bool first = r % 2 == 0;
        triggers.set(first);
        const double a = secondsPerSave(list, serial);
        triggers.set(!first);
        const double b = secondsPerSave(list, serial);
        with.push_back(first ? a : b);
        without.push_back(first ? b : a);
        ratios.push_back(with.back() / without.back());
    }
    triggers.set(true);
    list->close();
    // A save that never reached the database would time nothing but the screen.
    const bool sqlite = host.connection().driverName() == QLatin1String("QSQLITE");
    QSqlQuery saved(host.connection());
    saved.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BAIRRO = ?")
                      .arg(sqlite ? QStringLiteral("\"NORVA_MAT.LOCAL_ENTREGA\"")
                                  : QStringLiteral("norva_mat.local_entrega")));
    saved.addBindValue(QStringLiteral("Bairro %1").arg(serial));
    if (!saved.exec() || !saved.next() || saved.value(0).toInt() != 1) {
        std::fprintf(stderr, "bench_history_save: the last save is not in the database\n");
        return {};
    }
    return {median(with) * 1e3, median(without) * 1e3, median(ratios)};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The hosts outlive the module, which holds their connections until it unloads.
    std::unique_ptr<HostDatabase> sqliteHost, pgHost;
    ModuleLoader module(QStringLiteral(NORVA_MODULE_PATH));
    module.load();

    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/history-XXXXXX"));
    sqliteHost = std::make_unique<HostDatabase>(dir.filePath(QStringLiteral("host.db")));
    sqliteHost->prepare(QString());
    // A user with every right: a session without one may do nothing.
    sqliteHost->setUserRights(QStringLiteral("DEMO"), false, false, false);
    sqliteHost->setSessionUser(QStringLiteral("DEMO"));
    int status = 0;
    const Result r = measure(module, *sqliteHost);
    if (r.ratio > 0) {
        std::printf("figure save_with_history_ms %.2f ms\n", r.with);
        std::printf("figure save_without_history_ms %.2f ms\n", r.without);
        std::printf("ratio save_with_history_vs_without %.3f\n", r.ratio);
    } else {
        status = 1;
    }

    const QString server = qEnvironmentVariable("NORVA_TEST_PG");
    const QString name = QStringLiteral("norva_bench_history_%1").arg(app.applicationPid());
    QSqlDatabase admin;
    if (!server.isEmpty()) {
        admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench.admin"));
        const QUrl url(server);
        admin.setHostName(url.host());
        admin.setPort(url.port());
        admin.setUserName(url.userName());
        admin.setPassword(url.password());
        admin.setDatabaseName(url.path().mid(1));
    }
    if (admin.isValid() && admin.open()) {
        run(admin, QStringLiteral("CREATE DATABASE ") + name);
        QUrl target(server);
        target.setPath(QLatin1Char('/') + name);
        pgHost = std::make_unique<HostDatabase>(target.toString());
        pgHost->prepare(QString());
        // A user with every right: a session without one may do nothing.
        pgHost->setUserRights(QStringLiteral("DEMO"), false, false, false);
        pgHost->setSessionUser(QStringLiteral("DEMO"));
        const Result p = measure(module, *pgHost);
        if (p.ratio > 0) {
            std::printf("figure save_with_history_pg_ms %.2f ms\n", p.with);
            std::printf("figure save_without_history_pg_ms %.2f ms\n", p.without);
            std::printf("ratio save_with_history_vs_without_pg %.3f\n", p.ratio);
        } else {
            status = 1;
        }
    }
    module.unload();
    pgHost.reset();
    sqliteHost.reset();
    if (admin.isOpen()) {
        run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.close();
    }
    admin = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench.admin"));
    return status;
}
