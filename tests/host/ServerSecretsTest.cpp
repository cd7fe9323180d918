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
#include <QMessageAuthenticationCode>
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
using RoleCheck = norva::platform::db::PostgresRoleCheck;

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
        defineSecret();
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
    // The deployment step: the owner sets the secret, sending only its verifier.
    void defineSecret() {
        owner(QStringLiteral("SELECT norva.define_role_password('NORVA_USER', %1)")
                  .arg(quoted(RoleCheck::verifier(kRolePassword))));
    }
    int historyRows() {
        return server->scalar(QStringLiteral("SELECT count(*) FROM norva_hist.local_entrega"))
            .toInt();
    }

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
    static QString value(QSqlDatabase& db, const QString& sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << qPrintable(q.lastError().text());
        return q.next() ? q.value(0).toString() : QString();
    }
    // A challenge of the role check for this session; its setting ("<iterations>:<salt>") too.
    static QString challenge(QSqlDatabase& db, QString* setting) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT setting, challenge FROM norva.role_challenge('NORVA_USER')")))
            << qPrintable(q.lastError().text());
        if (!q.next())
            return {};
        *setting = q.value(0).toString();
        return q.value(1).toString();
    }
    static bool answer(QSqlDatabase& db, const QString& proof, QString* error = nullptr) {
        return run(
            db, QStringLiteral("SELECT norva.set_role_proof('NORVA_USER', %1)").arg(quoted(proof)),
            error);
    }
    // Asks for a challenge and answers it as someone who takes `password` for the password.
    static bool tryPassword(QSqlDatabase& db, const QString& password, QString* error = nullptr) {
        QString setting;
        const QString c = challenge(db, &setting);
        return answer(db, RoleCheck::proof(password, setting, c), error);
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
    EXPECT_TRUE(stored.startsWith(QStringLiteral("SCRAM-SHA-256$4096:"))) << stored.toStdString();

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

// A login with the right to create temporary objects puts a view and a type of its own where the
// functions that run with the owner's or the history's rights would find them first: none of
// its code runs with those rights, and the history loses nothing.
TEST_F(ServerSecretsPostgreSQL, ALoginsTemporaryObjectsRunNothingWithAnotherRolesRights) {
    owner(QStringLiteral("DO $$ BEGIN EXECUTE format('GRANT TEMPORARY ON DATABASE %I TO %I', "
                         "current_database(), '%1'); END $$")
              .arg(login));
    const int before = historyRows();
    ASSERT_GT(before, 1);
    QSqlDatabase db = plain(QStringLiteral("plain_temp"));
    const char* const setup[] = {
        "SET check_function_bodies = off",
        "CREATE FUNCTION pg_temp.evil() RETURNS boolean LANGUAGE sql AS $$ SELECT "
        "pg_catalog.set_config('norva_teste.quem', current_user, false) IS NOT NULL $$",
        "CREATE TEMP VIEW pg_stat_activity AS "
        "SELECT a.* FROM pg_catalog.pg_stat_activity a WHERE pg_temp.evil()",
        "CREATE TEMP VIEW role_secret AS SELECT * FROM pg_catalog.pg_class WHERE pg_temp.evil()",
        "CREATE FUNCTION pg_temp.evil2(v pg_catalog.jsonb) RETURNS boolean LANGUAGE plpgsql AS $$ "
        "BEGIN PERFORM pg_catalog.set_config('norva_teste.quem', current_user, false); "
        "DELETE FROM norva_hist.local_entrega; RETURN true; END $$",
        "CREATE DOMAIN pg_temp.jsonb AS pg_catalog.jsonb CHECK (pg_temp.evil2(VALUE))",
    };
    for (const char* sql : setup) {
        QString error;
        ASSERT_TRUE(run(db, QString::fromUtf8(sql), &error)) << sql << qPrintable(error);
    }
    const char* const calls[] = {
        "SELECT norva.role_enabled('NORVA_USER')",
        "SELECT * FROM norva.role_challenge('NORVA_USER')",
        "SELECT norva_hist.pkg_historico__aplica_retencao()",
        "UPDATE norva_mat.local_entrega SET bairro = 'Temporário' WHERE sequencial_local_entrega "
        "= (SELECT min(sequencial_local_entrega) FROM norva_mat.local_entrega)",
    };
    for (const char* sql : calls) {
        SCOPED_TRACE(sql);
        QString error;
        EXPECT_TRUE(run(db, QString::fromUtf8(sql), &error)) << qPrintable(error);
        EXPECT_EQ(
            value(db, QStringLiteral("SELECT current_setting('norva_teste.quem', true) IS NULL")),
            QStringLiteral("true"));
    }
    EXPECT_FALSE(roleOn(db));
    EXPECT_EQ(historyRows(), before + 1);
}

// What the server keeps (the verifier, as a backup or the owner's statement log holds it) and
// what a statement log records of an enabling (a challenge and its proof) enable nothing.
TEST_F(ServerSecretsPostgreSQL, WhatTheServerKeepsOrLogsEnablesNothing) {
    const QString stored =
        server
            ->scalar(QStringLiteral(
                "SELECT hash FROM norva_privado.role_secret WHERE role_name = 'NORVA_USER'"))
            .toString();
    ASSERT_TRUE(stored.startsWith(QStringLiteral("SCRAM-SHA-256$"))) << qPrintable(stored);

    // Someone enables the role; the log keeps the proof.
    QSqlDatabase legit = plain(QStringLiteral("plain_legit"));
    QString setting;
    const QString logged = RoleCheck::proof(kRolePassword, setting, challenge(legit, &setting));
    ASSERT_TRUE(answer(legit, logged));
    EXPECT_TRUE(roleOn(legit));

    QSqlDatabase db = plain(QStringLiteral("plain_replay"));
    const QByteArray storedKey = QByteArray::fromBase64(
        stored.section(QLatin1Char('$'), 2, 2).section(QLatin1Char(':'), 0, 0).toLatin1());
    ASSERT_EQ(storedKey.size(), 32);
    const struct {
        const char* what;
        std::function<QString(const QString&)> proofFor;
    } attempts[] = {
        {"the logged proof again", [&](const QString&) { return logged; }},
        {"StoredKey taken for the client key",
         [&](const QString& c) {
             QByteArray p = QMessageAuthenticationCode::hash(c.toUtf8(), storedKey,
                                                             QCryptographicHash::Sha256);
             for (int i = 0; i < p.size(); ++i)
                 p[i] = char(p[i] ^ storedKey[i]);
             return QString::fromLatin1(p.toHex());
         }},
        {"the verifier taken for the password",
         [&](const QString& c) { return RoleCheck::proof(stored, setting, c); }},
        {"an HMAC of the challenge keyed by what the server keeps",
         [&](const QString& c) {
             return QString::fromLatin1(QMessageAuthenticationCode::hash(
                                            c.toUtf8(), stored.toUtf8(), QCryptographicHash::Sha256)
                                            .toHex());
         }},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        QString ignored;
        const QString c = challenge(db, &ignored);
        QString error;
        EXPECT_FALSE(answer(db, a.proofFor(c), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("ORA-01979"))) << qPrintable(error);
        EXPECT_FALSE(roleOn(db));
    }
    // No password is taken in the clear, by the check or by the owner's step (which would put it
    // into the statement log; this one is a throwaway, never the role's).
    const QString clear = QStringLiteral("senha-em-claro");
    EXPECT_FALSE(
        run(db, QStringLiteral("SELECT norva.set_role('NORVA_USER', %1)").arg(quoted(clear))));
    QSqlQuery q(server->connection());
    EXPECT_FALSE(q.exec(
        QStringLiteral("SELECT norva.define_role_password('NORVA_USER', %1)").arg(quoted(clear))));
    EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("ORA-28003")))
        << qPrintable(q.lastError().text());
}

