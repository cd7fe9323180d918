#pragma once

#include "tests/support/HostFixture.h"
#include "tests/support/QStringPrinter.h"

#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"

#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

// The seeded host database (cities and postal codes) adopted under Data_Base, as the module
// runs after DBSync, on every engine; every test is guarded against a modal loop left open.
class LookupFixture : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(host->db->handle());
    }
    void TearDown() override { db.releaseHandle(); }

    // Every row the query can give, column `column` as text (the query's current row moves).
    static QStringList columnTexts(norva::platform::db::Query& q, int column) {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << norva::platform::db::Field::textOf(q.fieldValue(column));
        return out;
    }
    // An Oracle statement on the host's connection.
    QVariant scalar(const QString& sql) const { return host->scalar(sql); }
    // With NORVA_SCREENSHOT_DIR set, the window as the user sees it, for a person to look at.
    static void snapshot(QWidget* window, const QString& name) {
        const QString dir = qEnvironmentVariable("NORVA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    norva::platform::db::Database db;
    norva::testsupport::ModalWatchdog watchdog{20000};
};

// City and postal-code statements as the delivery-location screen writes them.
inline const QString kCidades = QStringLiteral(
    "Select codigo \"Código\", descricao \"Cidade\", uf \" UF \" From Norva_Fin.Cidade");
inline const QString kCeps = QStringLiteral(
    "SELECT /*PRG#1719*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO \"Cidade\", "
    "C.UF \"Estado\" FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE CEP.CODIGO_CIDADE = "
    "C.ID_CIDADE");
