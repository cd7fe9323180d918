/*
 * Loads the built module library into the test process through ModuleLoader, as a host program
 * would, and checks what crosses that boundary: the exported functions, the exception type the
 * host can catch, and what is left in the shared platform run time after the unload. The usual
 * path is load, session rows, dbSync, unload. The alias table, the Application instance and the
 * two contract registries belong to the whole process, so a test that leaves something there would
 * disturb the ones that expect them to be empty.
 */
#include "erp_standin/ModuleLoader.h"
#include "tests/support/HostFixture.h"

#include "platform/dataset/Database.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/ui/Application.h"

#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using norva::erp_standin::ModuleLoader;

namespace {

// The build supplies the path as a string literal, which QStringLiteral requires; a plain variable
// would not compile here.
const QString kModule = QStringLiteral(NORVA_MODULE_PATH);

// Reads the dynamic symbol table with nm and keeps defined functions. The check is for equality,
// so an additional export fails it just as a missing one does, for example an inline C++ function
// that became visible as a weak symbol.
TEST(ModuleLibrary, ExportsExactlyItsThreeEntryPoints) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), kModule});
    // Also false when nm cannot be started, so a machine without the tool fails here and not with
    // a confusing empty list.
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList functions;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A defined symbol prints as address, type and name. T is a global function, W a weak
        // symbol and i an indirect function; data symbols have other letters and are not compared.
        if (parts.size() == 3 &&
            (parts.at(1) == QLatin1String("T") || parts.at(1) == QLatin1String("W") ||
             parts.at(1) == QLatin1String("i")))
            functions.append(parts.at(2));
    }
    // The sort goes by character code, capitals first, so "ex_local_entrega" comes after "DBSync"
    // and "LibExit" in the expected list.
    functions.sort();
    EXPECT_EQ(functions, (QStringList{QStringLiteral("DBSync"), QStringLiteral("LibExit"),
                                      QStringLiteral("ex_local_entrega")}));
}

TEST(ModuleLibrary, ErrorsReachTheHostAsThePublicType) {
    HostFixture host;
    ModuleLoader loader(kModule);
    loader.load();
    try {
        // The value is not the handle of a connection the host opened. The module has to refuse it
        // with norva::ModuleError, a type the host can catch by name although the throw happens
        // inside the library.
        loader.dbSync(std::uintptr_t(0xdead));
        FAIL() << "a foreign handle was accepted";
    } catch (const norva::ModuleError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("desconhecido")), -1)
            << e.what();
    }
    loader.unload();
}

// A load that fails (here the module's database alias is already taken in the host process)
// does not end the host: every entry point then reports why, LibExit and the unload go through,
// and a later load, once the cause is gone, works.
TEST(ModuleLibrary, AFailedLoadIsReportedByTheEntryPointsInsteadOfEndingTheHost) {
    HostFixture host;
    {
        // Occupies the alias that the module's own database needs. It is declared before the
        // loader, so at the end of the block it is destroyed last, and the alias is free again for
        // the second load below.
        norva::platform::db::Database taken;
        taken.setAliasName(QStringLiteral("Data_Base"));
        ModuleLoader loader(kModule);
        loader.load();
        // Each entry point gets its own try block, so the first exception does not keep the second
        // call from being checked. For the same reason a call that does not throw is recorded with
        // ADD_FAILURE, which continues, and not with FAIL, which would return.
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { loader.dbSync(host.db->handle()); }, [&] { loader.openScreen(false); }}) {
            try {
                call();
                ADD_FAILURE() << "an entry point of a module that failed to load ran";
            } catch (const norva::ModuleError& e) {
                const QString text = QString::fromUtf8(e.what());
                // The message has two parts, both checked: a fixed opening that says the module
                // could not be loaded, then the original cause with the name of the alias.
                EXPECT_TRUE(text.startsWith(
                    QStringLiteral("O módulo de locais de entrega não pôde ser carregado: ")))
                    << e.what();
                EXPECT_TRUE(text.contains(QStringLiteral("\"Data_Base\" já está em uso")))
                    << e.what();
            }
        }
        loader.unload();
    }
    ModuleLoader loader(kModule);
    loader.load();
    host.db->writeSessionRows(1, 1);
    EXPECT_NO_THROW(loader.dbSync(host.db->handle()));
    loader.unload();
}

// Adds up the entries of both registries, interfaces and classes, so one number before and after a
// load shows whether contracts were left behind.
int registeredContractEntries() {
    return norva::platform::soap::InvRegistry().counts().total() +
           norva::platform::soap::RemClassRegistry().counts().total();
}

