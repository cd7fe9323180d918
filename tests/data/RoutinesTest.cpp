/*
 * Checks the database routines against a seeded host. The fixture writes the session rows and the
 * company, then hands the host's connection to the module through dbSync(); after that the
 * routines take no connection argument and work on the module's shared state, so they can be
 * called only once that step is done. Tests change host rows or the module's current company and
 * look at what the next call returns. The clock comparison and the date formats are tested as
 * plain functions, without a database.
 */
#include "tests/support/HostFixture.h"

#include "data/DatabaseRoutines.h"
#include "data/FormatSettings.h"
#include "data/TDataModule_Library.h"
#include "host/core/ModuleGlobals.h"
#include "host/core/ModuleLifecycle.h"

#include "platform/sql/SqlError.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace norva::data;

namespace {

// The module connected to a seeded host database, as after DBSync, on every engine.
class RoutinesTest : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session rows and the company are in place before dbSync(), so the module finds them
        // when it takes over the connection.
        host->db->writeSessionRows(1, 1);
        host->db->setCompany(1);
        module = std::make_unique<norva::host::ModuleLifecycle>();
        module->dbSync(host->db->handle());
    }
    // The module works on the host's database handle, so it is destroyed while the fixture's host
    // still exists.
    void TearDown() override { module.reset(); }
    std::unique_ptr<norva::host::ModuleLifecycle> module;
};
NORVA_ON_EVERY_ENGINE(RoutinesTest);

TEST_P(RoutinesTest, ServerDateFollowsTheServerClock) {
    // The server's time carries no milliseconds. Without the second of slack, a local 12:00:00.700
    // would be later than a server time of 12:00:00 read just after it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime server = GetDataServidor();
    EXPECT_GE(server, before);
    EXPECT_EQ(server.time().msec(), 0);
    // Four hours back is beyond the three hours that clocksDiffer() tolerates.
    host->moveServerClock(-4 * 3600);
    EXPECT_TRUE(clocksDiffer(GetDataServidor(), QDateTime::currentDateTime()));
}

// The limit is inclusive and the same in both directions: 10800 seconds ahead or behind is still
// accepted, 10801 is not.
TEST(ClockCheck, ThreeHourBoundaries) {
    const QDateTime server(QDate(2024, 3, 5), QTime(12, 0, 0));
    const struct {
        qint64 localOffsetSecs;
        bool differs;
    } cases[] = {{0, false},           {3 * 3600, false},     {-3 * 3600, false},
                 {3 * 3600 + 1, true}, {-3 * 3600 - 1, true}, {86400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(clocksDiffer(server, server.addSecs(c.localOffsetSecs)), c.differs)
            << c.localOffsetSecs;
}

TEST_P(RoutinesTest, SequenceValuesAndMissingSequence) {
    // The blanks around the name are dropped, so both calls draw from one sequence and the second
    // value is one higher.
    const double a = GetProximoSequencial(QStringLiteral("  NORVA_MAT.SQ_LOCAL_ENTREGA "));
    const double b = GetProximoSequencial(QStringLiteral("NORVA_MAT.SQ_LOCAL_ENTREGA"));
    EXPECT_EQ(b, a + 1);
    // A name that does not exist and a text that is no sequence name end in the same message,
    // which quotes the name trimmed.
    for (const QString& name :
         {QStringLiteral("  NORVA_MAT.SQ_NAO_EXISTE  "), QStringLiteral("x; drop")}) {
        try {
            GetProximoSequencial(name);
            FAIL() << name.toStdString();
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Sequence ") + name.trimmed() +
                                                       QStringLiteral(" não existe!"));
        }
    }
}

TEST_P(RoutinesTest, CompanyNameAndCurrentCompany) {
    EXPECT_EQ(GetEmpresaAtual().toLongLong(), 1);
    // Zero and negative codes stand for all companies, while a positive code without a row gives
    // an empty name.
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-1), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(999), QString());
    ASSERT_TRUE(host->exec(QStringLiteral("UPDATE NORVA_FIS.EMPRESA SET RAZAO_SOCIAL = "
                                          "'Comércio São João ltda' WHERE CODIGO_EMPRESA = 2")));
    // Only the unaccented letters are raised: "Comércio" becomes "COMéRCIO" and "João" becomes
    // "JOãO". Changing to a full Unicode conversion would alter this result.
    EXPECT_EQ(GetNomeEmpresa(2), QStringLiteral("COMéRCIO SãO JOãO LTDA"));
    // Sets the company held by the shared data module, which the routines without a company
    // argument use from then on.
    norva::host::DataModule_Library->SetEmpresa(2);
    EXPECT_EQ(GetEmpresaAtual().toLongLong(), 2);
}

