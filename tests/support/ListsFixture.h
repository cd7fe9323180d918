/*
 * Puts the CLIENTE rows in the host database and lends that connection to a Database component
 * under an alias, so that a test's queries find it by name. SetUp runs the base fixture first,
 * then starts the application, fills the table and adopts the handle last. TearDown gives the
 * handle back before it ends the application, and does neither when SetUp stopped early.
 */
#pragma once

#include "tests/support/HostFixture.h"
#include "tests/support/QStringPrinter.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/ui/Application.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"

#include <QVariant>
#include <gtest/gtest.h>

// A seeded host database (rights functions, DUAL, TO_DATE) adopted under Data_Base, with a small
// table of customers:
//   1 Matriz        Recife  10.5  31/12/2023
//   2 Filial Sul    Olinda   3    15/01/2024
//   3 d'Água Branca Recife   7    05/03/2024
//   4 Depósito      Olinda  null  null
// On every engine.
class ListsFixture : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about here before the host is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        norva::platform::ui::Application::init();
        // Set before the first assertion: if creating the table fails and SetUp returns there,
        // TearDown still ends the application.
        m_initialised = true;
        ASSERT_TRUE(host->createTable(QStringLiteral(
            "CREATE TABLE CLIENTE (CODIGO NUMBER(10), NOME VARCHAR2(60), CIDADE VARCHAR2(40), "
            "VALOR NUMBER(12,2), DATA DATE)")));
        const char* insert = "INSERT INTO CLIENTE (CODIGO, NOME, CIDADE, VALOR, DATA) VALUES "
                             "(:c, :n, :ci, :v, TO_DATE(:d, 'DD/MM/YYYY'))";
        host->db->exec(QString::fromLatin1(insert),
                       {1, QStringLiteral("Matriz"), QStringLiteral("Recife"), 10.5,
                        QStringLiteral("31/12/2023")});
        host->db->exec(QString::fromLatin1(insert),
                       {2, QStringLiteral("Filial Sul"), QStringLiteral("Olinda"), 3,
                        QStringLiteral("15/01/2024")});
        host->db->exec(QString::fromLatin1(insert),
                       {3, QStringLiteral("d'Água Branca"), QStringLiteral("Recife"), 7,
                        QStringLiteral("05/03/2024")});
        host->db->exec(
            QString::fromLatin1(insert),
            {4, QStringLiteral("Depósito"), QStringLiteral("Olinda"), QVariant(), QVariant()});
        host->db->setSessionUser(QStringLiteral("TESTE"));
        host->db->setUserRights(QStringLiteral("TESTE"), false, false, false);
        data.setAliasName(QStringLiteral("Data_Base"));
        data.adoptHandle(host->db->handle());
    }
    void TearDown() override {
        if (!m_initialised)
            return;
        data.releaseHandle();
        norva::platform::ui::Application::finalize();
    }

    // The values of one column of every row of the query, read to the end.
    static QStringList column(norva::platform::db::Query& q, const char* field) {
        // Asks for up to 1,048,576 rows, far above the four of CLIENTE, because fetchedRowCount
        // covers only what has been fetched so far.
        q.fetchMore(1 << 20);
        const int c = q.fieldByName(QLatin1String(field)).index();
        QStringList out;
        for (int r = 0; r < q.fetchedRowCount(); ++r)
            out << norva::platform::db::Field::textOf(q.valueAt(r, c));
        return out;
    }
    // How many rows the statement gives on the host's connection.
    int count(const QString& sql) {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.open();
        q.fetchMore(1 << 20);
        return q.fetchedRowCount();
    }

    norva::platform::db::Database data;
    bool m_initialised = false;
    // The timer starts when the fixture is constructed, so the 20 seconds include SetUp.
    norva::testsupport::ModalWatchdog watchdog{20000};
};
