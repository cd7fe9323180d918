#pragma once

#include "tests/support/TempDir.h"

#include "platform/db/Database.h"
#include "platform/db/HostHandle.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// A SQLite file published under a host handle and adopted by the alias "Data_Base", with a
// table of delivery locations of the wanted size.
class ReportDb {
public:
    explicit ReportDb(const QString& file, int rows = 0) {
        m_sql = QSqlDatabase::addDatabase(
            QStringLiteral("QSQLITE"), norva::platform::db::HostHandle::connectionName(handle()));
        m_sql.setDatabaseName(file);
        EXPECT_TRUE(m_sql.open());
        exec(QStringLiteral("CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                            "CIDADE VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE)"));
        if (rows > 0)
            fill(rows);
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(handle());
    }
    ~ReportDb() {
        db.releaseHandle();
        const QString name = m_sql.connectionName();
        m_sql.close();
        m_sql = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    quintptr handle() const { return quintptr(this); }
    void exec(const QString& sql) {
        QSqlQuery q(m_sql);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void fill(int rows) {
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                            "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega ' || x, "
                            "'Cidade ' || (x % 7), x * 1.5, '2024-03-05' FROM c")
                 .arg(rows));
    }

    norva::platform::db::Database db;

private:
    QSqlDatabase m_sql;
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
