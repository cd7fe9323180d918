/*
 * Checks the registration and XML output of the four logistics units, WSCargas, WSNFe, WSCTe and
 * WSMDFe, which share many wire types. All units are registered once, and the tests then read the
 * registries. They check the ports with their operations, the entries that the parameters get by
 * kind, and which unit's class a shared wire name leads to. The last test serialises WSCargas
 * objects, to compare a class that always writes its members with one that writes only what was
 * set.
 */
#include "services/ServicesRegistration.h"

#include "WSCTe/WSCTe.h"
#include "WSCargas/WSCargas.h"
#include "WSMDFe/WSMDFe.h"
#include "WSNFe/WSNFe.h"
#include "tests/services/XmlProbe.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/XmlSerializer.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace norva::platform::soap;
namespace C = norva::services::WSCargas;
namespace N = norva::services::WSNFe;
namespace T = norva::services::WSCTe;
namespace M = norva::services::WSMDFe;

namespace {

// Adds the common prefix of the data contract namespaces, so that the tests only spell out the
// part that differs. The constants below call it during start-up, which works because it relies on
// nothing but its argument and a literal.
QString dataContract(const char* name) {
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + QString::fromUtf8(name);
}

const QString cargaNs = dataContract("Dominio.ObjetosDeValor.WebService.Carga");
const QString sgtNs = dataContract("SGT.WebService");
const QString arraysNs =
    QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

// Builds the option text exactly as the registry stores it, with brackets and quotes, since the
// tests compare whole strings.
QString nsOption(const QString& ns) {
    return QStringLiteral("[Namespace=\"%1\"]").arg(ns);
}

// "name options flags" of every parameter entry of one operation, result entry included.
QStringList paramEntries(const InterfaceInfo& intf, const char* operation) {
    QStringList lines;
    const auto m = InvRegistry().method(intf, QString::fromUtf8(operation));
    // A marker line instead of an empty list, so that a failed list comparison shows that the
    // operation itself was not found.
    if (!m)
        return {QStringLiteral("<no operation>")};
    // An entry without options leaves two spaces in a row: name descricao with flags 4 becomes
    // "descricao  4". The expected lists below rely on that.
    for (const auto& p : m->params)
        lines.append(QStringLiteral("%1 %2 %3").arg(p.name, p.options).arg(p.flags));
    return lines;
}

class LogisticsContracts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { services_RegisterAll(); }
};

} // namespace

TEST_F(LogisticsContracts, PortsRegisterWithTheirIdentifiersActionsAndOperationCounts) {
    // One row per port. The expected GUID is written as text and not taken from the descriptor, so
    // a changed identifier is noticed.
    struct Port {
        const InterfaceInfo& info;
        const char* guid;
        const char* action;
        std::size_t operations;
        const char* firstOperation;
    } ports[] = {
        {C::typeinfo::ICargas, "{84AE44A1-D31A-3469-0250-07F89224BC94}", "ICargas", 101,
         "GerarEncaixeRetira"},
        {N::typeinfo::INFe, "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", "INFe", 34,
         "BuscarNotasFiscaisVinculadas"},
        {T::typeinfo::ICTe, "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", "ICTe", 42,
         "BuscarAverbacaoCTes"},
        {M::typeinfo::IMDFe, "{5C66A51F-2581-396D-29FE-2EF0CA825275}", "IMDFe", 11, "BuscarMDFes"},
    };
    for (const Port& p : ports) {
        SCOPED_TRACE(p.info.name);
        EXPECT_EQ(p.info.guid, QUuid::fromString(QString::fromUtf8(p.guid)));
        // Checks the way back: the GUID has to lead to this very descriptor, not to one with equal
        // contents.
        EXPECT_EQ(InvRegistry().interfaceByGuid(p.info.guid), &p.info);
        const auto e = InvRegistry().entry(p.info);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->nameSpace, QStringLiteral("http://tempuri.org/"));
        EXPECT_EQ(e->encoding, QStringLiteral("utf-8"));
        EXPECT_TRUE(e->options & DocumentStyle);
        const auto methods = InvRegistry().methods(p.info);
        // Ends the test on a wrong count, which also makes sure that front and back below have an
        // element to return.
        ASSERT_EQ(methods.size(), p.operations);
        EXPECT_EQ(methods.front().name, QString::fromUtf8(p.firstOperation));
        // The action is namespace, port and operation joined by slashes. Checking it on the last
        // operation, while the first is checked by name, covers both ends of the list.
        EXPECT_EQ(InvRegistry().soapAction(p.info, methods.back().name),
                  QStringLiteral("http://tempuri.org/%1/%2")
                      .arg(QString::fromUtf8(p.action), methods.back().name));
        // The rules that hold for each operation of the four ports. BuscarMDFes, for example, must
        // have the return name BuscarMDFesResult, and its last parameter entry must carry that
        // same name and the SGT.WebService namespace.
        for (const auto& m : methods) {
            EXPECT_EQ(m.returnOptions, QStringLiteral("[ReturnName=\"%1Result\"]").arg(m.name));
            EXPECT_EQ(m.returnFlags, 5u);
            // Calling back on an empty list is undefined, so this has to stop the test first.
            ASSERT_FALSE(m.params.empty());
            EXPECT_EQ(m.params.back().name, m.name + QStringLiteral("Result"));
            EXPECT_EQ(m.params.back().options, nsOption(sgtNs));
            EXPECT_EQ(m.params.back().flags, 4u);
        }
    }
}

