// A shared PostgreSQL server, tried as a plain login and as a person looking at the screen, the
// process list and the server's log: the role secret holds, and no password shows.
#include "tests/support/HostFixture.h"

#include "erp_standin/HostMainWindow.h"
#include "erp_standin/ModuleLoader.h"

#include "platform/dataset/Database.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/HostHandle.h"
#include "platform/engines/postgres/PostgresRoleCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::HostMainWindow;
using norva::erp_standin::ModuleLoader;

using norva::platform::db::ConnectionString;
using norva::platform::db::Database;
using norva::platform::db::HostHandle;
using norva::platform::db::Query;
using norva::testsupport::EngineDatabase;
using norva::testsupport::TestEngine;

namespace {

// Every character that breaks a hand-made reading of a connection string.
const QString kLoginPassword = QStringLiteral("L0g#n/p?w@d:x");
const QString kRolePassword = QStringLiteral("R0le#/?@:SECRET");

QString quoted(QString v) {
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

class ServerSecretsPostgreSQL : public ::testing::Test {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(TestEngine::PostgreSQL);
        server = std::make_unique<EngineDatabase>(TestEngine::PostgreSQL, &HostFixture::demoHost());
        login = QStringLiteral("norva_plain_%1").arg(QCoreApplication::applicationPid());
        owner(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
        owner(
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(login, quoted(kLoginPassword)));
        // What a workstation's login has: the schemas and their rows, nothing of the owner's.
        owner(QStringLiteral("GRANT USAGE ON SCHEMA norva, norva_fis, norva_fin, norva_mat TO %1")
                  .arg(login));
        owner(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
                             "norva, norva_fis, norva_fin, norva_mat TO %1")
                  .arg(login));
        owner(QStringLiteral("ALTER ROLE %1 SET log_statement = 'all'").arg(login));
        // The deployment step: the owner sets the secret, sending only its hash.
        owner(QStringLiteral("SELECT norva.define_role_password('NORVA_USER', %1)")
                  .arg(quoted(norva::platform::db::PostgresRoleCheck::hash(kRolePassword))));
        // The plain login's address, its password in the string.
        ConnectionString base = ConnectionString::parse(server->location());
        address = base.withoutPassword() +
                  QStringLiteral(" user=%1 password=%2").arg(login, quoted(kLoginPassword));
    }
    void TearDown() override {
        if (!server)
            return;
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QLatin1String("plain")))
                QSqlDatabase::removeDatabase(name);
        }
        server.reset();
        // The database went with the fixture; the login is the cluster's.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("norva.test.admin")));
        q.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
    }
    void owner(const QString& sql) { server->exec(sql); }

    QSqlDatabase plain(const QString& name) {
        QSqlDatabase db = norva::platform::db::ConnectionFactory::addDatabase(address, name);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }
    static bool run(QSqlDatabase& db, const QString& sql, QString* error = nullptr) {
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        if (error)
            *error = q.lastError().text();
        return ok;
    }
    static bool roleOn(QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT norva.role_enabled('NORVA_USER')")));
        return q.next() && q.value(0).toBool();
    }

    std::unique_ptr<EngineDatabase> server;
    QString login;
    QString address;
};

