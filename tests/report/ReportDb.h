#pragma once

#include "tests/support/TempDir.h"

#include "platform/dataset/Database.h"
#include "platform/db/HostHandle.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

// A database published under a host handle and adopted by the alias "Data_Base", with a table
// of delivery locations of the wanted size: an SQLite file, or a fresh database on one engine.
class ReportDb {
public:
    explicit ReportDb(const QString& file, int rows = 0) {
        m_sql = QSqlDatabase::addDatabase(
            QStringLiteral("QSQLITE"), norva::platform::db::HostHandle::connectionName(handle()));
        m_sql.setDatabaseName(file);
        EXPECT_TRUE(m_sql.open());
        create(rows);
    }
    // On a connection someone else owns and has published under `handle`; `ddl` turns a table
    // definition with Oracle's type names into the engine's.
    ReportDb(const QSqlDatabase& connection, quintptr handle, bool sqlite,
             std::function<QString(const QString&)> ddl, int rows)
        : m_sql(connection)
        , m_handle(handle)
        , m_sqlite(sqlite)
        , m_ddl(std::move(ddl)) {
        create(rows);
    }
    ~ReportDb() {
        db.releaseHandle();
        if (m_handle) {
            m_sql = QSqlDatabase();
            return;
        }
        const QString name = m_sql.connectionName();
        m_sql.close();
        m_sql = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    quintptr handle() const { return m_handle ? m_handle : quintptr(this); }
    bool sqlite() const { return m_sqlite; }
    QSqlDatabase connection() const { return m_sql; }
    // A table definition with Oracle's type names, in the engine's own words.
    QString ddl(const QString& oracleDdl) const { return m_ddl ? m_ddl(oracleDdl) : oracleDdl; }
    void exec(const QString& sql) {
        QSqlQuery q(m_sql);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void fill(int rows) {
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                            "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega ' || x, "
                            "'Cidade ' || (x % 7), x * 1.5, %2 FROM c")
                 .arg(rows)
                 .arg(sqlite() ? QStringLiteral("'2024-03-05'")
                               : QStringLiteral("TIMESTAMP '2024-03-05'")));
    }

    norva::platform::db::Database db;

private:
    void create(int rows) {
        exec(ddl(QStringLiteral("CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                                "CIDADE VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE)")));
        if (rows > 0)
            fill(rows);
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(handle());
    }

    QSqlDatabase m_sql;
    quintptr m_handle = 0;
    bool m_sqlite = true;
    std::function<QString(const QString&)> m_ddl;
};

// The text of a PDF as pdftotext reads it, laid out as on the page.
inline QString pdfText(const QString& pdf, int firstPage = 0, int lastPage = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of a PDF, from pdfinfo.
inline int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000))
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}
