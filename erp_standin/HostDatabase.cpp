#include "erp_standin/HostDatabase.h"

#include "erp_standin/DemoSeeder.h"
#include "erp_standin/schema/HostSchema.h"

#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Cursor.h"
#include "platform/db/HostHandle.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/engines/postgres/PostgresRoleCheck.h"
#include "platform/sql/SqlError.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

namespace norva::erp_standin {

namespace {

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// The ERP's data is the user's alone: a folder made for it and the database file (with the
// journal files SQLite makes beside it, which take the file's mode) are not readable by other
// local users. A folder that existed before is left as its owner set it.
void keepPrivate(const QFileInfo& info) {
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString file = info.absoluteFilePath();
    if (!info.exists()) {
        QFile create(file);
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            fail(QStringLiteral("Não foi possível criar o banco de dados \"%1\".").arg(file));
    }
    if (QFileInfo(file).ownerId() == ::getuid()) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (QFileInfo::exists(file + suffix))
                QFile::setPermissions(file + suffix, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

} // namespace

HostDatabase::HostDatabase(const QString& location)
    : m_location(location) {
    norva::erp_standin::HostSchema::installSqliteFunctions();
    const QString name = norva::platform::db::HostHandle::connectionName(handle());
    QString server;
    if (norva::platform::db::ConnectionString::isPostgres(location)) {
        // Only the text without the password is kept: it is what the status bar, messages and the
        // session rows show. The password (when the string carries one) goes to the connection
        // alone; otherwise libpq takes it from PGPASSWORD, the password file or the service file,
        // as every PostgreSQL client does.
        m_location = norva::platform::db::ConnectionString::parse(location).withoutPassword();
        m_serverName = m_location;
        server = location;
    } else {
        const QFileInfo info(location);
        if (info.exists() && !info.isFile())
            fail(QStringLiteral("\"%1\" não é um arquivo de banco de dados.").arg(location));
        keepPrivate(info);
        m_serverName = QStringLiteral("sqlite:") + info.absoluteFilePath();
        server = m_serverName;
    }
    m_db = norva::platform::db::ConnectionFactory::addDatabase(server, name);
    if (!m_db.open()) {
        const QString msg = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                 .arg(shownLocation(), msg));
    }
    m_host = std::make_unique<norva::platform::db::Database>();
    m_host->setAliasName(alias());
    try {
        m_host->adoptHandle(handle());
        m_host->connection().shareWithWorkstations();
        norva::platform::db::HostHandle::publishReconnect(
            handle(), {[this] { reopen(); }, [this] { restoreSession(); }});
    } catch (...) {
        m_host.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
}

HostDatabase::~HostDatabase() {
    norva::platform::db::HostHandle::withdrawReconnect(handle());
    const QString name = m_db.connectionName();
    m_host.reset();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

QString HostDatabase::shownLocation() const {
    return m_location;
}

void HostDatabase::reopen() {
    // The user waits on the screen he acted on: a short wait with the hourglass, then the
    // message of the error dialog if the server does not come back.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer waited;
    waited.start();
    m_db.close();
    while (!m_db.open()) {
        if (waited.elapsed() >= m_reconnectPatienceMs) {
            if (gui)
                QGuiApplication::restoreOverrideCursor();
            throw norva::platform::db::SqlError(
                QStringLiteral("O servidor de banco de dados não responde; nada foi gravado. "
                               "Tente novamente em instantes. (%1: %2)")
                    .arg(shownLocation(), m_db.lastError().text().simplified()),
                QStringLiteral("08001"));
        }
        // A standby takes a second or two to take over: tried often at first, then less.
        QThread::msleep(waited.elapsed() < 5000 ? 100 : 500);
    }
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

void HostDatabase::restoreSession() {
    // What the engine was set to is the connection's own: the new one is set again.
    m_host->connection().shareWithWorkstations();
    if (!m_sessionUser.isEmpty())
        setSessionUser(m_sessionUser);
    // Else the history of the new session's changes names the client's address.
    if (!m_sessionWorkstation.isEmpty())
        setWorkstation(m_sessionWorkstation);
    if (m_sessionCompany != 0)
        setCompany(m_sessionCompany);
}

void HostDatabase::exec(const QString& sql, const QVariantList& params) {
    norva::platform::db::Query q;
    q.setDatabaseName(alias());
    q.setSqlText(sql);
    for (int i = 0; i < params.size() && i < q.paramCount(); ++i)
        q.param(i).setValue(params.at(i));
    q.execSql();
}

void HostDatabase::prepare(const QString& seedDirectory) {
    try {
        norva::erp_standin::HostSchema::ensure(m_host->connection());
        DemoSeeder(*this).seedIfEmpty(seedDirectory);
    } catch (const std::exception& e) {
        fail(QStringLiteral("O banco de dados \"%1\" não pôde ser preparado: %2")
                 .arg(shownLocation(), QString::fromUtf8(e.what())));
    }
}

void HostDatabase::writeSessionRows(int language, int company) {
    const bool own = !m_host->inTransaction();
    if (own)
        m_host->startTransaction();
    try {
        replaceSessionRows(language, company);
        if (own)
            m_host->commit();
    } catch (...) {
        if (own)
            m_host->rollback();
        throw;
    }
}

void HostDatabase::replaceSessionRows(int language, int company) {
    exec(QStringLiteral("delete norva.norva_session where name like '*BDE*%'"));
    const QString& server = m_serverName;
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("LANGDRIVER"), QStringLiteral("BLLT1PT0")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)}};
    int order = 1;
    for (const auto& [name, value] : rows)
        exec(QStringLiteral("insert into norva.norva_session (name, c_value, n_value) "
                            "values (:name, :valor, :ordem)"),
             {QStringLiteral("*BDE*") + name, value, order++});
}

void HostDatabase::loadRolePassword() {
    const QString password = qEnvironmentVariable("NORVA_ROLE_PASSWORD");
    if (!norva::erp_standin::HostSchema::keepsRolePasswordOnServer(m_host->connection())) {
        norva::erp_standin::HostSchema::loadRolePasswordFromEnvironment();
        return;
    }
    // The server keeps a verifier, made here so that the password never travels (a statement
    // log would record it) and what it keeps enables nothing by itself. Only the schema's owner
    // may set it: this is the demo host playing the deployment step.
    if (password.isEmpty())
        return;
    // A workstation's login leaves the secret as the owner set it.
    {
        const auto may = m_host->connection().cursor(
            {QStringLiteral("SELECT has_function_privilege("
                            "'norva.define_role_password(text, text)', 'EXECUTE')"),
             {},
             {}});
        QVector<QVariant> row;
        if (!may->fetch(row) || !row.value(0).toBool())
            return;
    }
    exec(
        QStringLiteral("SELECT NORVA.DEFINE_ROLE_PASSWORD(:papel, :senha) FROM DUAL"),
        {QStringLiteral("NORVA_USER"), norva::platform::db::PostgresRoleCheck::verifier(password)});
}

void HostDatabase::setUserRights(const QString& user, bool noInsert, bool noUpdate, bool noDelete) {
    // A workstation's login reads the rights and may not write them: rights that are already as
    // asked are left alone.
    {
        norva::platform::db::Query q;
        q.setDatabaseName(alias());
        q.setSqlText(QStringLiteral("SELECT NO_INSERT, NO_UPDATE, NO_DELETE FROM "
                                    "NORVA.USUARIO_DIREITO WHERE USUARIO = :usuario"));
        q.param(0).setValue(user);
        q.open();
        if (!q.eof() && q.fieldValue(0).toInt() == int(noInsert) &&
            q.fieldValue(1).toInt() == int(noUpdate) && q.fieldValue(2).toInt() == int(noDelete))
            return;
    }
    exec(QStringLiteral("delete norva.usuario_direito where usuario = :usuario"), {user});
    exec(QStringLiteral(
             "insert into norva.usuario_direito (usuario, no_insert, no_update, no_delete) "
             "values (:usuario, :ni, :nu, :nd)"),
         {user, int(noInsert), int(noUpdate), int(noDelete)});
}

void HostDatabase::setSessionUser(const QString& user) {
    m_sessionUser = user;
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_USUARIO(:usuario); END;"), {user});
}

void HostDatabase::setWorkstation(const QString& name) {
    m_sessionWorkstation = name;
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_ESTACAO(:estacao); END;"), {name});
}

int HostDatabase::applyHistoryRetention() {
    norva::platform::db::Query q;
    q.setDatabaseName(alias());
    q.setSqlText(QStringLiteral("SELECT NORVA_HIST.PKG_HISTORICO.APLICA_RETENCAO FROM DUAL"));
    q.open();
    return q.eof() ? 0 : q.fieldValue(0).toInt();
}

void HostDatabase::setCompany(int company) {
    m_sessionCompany = company;
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"), {double(company)});
}

} // namespace norva::erp_standin
