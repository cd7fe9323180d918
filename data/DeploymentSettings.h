#pragma once

#include <QString>

namespace norva::data {

// Secrets and addresses that belong to the deployment, never to the code: the role password
// and, for a connection of the module's own, the server, user and password. Read from the
// environment (NORVA_ROLE_PASSWORD, NORVA_SERVER_NAME, NORVA_USER_NAME, NORVA_PASSWORD) or else
// from an INI file of the user running the program, readable only by them (NORVA_SETTINGS_FILE, by
// default
// ~/.config/norva/local_entrega.ini, keys RolePassword, ServerName, UserName, Password in
// section [Database]). Values are never logged or put in error texts.
// The budget of a statement shaped by a user's words comes from there too: StatementTimeout in
// seconds (NORVA_STATEMENT_TIMEOUT) and TempFileLimit in megabytes (NORVA_TEMP_FILE_LIMIT); 0
// when not given (the platform's own default then holds).
class DeploymentSettings {
public:
    static QString rolePassword();
    static QString serverName();
    static QString userName();
    static QString password();
    static QString settingsFile();
    static int statementTimeoutSeconds();
    static int tempFileLimitMegabytes();

private:
    static QString value(const char* envName, const QString& key);
};

} // namespace norva::data