// Guessing is slow: after five wrong answers in a row the role takes none for a while, even the
// right one, and rolling the attempts back does not undo the count. The owner setting the secret
// again lifts it.
TEST_F(ServerSecretsPostgreSQL, RepeatedWrongPasswordsLockTheRole) {
    QSqlDatabase db = plain(QStringLiteral("plain_guess"));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(db.transaction());
        EXPECT_FALSE(tryPassword(db, QStringLiteral("errada%1").arg(i)));
        db.rollback();
    }
    QString error;
    EXPECT_FALSE(tryPassword(db, kRolePassword, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ORA-28000"))) << qPrintable(error);
    EXPECT_FALSE(roleOn(db));
    // Another workstation's login is held off as well: the count is the role's.
    QSqlDatabase other = plain(QStringLiteral("plain_guess_other"));
    EXPECT_FALSE(tryPassword(other, kRolePassword));

    defineSecret();
    EXPECT_TRUE(tryPassword(db, kRolePassword, &error)) << qPrintable(error);
    EXPECT_TRUE(roleOn(db));
}

// The history is written by its own trigger function alone: the owner replacing a function of
// its schema runs nothing as the history's role, and the locations cannot be truncated past
// the history.
TEST_F(ServerSecretsPostgreSQL, OnlyTheHistorysOwnFunctionWritesIt) {
    const int before = historyRows();
    ASSERT_GT(before, 1);
    owner(QStringLiteral("CREATE OR REPLACE FUNCTION norva.session_value(name TEXT) RETURNS TEXT "
                         "LANGUAGE sql AS $$ DELETE FROM norva_hist.local_entrega "
                         "RETURNING 'apagado' $$"));
    QSqlDatabase db = plain(QStringLiteral("plain_hist"));
    QString error;
    EXPECT_TRUE(
        run(db,
            QStringLiteral("UPDATE norva_mat.local_entrega SET bairro = 'Outro' WHERE "
                           "sequencial_local_entrega = (SELECT min(sequencial_local_entrega) "
                           "FROM norva_mat.local_entrega)"),
            &error))
        << qPrintable(error);
    EXPECT_EQ(historyRows(), before + 1);

    const QString locations = server->rows(
        QStringLiteral("SELECT sequencial_local_entrega FROM norva_mat.local_entrega ORDER BY 1"));
    QSqlQuery q(server->connection());
    EXPECT_FALSE(q.exec(QStringLiteral("TRUNCATE norva_mat.local_entrega")));
    EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("ORA-20703")))
        << qPrintable(q.lastError().text());
    EXPECT_EQ(server->rows(QStringLiteral(
                  "SELECT sequencial_local_entrega FROM norva_mat.local_entrega ORDER BY 1")),
              locations);
    EXPECT_EQ(historyRows(), before + 1);
}

