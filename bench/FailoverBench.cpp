// From the primary killed (SIGKILL) to the first save that succeeds on the promoted standby:
// a location typed into the module's detail screen and saved with Grava, against a bare libpq
// client that retries the same insert with the same connection string. The standby is promoted
// as soon as the kill returns, the same way for both; after each measurement the killed server
// comes back as the new standby. Prints
//   ratio failover_save_vs_libpq <module over libpq>
//   figure failover_save_seconds <module's seconds> s
//   figure failover_libpq_seconds <libpq's seconds> s
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <stdexcept>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

const QString kScript = QStringLiteral(NORVA_SCRIPTS_DIR "/pg_standby_cluster.sh");

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

QString servers(const QString& action, const QString& dir) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"), {kScript, action, dir});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        fail(QStringLiteral("pg_standby_cluster.sh %1 falhou").arg(action));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QWidget* visible(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void click(QWidget* form, const char* button) {
    form->findChild<QAbstractButton*>(QLatin1String(button))->click();
}

// Typed as a user does: focus, keys, then the focus leaves (the edit writes its field).
void type(QWidget* form, const char* edit, const QString& text) {
    auto* e = form->findChild<QLineEdit*>(QLatin1String(edit));
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
}

// Runs `inside` in the detail screen that "Novo" of the list opens.
void inNewLocation(QWidget* list, const std::function<void(QWidget*)>& inside) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("F_Local_Entrega_Detalhe")) {
            poll.stop();
            inside(modal);
        }
    });
    poll.start();
    click(list, "B_Novo");
}

// Closes the error dialog of a failed attempt, so the next one can run.
struct ErrorCloser {
    ErrorCloser() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("F_Erro"))
                modal->close();
        });
        timer.start();
    }
    QTimer timer;
};

// Kills the primary, promotes the standby at once (in the background) and runs `save` until it
// succeeds; the seconds from the kill to that success.
double failoverThen(const QString& dir, const std::function<bool()>& save) {
    servers(QStringLiteral("kill-primary"), dir);
    QElapsedTimer clock;
    clock.start();
    QProcess promote;
    promote.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    promote.start(QStringLiteral("bash"), {kScript, QStringLiteral("promote"), dir});
    while (!save()) {
        if (clock.elapsed() > 120000)
            fail(QStringLiteral("nenhuma gravação depois da troca de servidor"));
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    promote.waitForFinished(180000);
    servers(QStringLiteral("rejoin"), dir);
    return seconds;
}

// A bare libpq client: one connection, the insert retried on a new connection until it works.
class BareClient {
public:
    explicit BareClient(const QString& connection)
        : m_connection(connection.toUtf8()) {}
    ~BareClient() { PQfinish(m_conn); }
    bool insert(int n) {
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            PQfinish(m_conn);
            m_conn = PQconnectdb(m_connection.constData());
            if (PQstatus(m_conn) != CONNECTION_OK) {
                lastError = QString::fromUtf8(PQerrorMessage(m_conn));
                QThread::msleep(20);
                return false;
            }
        }
        const QByteArray key = QByteArray::number(900000 + n);
        const QByteArray name = "Libpq " + QByteArray::number(n);
        const char* values[] = {key.constData(), name.constData()};
        PGresult* r = PQexecParams(
            m_conn,
            "INSERT INTO norva_mat.local_entrega (sequencial_local_entrega, descricao_local, "
            "endereco, cep, codigo_cidade, local_default) "
            "VALUES ($1, $2, 'Rua 1', '01310-100', 3550308, 0)",
            2, nullptr, values, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            lastError = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            QThread::msleep(20);
        return ok;
    }

    QString lastError;

private:
    QByteArray m_connection;
    PGconn* m_conn = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/norva-failover-bench-XXXXXX"));
    // The server user reaches the folder when this runs as root.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    const QString dir = root.filePath(QStringLiteral("servers"));
    int rc = 0;
    try {
        const QString connection =
            servers(QStringLiteral("start"), dir).split(QLatin1Char('\n')).last();
        HostDatabase db(connection);
        db.prepare(QString());
        // A user with every right: a session without one may do nothing.
        db.setUserRights(QStringLiteral("DEMO"), false, false, false);
        db.setSessionUser(QStringLiteral("DEMO"));
        db.setReconnectPatience(120000);
        ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
        loader.load();
        db.writeSessionRows(1, 1);
        loader.dbSync(db.handle());
        loader.openScreen(false);
        QWidget* list = visible(QStringLiteral("F_Local_Entrega"));
        if (!list)
            fail(QStringLiteral("a lista não abriu"));
        ErrorCloser errors;
        BareClient bare(connection);
        const int runs = 3;
        std::vector<double> module, libpq;
        for (int run = 1; run <= runs; ++run) {
            int n = run * 100;
            // Its connection may be to the server killed in the module's round: connected
            // again before the kill, as the module is.
            QElapsedTimer warm;
            warm.start();
            while (!bare.insert(n++))
                if (warm.elapsed() > 30000)
                    fail(QStringLiteral("o cliente libpq não grava: ") + bare.lastError);
            libpq.push_back(failoverThen(dir, [&] { return bare.insert(n++); }));

            bool saved = false;
            inNewLocation(list, [&](QWidget* d) {
                type(d, "DBEdit1", QStringLiteral("Troca %1").arg(run));
                type(d, "DBEdit5", QStringLiteral("3550308"));
                type(d, "DBEdit4", QStringLiteral("01310100"));
                module.push_back(failoverThen(dir, [&] {
                    click(d, "B_Grava");
                    return saved = !d->isVisible();
                }));
            });
            if (!saved)
                fail(QStringLiteral("a tela não gravou"));
        }
        const double m = median(module), b = median(libpq);
        std::printf("ratio failover_save_vs_libpq %.3f\n", m / b);
        std::printf("figure failover_save_seconds %.3f s\n", m);
        std::printf("figure failover_libpq_seconds %.3f s\n", b);
        loader.unload();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_failover: %s\n", e.what());
        rc = 1;
    }
    try {
        servers(QStringLiteral("stop"), dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_failover: %s\n", e.what());
    }
    return rc;
}