TEST_P(RoutinesTest, LogoIsReadOrNone) {
    std::unique_ptr<QImage> logo = GetLogotipoEmpresa();
    ASSERT_TRUE(logo);
    EXPECT_GT(logo->width(), 0);
    // Two bytes that form no image: the routine answers with a null pointer, the same as for a
    // company without a logo or a company that does not exist, so callers have one case to test.
    ASSERT_TRUE(host->exec(
        QStringLiteral("UPDATE NORVA_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 1"),
        {QByteArray("\x01\x02", 2)}));
    EXPECT_FALSE(GetLogotipoEmpresa());
    norva::host::DataModule_Library->SetEmpresa(2); // no logo
    EXPECT_FALSE(GetLogotipoEmpresa());
    norva::host::DataModule_Library->SetEmpresa(5); // no company
    EXPECT_FALSE(GetLogotipoEmpresa());
}

TEST_P(RoutinesTest, ConfigurationValues) {
    ASSERT_TRUE(host->exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET VALIDAR_CNPJ_CPF = 1")));
    // The column name is accepted in lower case too.
    EXPECT_EQ(GetConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt(), 1);
    EXPECT_THROW(GetConfiguracao(QStringLiteral("NAO_EXISTE")), norva::platform::db::SqlError);
    // Text that is more than a column name fails with the same error type as an unknown column.
    EXPECT_THROW(GetConfiguracao(QStringLiteral("1 FROM DUAL --")), norva::platform::db::SqlError);
    if (sqlite()) { // the SQLite schema keeps the row with a trigger
        ASSERT_TRUE(host->execNative(
            QStringLiteral("DROP TRIGGER IF EXISTS \"NORVA.CONFIG_NORVA_ONE_ROW\"")));
    }
    ASSERT_TRUE(host->exec(QStringLiteral("DELETE FROM NORVA.CONFIG_NORVA")));
    // A missing row is not an error, unlike a missing column: the result is a null value.
    EXPECT_TRUE(GetConfiguracao(QStringLiteral("validar_cnpj_cpf")).isNull());
}

TEST_P(RoutinesTest, SingleValueLookups) {
    // The key value may come as an integer, a floating-point number or text; the three forms find
    // the same city. The fourth argument is an extra condition, and an empty one adds nothing.
    const QVariant sp =
        GetValorCampo(QStringLiteral("NORVA_FIN.CIDADE"), QStringLiteral("Descricao"),
                      QStringLiteral("ID_CIDADE"), QString(), 3550308);
    EXPECT_EQ(sp.toString(), QStringLiteral("São Paulo"));
    // The key matches but the city's UF is SP, so the extra condition excludes the row and the
    // result is null, as it is for an unknown key.
    EXPECT_TRUE(GetValorCampo(QStringLiteral("NORVA_FIN.CIDADE"), QStringLiteral("Descricao"),
                              QStringLiteral("ID_CIDADE"), QStringLiteral("UF = 'RJ'"), 3550308.0)
                    .isNull());
    EXPECT_EQ(GetValorCampo(QStringLiteral("NORVA_FIN.CIDADE"), QStringLiteral("UF"),
                            QStringLiteral("ID_CIDADE"), QStringLiteral("UF = 'SP'"),
                            QStringLiteral("3550308"))
                  .toString(),
              QStringLiteral("SP"));
    EXPECT_TRUE(GetValorCampo(QStringLiteral("NORVA_FIN.CIDADE"), QStringLiteral("Descricao"),
                              QStringLiteral("ID_CIDADE"), QString(), 1)
                    .isNull());
}

TEST(FormatSettingsTest, ModuleDateFormat) {
    FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(FormatSettings::formatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // In the module's notation mm is the month and nn the minutes, whereas Qt writes MM and mm.
    // The hours become HH, Qt's 24-hour form.
    EXPECT_EQ(FormatSettings::toQtFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss")),
              QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace
