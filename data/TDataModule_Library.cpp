#include "data/TDataModule_Library.h"

#include "data/DeploymentSettings.h"

#include "platform/dataset/Query.h"
#include "platform/db/StatementBudget.h"
#include "platform/sql/SqlError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace norva::data {

using platform::db::Query;

namespace {
TDataModule_Library* g_current = nullptr;
}

TDataModule_Library* TDataModule_Library::current() {
    return g_current;
}

TDataModule_Library::TDataModule_Library(QObject* owner, ErrorReporter reportError,
                                         const QString& hostDirectory)
    : QObject(owner)
    , m_reportError(std::move(reportError))
    , m_hostDirectory(hostDirectory) {
    setObjectName(QStringLiteral("DataModule_Library"));
    g_current = this;
    siLangDispatcher_Main = new platform::i18n::LanguageDispatcher(
        {QStringLiteral("local_entrega"), QStringLiteral("norva_platform")},
        {{QStringLiteral("Portuguese"), QStringLiteral("pt")},
         {QStringLiteral("Spanish"), QStringLiteral("es")},
         {QStringLiteral("English"), QStringLiteral("en")}},
        this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));

    Database1 = new platform::db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setAliasName(QStringLiteral("Data_Base"));
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setLoginPrompt(false);
    Database1->setParams(builtInParams());
    Database1->setAfterConnect([this](platform::db::Database& db) { Database1AfterConnect(db); });
    Database1->setConnectionSettings([](const QString& param) -> QString {
        if (param == QLatin1String("SERVER NAME"))
            return DeploymentSettings::serverName();
        if (param == QLatin1String("USER NAME"))
            return DeploymentSettings::userName();
        if (param == QLatin1String("PASSWORD"))
            return DeploymentSettings::password();
        return {};
    });
    applyStatementBudget();
    DataModuleCreate();
}

void TDataModule_Library::applyStatementBudget() {
    try {
        // Capped where the engines' settings stop (milliseconds and kilobytes in an int).
        platform::db::StatementBudget budget;
        budget.milliseconds =
            std::min(DeploymentSettings::statementTimeoutSeconds(), 86'400) * 1000;
        budget.tempFileKilobytes =
            qint64(std::min(DeploymentSettings::tempFileLimitMegabytes(), 1'048'576)) * 1024;
        platform::db::StatementBudget::set(budget);
    } catch (const std::exception&) {
        // A settings file that may not be read is reported when the connection needs it.
    }
}

TDataModule_Library::~TDataModule_Library() {
    if (g_current == this)
        g_current = nullptr;
    if (platform::i18n::GridLocalizer::current() == &cxLocalizer)
        platform::i18n::GridLocalizer::setCurrent(nullptr);
    // Releasing an adopted handle never closes the host's connection.
    Database1->close();
}

QStringList TDataModule_Library::builtInParams() {
    return {QStringLiteral("SERVER NAME="),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME="),
            QStringLiteral("PASSWORD="),
            QStringLiteral("DEFAULT COMPANY=1")};
}

QString TDataModule_Library::CarregaParametrosSessao() {
    Query q;
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSql({QStringLiteral(
        "select * from norva.norva_session where name like '*BDE*%' order by n_value")});
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"));
        lines.append(name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString());
    }
    q.close();
    q.setSql({QStringLiteral("delete norva.norva_session where name like '*BDE*%'")});
    q.execSql();
    return lines.join(QStringLiteral("\r\n"));
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database& sender) {
    const QString password = DeploymentSettings::rolePassword();
    // The password becomes part of the statement text: only a plain word may go there.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(password).hasMatch())
        throw platform::db::SqlError(QStringLiteral(
            "A senha do papel NORVA_USER não está configurada ou contém caracteres inválidos."));
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY ") + password});
    q.execSql();
    q.setSql({QStringLiteral("BEGIN NORVA.SET_NLS_PARAMETERS; END;")});
    q.execSql();
    q.setSql({QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;")});
    bool ok = false;
    double empresa = sender.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSql();
}

void TDataModule_Library::DataModuleCreate() {
    const QString dir =
        m_hostDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_hostDirectory;
    const QString file = QDir(dir).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(file))
        return;
    try {
        cxLocalizer.loadFromFile(file);
        cxLocalizer.selectLanguageIndex(1);
        cxLocalizer.setActive(true);
        platform::i18n::GridLocalizer::setCurrent(&cxLocalizer);
    } catch (const std::exception& e) {
        cxLocalizer.setActive(false);
        if (m_reportError)
            m_reportError(e);
    }
}

} // namespace norva::data
