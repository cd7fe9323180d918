#pragma once

#include "hostapp/HostDatabase.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

// A seeded host database in a fresh SQLite file, as the host program creates it. The first
// fixture of a test program seeds a template; later ones start from a copy of it.
struct HostFixture {
    HostFixture() {
        static norva::testsupport::TempDir templateDir;
        static const QString templateFile = [] {
            const QString f = templateDir.file(QStringLiteral("template.db"));
            HostDatabase seed(f);
            seed.prepare(QString());
            return f;
        }();
        const QString file = tmp.file(QStringLiteral("host.db"));
        QFile::copy(templateFile, file);
        db = std::make_unique<HostDatabase>(file);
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
    norva::testsupport::TempDir tmp;
    std::unique_ptr<HostDatabase> db;
};