TEST_F(LogisticsContracts, ParametersGetEntriesByKind) {
    const auto& cargas = C::typeinfo::ICargas;
    // No parameters, or only integers and booleans: the result entry alone.
    for (const char* op : {"BuscarCargasPorTransportador", "BuscarCargaPedidoDestinado",
                           "InformarSeparacaoMercadoria", "FecharCarga"})
        EXPECT_EQ(paramEntries(cargas, op).size(), 1) << op;
    // The common tail of a result line: options and flags with a leading space, to be added
    // directly after the result name.
    const QString result = QStringLiteral(" %1 4").arg(nsOption(sgtNs));
    // Nillable booleans and decimals get an entry without options; plain ones none.
    EXPECT_EQ(paramEntries(cargas, "BuscarCargasPorTransportadorV2"),
              QStringList({"naoRetornarCargasComplementares  4",
                           "BuscarCargasPorTransportadorV2Result" + result}));
    EXPECT_EQ(paramEntries(cargas, "AtualizarFaixaTemperatura"),
              QStringList({"codigoIntegracao  4", "descricao  4", "faixaInicial  4",
                           "faixaFinal  4", "AtualizarFaixaTemperaturaResult" + result}));
    EXPECT_EQ(paramEntries(cargas, "CriarFaixaTemperatura"),
              QStringList(
                  {"codigoIntegracao  4", "descricao  4", "CriarFaixaTemperaturaResult" + result}));
    // Enumerations and byte streams: their namespace and flags 0.
    EXPECT_EQ(paramEntries(cargas, "AverbarCarga"),
              QStringList({"numeroBooking  4", "numeroOrgemServico  4",
                           "forma " + nsOption(dataContract("Dominio.Enumeradores")) + " 0",
                           "AverbarCargaResult" + result}));
    // A byte stream belongs to the fixed message namespace and not to one of the contract's own.
    EXPECT_EQ(paramEntries(N::typeinfo::INFe, "EnviarArquivoXMLNFe"),
              QStringList({"arquivo " + nsOption("http://schemas.microsoft.com/Message") + " 0",
                           "EnviarArquivoXMLNFeResult" + result}));
    // Objects and lists: the namespace of their type, lists also their item name.
    EXPECT_EQ(
        paramEntries(cargas, "AgruparCargas"),
        QStringList({"ProtocoloCargas [Namespace=\"" + arraysNs + "\", ArrayItemName=\"int\"] 4",
                     "AgruparCargasResult" + result}));
    // The item name is the wire name Protocolos, although the class behind it in this unit is
    // Protocolos4.
    EXPECT_EQ(
        paramEntries(cargas, "VincularCargas"),
        QStringList({"protocolos [Namespace=\"" + cargaNs + "\", ArrayItemName=\"Protocolos\"] 4",
                     "VincularCargasResult" + result}));
    // Two parameters of one operation can come from different namespaces: each entry follows the
    // type of its own parameter, not that of the operation.
    EXPECT_EQ(
        paramEntries(T::typeinfo::ICTe, "IntegrarDadosCTesAnteriores"),
        QStringList({"protocolo " + nsOption(cargaNs) + " 4",
                     "Ctes [Namespace=\"" + dataContract("Dominio.ObjetosDeValor.Embarcador.CTe") +
                         "\", ArrayItemName=\"CTe\"] 4",
                     "IntegrarDadosCTesAnterioresResult" + result}));
    // Entries keep the order of the parameters, so the enumeration stands between the texts
    // instead of being grouped by kind.
    EXPECT_EQ(paramEntries(M::typeinfo::IMDFe, "AtualizarSituacaoMDFeAquaviario"),
              QStringList({"chaveMDFe  4",
                           "statusMDFe " + nsOption(dataContract("Dominio.Enumeradores")) + " 0",
                           "protocolo  4", "mensagemRetornoSefaz  4", "motivo  4",
                           "AtualizarSituacaoMDFeAquaviarioResult" + result}));
}

