#include "data/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>
#include <unistd.h>

namespace norva::data {

QString DeploymentSettings::settingsFile() {
    const QString explicitFile = qEnvironmentVariable("NORVA_SETTINGS_FILE");
    if (!explicitFile.isEmpty())
        return explicitFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/norva/local_entrega.ini");
}

QString DeploymentSettings::value(const char* envName, const QString& key) {
    const QString env = qEnvironmentVariable(envName);
    if (!env.isEmpty())
        return env;
    const QString file = settingsFile();
    if (!QFile::exists(file))
        return {};
    // Another user's file could hand us their server and password, or read ours.
    if (QFileInfo(file).ownerId() != ::getuid())
        throw std::runtime_error(
            QStringLiteral("O arquivo de configuração \"%1\" pertence a outro usuário; ele só é "
                           "usado quando pertence ao usuário que executa o programa.")
                .arg(QDir::toNativeSeparators(file))
                .toStdString());
    const QFile::Permissions p = QFile::permissions(file);
    if (p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
        throw std::runtime_error(
            QStringLiteral("O arquivo de configuração \"%1\" pode ser lido por outros usuários; "
                           "restrinja as permissões (chmod 600) para usar as senhas nele.")
                .arg(QDir::toNativeSeparators(file))
                .toStdString());
    QSettings s(file, QSettings::IniFormat);
    return s.value(QStringLiteral("Database/") + key).toString();
}

QString DeploymentSettings::rolePassword() {
    return value("NORVA_ROLE_PASSWORD", QStringLiteral("RolePassword"));
}

QString DeploymentSettings::serverName() {
    return value("NORVA_SERVER_NAME", QStringLiteral("ServerName"));
}

QString DeploymentSettings::userName() {
    return value("NORVA_USER_NAME", QStringLiteral("UserName"));
}

QString DeploymentSettings::password() {
    return value("NORVA_PASSWORD", QStringLiteral("Password"));
}

namespace {

// A positive whole number, or 0 for anything else (a typo keeps the default, never "no limit").
int positive(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

} // namespace

int DeploymentSettings::statementTimeoutSeconds() {
    return positive(value("NORVA_STATEMENT_TIMEOUT", QStringLiteral("StatementTimeout")));
}

int DeploymentSettings::tempFileLimitMegabytes() {
    return positive(value("NORVA_TEMP_FILE_LIMIT", QStringLiteral("TempFileLimit")));
}

} // namespace norva::data