TEST_F(ServerSecretsPostgreSQL, APlainLoginCannotSetReadOrBypassTheRoleSecret) {
    const QString stored =
        server
            ->scalar(QStringLiteral(
                "SELECT hash FROM norva_privado.role_secret WHERE role_name = 'NORVA_USER'"))
            .toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$2a$10$"))) << stored.toStdString();

    QSqlDatabase db = plain(QStringLiteral("plain_attack"));
    const char* const refused[] = {
        "SELECT norva.define_role_password('NORVA_USER', 'tomada')",
        "SELECT norva.define_role_password('NORVA_USER', '')",
        "SELECT * FROM norva_privado.role_secret",
        "UPDATE norva_privado.role_secret SET hash = 'x'",
        "DELETE FROM norva_privado.role_secret",
        "INSERT INTO norva_privado.papel_sessao VALUES (norva.sessao(), 'NORVA_USER')",
        "SELECT norva.enable_role('NORVA_USER')",
        "SELECT * FROM norva_privado.papel_desafio",
        "SELECT * FROM norva_privado.sessao_parametro",
        "SELECT norva.set_role('NORVA_USER', 'errada')",
        "SELECT norva.set_role('NORVA_USER', NULL)",
        "SELECT norva.set_role_proof('NORVA_USER', 'abc')",
        "SET ROLE norva_user",
        "CREATE OR REPLACE FUNCTION norva.role_enabled(role_name TEXT) RETURNS BOOLEAN "
        "LANGUAGE sql AS 'SELECT TRUE'",
        "CREATE FUNCTION public.crypt(TEXT, TEXT) RETURNS TEXT LANGUAGE sql AS 'SELECT $2'",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(run(db, QString::fromUtf8(sql)));
        EXPECT_FALSE(roleOn(db));
    }
    // A setting of the session proves nothing.
    EXPECT_TRUE(run(db, QStringLiteral("SELECT set_config('norva.roles', 'NORVA_USER', false)")));
    EXPECT_FALSE(roleOn(db));

    // The secret is as the owner set it: the right password still enables the role, through the
    // module's statement, and only for this session.
    EXPECT_EQ(server
                  ->scalar(QStringLiteral(
                      "SELECT hash FROM norva_privado.role_secret WHERE role_name = 'NORVA_USER'"))
                  .toString(),
              stored);
    QSqlDatabase other = plain(QStringLiteral("plain_other"));
    Database component;
    component.setAliasName(QStringLiteral("Estacao_Plain"));
    const QString handleName = HostHandle::connectionName(quintptr(&component));
    QSqlDatabase adopted = QSqlDatabase::cloneDatabase(db, handleName);
    ASSERT_TRUE(adopted.open());
    component.adoptHandle(quintptr(&component));
    Query q;
    q.setDatabaseName(QStringLiteral("Estacao_Plain"));
    q.setSql({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY errada")});
    EXPECT_THROW(q.execSql(), norva::platform::db::SqlError);
    EXPECT_FALSE(roleOn(adopted));
    q.setSql({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY ") + kRolePassword});
    q.execSql();
    EXPECT_TRUE(roleOn(adopted));
    EXPECT_FALSE(roleOn(other));
    component.releaseHandle();
    adopted.close();
    adopted = QSqlDatabase();
    QSqlDatabase::removeDatabase(handleName);
}

// The server's statement log (every statement of the login) holds neither password.
TEST_F(ServerSecretsPostgreSQL, TheStatementLogHoldsNoPassword) {
    QSqlDatabase db = plain(QStringLiteral("plain_log"));
    Database component;
    component.setAliasName(QStringLiteral("Estacao_Log"));
    const QString handleName = HostHandle::connectionName(quintptr(&component));
    {
        QSqlDatabase adopted = QSqlDatabase::cloneDatabase(db, handleName);
        ASSERT_TRUE(adopted.open());
        component.adoptHandle(quintptr(&component));
        Query q;
        q.setDatabaseName(QStringLiteral("Estacao_Log"));
        q.setSql({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY ") + kRolePassword});
        q.execSql();
        component.releaseHandle();
        adopted.close();
    }
    QSqlDatabase::removeDatabase(handleName);
    const QString dataDir = server->scalar(QStringLiteral("SHOW data_directory")).toString();
    QFile log(dataDir + QStringLiteral("/../server.log"));
    if (!log.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "o log do servidor não está em " << log.fileName().toStdString();
    QThread::msleep(200); // the server writes its log on its own time
    const QString text = QString::fromUtf8(log.readAll());
    ASSERT_TRUE(text.contains(QStringLiteral("SET_ROLE_PROOF"), Qt::CaseInsensitive))
        << "the login's statements are not in the log";
    EXPECT_FALSE(text.contains(kRolePassword));
    EXPECT_FALSE(text.contains(QStringLiteral("R0le#")));
    EXPECT_FALSE(text.contains(kLoginPassword));
}

// The host given the password in its connection string: not in its window, its messages or
// the process list.
TEST_F(ServerSecretsPostgreSQL, TheHostNeverShowsTheLoginPassword) {
    {
        HostDatabase db(address);
        EXPECT_FALSE(db.location().contains(QStringLiteral("L0g#"))) << db.location().toStdString();
        ModuleLoader loader(ModuleLoader::defaultPath());
        HostMainWindow window(db, loader, HostMainWindow::Session{});
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_FALSE(label->text().contains(QStringLiteral("L0g#")))
                    << label->text().toStdString();
            }
        }
        EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("L0g#")));
    }
    // A database that does not exist: the message names the place, not the password.
    const QString missing = address + QStringLiteral(" dbname=nao_existe");
    try {
        HostDatabase db(missing);
        ADD_FAILURE() << "opened a missing database";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nao_existe")));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("L0g#"))) << e.what();
    }
    Database own;
    own.setAliasName(QStringLiteral("Proprio"));
    own.setParams({QStringLiteral("SERVER NAME=") + missing});
    try {
        own.open();
        ADD_FAILURE() << "opened a missing database";
    } catch (const norva::platform::db::SqlError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("L0g#"))) << e.what();
    }

    // The host program with the password on its command line: blanked as soon as it is read
    // (once it is connected, its command line shows no password).
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString shot = QDir::temp().filePath(
        QStringLiteral("norva-secrets-%1.png").arg(QCoreApplication::applicationPid()));
    host.start(QStringLiteral(NORVA_HOST_PROGRAM),
               {QStringLiteral("--database"), address, QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(host.waitForStarted(30000));
    bool connected = false;
    for (int i = 0; i < 600 && !connected && host.state() == QProcess::Running; ++i) {
        connected = server
                        ->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                "usename = '%1'")
                                     .arg(login))
                        .toInt() > 0;
        if (!connected)
            QThread::msleep(50);
    }
    ASSERT_TRUE(connected);
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(host.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray shown = cmdline.readAll();
    EXPECT_TRUE(shown.contains("--database"));
    EXPECT_FALSE(shown.contains("L0g#")) << shown.toStdString();
    EXPECT_TRUE(host.waitForFinished(120000));
    QFile::remove(shot);
}

} // namespace