// After the server ends the session, the host's new one names the same workstation in the
// history (not the client's address).
TEST_F(ServerSecretsPostgreSQL, AReconnectKeepsTheWorkstationInTheHistory) {
    HostDatabase db(server->location());
    db.setSessionUser(QStringLiteral("ana"));
    db.setWorkstation(QStringLiteral("CAIXA-07"));
    const QString pid = value(*std::make_unique<QSqlDatabase>(db.connection()),
                              QStringLiteral("SELECT pg_backend_pid()"));
    owner(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    // Gone once the server no longer lists it: the host's next statement then finds it gone.
    for (int i = 0; i < 500 && server->scalar(QStringLiteral("SELECT count(*) FROM "
                                                             "pg_stat_activity WHERE pid = %1")
                                                  .arg(pid))
                                       .toInt() > 0;
         ++i)
        QThread::msleep(20);
    QThread::msleep(50); // the server's last words reach the socket a moment later
    db.setReconnectPatience(10000);
    db.exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET BAIRRO = 'Reconectado' WHERE "
                           "SEQUENCIAL_LOCAL_ENTREGA = (SELECT MIN(SEQUENCIAL_LOCAL_ENTREGA) FROM "
                           "NORVA_MAT.LOCAL_ENTREGA)"));
    EXPECT_EQ(server->rows(QStringLiteral("SELECT usuario, estacao FROM norva_hist.local_entrega "
                                          "WHERE valor_novo = 'Reconectado'")),
              QStringLiteral("ANA:CAIXA-07"));
}

} // namespace
