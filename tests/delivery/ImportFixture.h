#pragma once

#include <QWidget>

#include "tests/support/HostFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"

#include "delivery/ImportaLocalEntrega.h"
#include "framework/import/ImportReader.h"
#include "platform/dataset/Database.h"
#include "platform/ui/Application.h"

#include <QFile>
#include <gtest/gtest.h>

// A seeded host database adopted under Data_Base, as the module runs on it, for importing
// delivery locations from files the tests write. The seed's default is
// "Matriz São Paulo - Expedição"; its cities are Brazil's, several names in more than one state.
class ImportFixture : public HostEngineTest {
protected:
    using Importa = norva::delivery::ImportaLocalEntrega;

    void SetUp() override {
        HostEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        norva::platform::ui::Application::init();
        m_initialised = true;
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

    // A file in the test's folder with these bytes.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = host->tmp.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    struct Corrida {
        Importa::Verificacao verificacao;
        Importa::Resultado resultado;
    };
    // Checks the file and imports it, the columns matched by their titles; `prepara` comes in
    // between.
    Corrida importa(const QString& path, bool soAsBoas = false, bool tiraOutroDefault = true,
                    const std::function<void(Importa&)>& prepara = {}) {
        std::unique_ptr<norva::framework::ImportReader> r =
            norva::framework::ImportReader::open(path);
        Importa imp(*r, norva::framework::matchImportColumns(Importa::campos(), r->titles()));
        Corrida c;
        c.verificacao = imp.verifica();
        if (prepara)
            prepara(imp);
        c.resultado = imp.importa(soAsBoas, tiraOutroDefault);
        return c;
    }

    // Description, city, postal code and default of every location, in key order.
    QString locais() const {
        return host->rows(
            QStringLiteral("SELECT DESCRICAO_LOCAL, CODIGO_CIDADE, CEP, LOCAL_DEFAULT, CGC FROM "
                           "NORVA_MAT.LOCAL_ENTREGA ORDER BY SEQUENCIAL_LOCAL_ENTREGA"));
    }
    QString padrao() const {
        return host->rows(QStringLiteral(
            "SELECT DESCRICAO_LOCAL FROM NORVA_MAT.LOCAL_ENTREGA WHERE LOCAL_DEFAULT = 1"));
    }

    norva::platform::db::Database data;
    bool m_initialised = false;
    norva::testsupport::ModalWatchdog watchdog{60000};
};

// "line field: reason" of each refusal, for one comparison.
inline QStringList recusas(const norva::framework::ImportRefusalList& list) {
    QStringList out;
    for (const auto& r : list.listed())
        out << QStringLiteral("%1 %2: %3").arg(r.line).arg(r.field, r.reason);
    return out;
}
