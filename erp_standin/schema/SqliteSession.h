#pragma once

#include <QHash>
#include <QSet>
#include <QString>

struct sqlite3;

namespace norva::erp_standin {

// What an Oracle session keeps in package variables, kept per SQLite connection. It lives as
// the user data of the connection's functions and is freed with the connection.
struct SqliteSession {
    sqlite3* db = nullptr;
    bool hasEmpresa = false;
    double empresa = 0;
    QString usuario;
    // The workstation the client named; empty: this machine's name.
    QString estacao;
    // This machine's name, once read.
    QString maquina;
    // Set only while the host's retention routine deletes expired history.
    bool retencao = false;
    QSet<QString> roles;
    bool nlsSet = false;
    QHash<QString, qint64> currentValues; // CURRVAL per sequence
};

} // namespace norva::erp_standin
