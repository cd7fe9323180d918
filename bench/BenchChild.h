#pragma once

#include "platform/db/HostHandle.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringList>

// Benchmarks of peak memory run each size in a process of its own, so that neither sees the
// other's heap: the same program again with "--child" and its arguments, printing one line.

// Runs this program as "--child <args>"; the words of the line it printed, or none when it failed.
inline QList<QByteArray> runChild(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().trimmed().split(' ');
}

// The host's connection to a SQLite file, published under `handle` for Data_Base to adopt.
inline void openHostSqlite(const QString& file, quintptr handle) {
    QSqlDatabase db = QSqlDatabase::addDatabase(
        QStringLiteral("QSQLITE"), norva::platform::db::HostHandle::connectionName(handle));
    db.setDatabaseName(file);
    db.open();
}