TEST_F(LogisticsContracts, SharedWireTypesResolveToTheFirstUnitCarryingThem) {
    const RemotableClassRegistry& types = RemClassRegistry();
    // Looks a type up by namespace suffix and wire name, as it is done for an element whose C++
    // class is not yet known.
    const auto lookup = [&](const char* ns, const char* name) {
        return types.typeByXSName(dataContract(ns), QString::fromUtf8(name));
    };
    // The key is the pair of namespace and name. The same name Protocolos in two namespaces leads
    // to two classes of one unit, told apart only by their number suffix.
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.WebService.Carga", "Protocolos"),
              &C::typeinfo::Protocolos4);
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos"),
              &C::typeinfo::Protocolos3);
    // Here one name stands for different types: an enumeration in one namespace and a separately
    // registered type in the other. Looking only at the name would mix them up.
    EXPECT_EQ(lookup("Dominio.Enumeradores", "UnidadeMedida"), &C::typeinfo::UnidadeMedida2);
    EXPECT_EQ(C::typeinfo::UnidadeMedida2.kind, TypeKind::Enumeration);
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida"),
              &C::typeinfo::UnidadeMedida3);
    // Types WSCargas does not carry go to the next unit in order.
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.Embarcador.NFe", "CanhotoAvulso"),
              &N::typeinfo::CanhotoAvulso2);
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.MDFe", "ValePedagio"), &N::typeinfo::ValePedagio2);
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.WebService.CTe", "Titulo"), &T::typeinfo::Titulo2);
    EXPECT_EQ(lookup("Dominio.ObjetosDeValor.WebService.MDFe", "MDFeManual"),
              &M::typeinfo::MDFeManual2);
    // Its wire name is all lower case after RetornoOf, and the name has to be given exactly as the
    // contract spells it.
    EXPECT_EQ(types.typeByXSName(sgtNs, QStringLiteral("RetornoOfboolean")),
              &C::typeinfo::RetornoOfboolean2);

    // Per-unit class names of the same wire type; each unit still has its own pair.
    const auto e = types.entry(N::typeinfo::Protocolos4);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->externalName, QStringLiteral("Protocolos"));
    EXPECT_EQ(types.entry(N::typeinfo::Protocolos)->nameSpace, cargaNs);
    EXPECT_EQ(types.entry(T::typeinfo::Protocolos2)->externalName, QStringLiteral("Protocolos"));
    // The registered name keeps the suffix; only the external name drops it.
    EXPECT_EQ(types.entry(C::typeinfo::Protocolos2)->name, QStringLiteral("Protocolos2"));
    EXPECT_EQ(types.entry(C::typeinfo::ArrayOfPedido4)->externalName,
              QStringLiteral("ArrayOfPedido"));
}

TEST_F(LogisticsContracts, BookingMembersAreAlwaysWrittenAndCargaIntegracaoOnlyWhenSet) {
    XmlSerializer serializer;
    const auto booking = xmlElements(serializer.toXml(C::Booking2()));
    // All eight members appear although none was set, and in the order of the contract, which is
    // not alphabetical.
    EXPECT_EQ(namesAt(booking, 1), QStringList({"ProtocolReferenceIntegration", "ClientReference",
                                                "Reference", "ModeOfTransport", "TypeOfTransport",
                                                "Status", "Portage", "Container"}));
    EXPECT_EQ(booking[0].name, QStringLiteral("Booking"));
    EXPECT_EQ(booking[0].ns, cargaNs);
    EXPECT_TRUE(findElement(booking, QStringLiteral("Reference"))->nil);
    EXPECT_TRUE(findElement(booking, QStringLiteral("Portage"))->nil);
    // An integer cannot be nil, so an unset one is sent as 0 and the receiver cannot tell it from
    // a chosen 0.
    EXPECT_EQ(findElement(booking, QStringLiteral("ModeOfTransport"))->text, QStringLiteral("0"));

    const auto empty = xmlElements(serializer.toXml(C::CargaIntegracao2()));
    // Only the root element is left, the opposite of the booking above: here a member is left out
    // until its setter has been called.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].name, QStringLiteral("CargaIntegracao"));

    // Setting a member to its default value still sends it; lists carry their item names.
    C::CargaIntegracao2 carga;
    // CFOP is set before Adicional1, but the output below has them the other way round, because
    // the order of the members decides.
    carga.SetCFOP(0);
    carga.SetAdicional1(QString());
    carga.SetLacres({QStringLiteral("L1"), QStringLiteral("L2")});
    auto protocolo = std::make_unique<C::Protocolos4>();
    protocolo->SetprotocoloIntegracaoCarga(7);
    C::RetornoOfProtocolosVQbIXuKl2 retorno;
    // The wrapper takes over the protocol, and the local pointer is empty from here on.
    retorno.SetObjeto(std::move(protocolo));
    const auto set = xmlElements(serializer.toXml(carga));
    EXPECT_EQ(namesAt(set, 1), QStringList({"Adicional1", "CFOP", "Lacres"}));
    // A null text that was set is written as a nil element instead of being left out.
    EXPECT_TRUE(findElement(set, QStringLiteral("Adicional1"))->nil);
    EXPECT_EQ(namesAt(set, 2), QStringList({"string", "string"}));
    // The last element in document order is the second Lacres item. Its namespace is that of the
    // arrays, not that of the load around it.
    EXPECT_EQ(set.back().ns, arraysNs);

    const auto answer = xmlElements(serializer.toXml(retorno));
    EXPECT_EQ(namesAt(answer, 1), QStringList({"Objeto"}));
    // The namespace follows the class that declares a member: Objeto belongs to the wrapper and is
    // in the SGT namespace, while the members inside it belong to the protocol and are in the
    // Carga one.
    EXPECT_EQ(findElement(answer, QStringLiteral("Objeto"))->ns, sgtNs);
    EXPECT_EQ(findElement(answer, QStringLiteral("protocoloIntegracaoCarga"))->ns, cargaNs);
}