// The module runs on the platform run time the host has loaded, so what it puts there while
// loaded must be gone once it is unloaded: nothing may point into the unmapped library.
using ModuleLibraryOnEngines = HostEngineTest;
NORVA_ON_EVERY_ENGINE(ModuleLibraryOnEngines);

TEST_P(ModuleLibraryOnEngines, LoadSyncExitUnloadTwiceKeepsTheHostConnection) {
    HostFixture& host = *this->host;
    // The second round shows that the first left nothing that blocks a new load, such as a taken
    // alias. The session rows are written again in each round because dbSync consumes them.
    for (int round = 0; round < 2; ++round) {
        ModuleLoader loader(kModule);
        loader.load();
        host.db->writeSessionRows(2, 1);
        loader.dbSync(host.db->handle());
        EXPECT_EQ(host.scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA.NORVA_SESSION")).toInt(),
                  0);
        // The alias is registered as "Data_Base"; the lower-case lookup succeeds because case is
        // ignored.
        EXPECT_NE(norva::platform::db::Database::findByAlias(QStringLiteral("data_base")), nullptr);
        EXPECT_NE(norva::platform::ui::Application::instance(), nullptr);
        EXPECT_GT(registeredContractEntries(), 0);
        loader.unload();
        EXPECT_EQ(norva::platform::db::Database::findByAlias(QStringLiteral("data_base")), nullptr);
        EXPECT_EQ(norva::platform::ui::Application::instance(), nullptr);
        EXPECT_EQ(registeredContractEntries(), 0);
        EXPECT_EQ(norva::platform::i18n::GridLocalizer::current(), nullptr);
        // The module worked on the host's connection without owning it. After the unload the
        // connection must still be open and able to answer a query on the two seeded companies.
        EXPECT_TRUE(host.db->connection().isOpen());
        EXPECT_EQ(host.scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIS.EMPRESA")).toInt(), 2);
    }
}

} // namespace

namespace {

// Contracts that another library of the host registered in the shared run time.
constexpr char hostUnit[] = "HostContracts";
// These descriptions have static storage because the registries hand back their addresses: the
// checks below compare with &hostType and &hostPort, so identity counts and not equal content.
constexpr norva::platform::soap::TypeInfo hostType{"Pedido2", hostUnit,
                                                   norva::platform::soap::TypeKind::Class};
constexpr norva::platform::soap::InterfaceInfo hostPort{
    "ICargas", hostUnit,
    QUuid(0x84AE44A1u, 0xD31A, 0x3469, 0x02, 0x50, 0x07, 0xF8, 0x92, 0x24, 0xBC, 0x94)};

} // namespace

TEST(ModuleLibrary, UnloadTakesAwayOnlyTheModulesOwnContracts) {
    using namespace norva::platform::soap;
    const QString ns = QStringLiteral(
        "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");
    // Uses the namespace and the name "Pedido" that the module also registers, and does so before
    // the load. Lookups must keep answering with the host's entry while the module is loaded and
    // after it has gone.
    RemClassRegistry().RegisterXSClass(hostType, ns, QStringLiteral("Pedido2"),
                                       QStringLiteral("Pedido"));
    InvRegistry().RegisterInterface(hostPort, QStringLiteral("http://tempuri.org/"),
                                    QStringLiteral("utf-8"));
    const int hostEntries = registeredContractEntries();
    {
        HostFixture host;
        ModuleLoader loader(kModule);
        loader.load();
        // The margin of 2000 shows that the module really registered its contracts; without it,
        // the equal counts after the unload would prove nothing.
        EXPECT_GT(registeredContractEntries(), hostEntries + 2000);
        // Registered before the module, the host's own entries answer the shared names.
        EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("Pedido")), &hostType);
        EXPECT_EQ(InvRegistry().interfaceByGuid(hostPort.guid), &hostPort);
        // A name that comes from the module alone, so it is found now and must be null after the
        // unload. The std::string makes the comparison go by text and not by pointer.
        EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("CargaIntegracao"))->unit,
                  std::string("WSCargas"));
        loader.unload();
    }
    EXPECT_EQ(registeredContractEntries(), hostEntries);
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("Pedido")), &hostType);
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("CargaIntegracao")), nullptr);
    EXPECT_EQ(InvRegistry().interfaces(), std::vector<const InterfaceInfo*>{&hostPort});
    // The host entries are still in the process-wide registries at this point. They are cleared
    // because another test expects a count of zero after its unload.
    RemClassRegistry().clear();
    InvRegistry().clear();
}
