#pragma once

#include "HostDatabase.h"
#include "TempDir.h"

#include <QSqlQuery>
#include <QVariant>
#include <memory>

// A seeded host database in a fresh SQLite file, as the host program creates it.
struct HostFixture {
    HostFixture() {
        db = std::make_unique<HostDatabase>(tmp.file(QStringLiteral("host.db")));
        db->prepare(QString());
    }
    QVariant scalar(const QString& sql) const {
        QSqlQuery q(db->connection());
        if (!q.exec(sql) || !q.next())
            return QVariant(QStringLiteral("<erro: %1>").arg(sql));
        return q.value(0);
    }
    bool exec(const QString& sql) const {
        QSqlQuery q(db->connection());
        return q.exec(sql);
    }
    testsupport::TempDir tmp;
    std::unique_ptr<HostDatabase> db;
};
