/*
 * Checks the rules by which a contract unit is registered and written, on a small fixture contract
 * that holds one example of each case. The first tests compare registry entries: which parameters
 * get one, with which options and flags, and how enumerations are found by wire name. The others
 * serialise fixture classes and compare the elements, both for a class whose members are written
 * only when set and for one that writes all of them. The suite registers just the fixture and
 * clears both registries at its end.
 */
#include "ContractFixture/ContractFixture.h"
#include "tests/services/XmlProbe.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/XmlSerializer.h"

#include <gtest/gtest.h>

using namespace norva::platform::soap;
namespace F = norva::services::ContractFixture;

namespace {

const QString arraysNs =
    QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString enumsNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.Enumeradores");
const QString cargaNs = QStringLiteral(
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");

class ContractGenerator : public ::testing::Test {
protected:
    static void SetUpTestSuite() { F::Register(); }
    // The registries are shared by the whole process, so the fixture entries are removed before
    // another suite runs.
    static void TearDownTestSuite() {
        InvRegistry().clear();
        RemClassRegistry().clear();
    }
    // An unknown operation gives an empty list. Every case below expects at least the result
    // entry, so a missing operation fails the size check instead of reading an empty optional.
    static std::vector<InvokableRegistry::ParamEntry> params(const char* operation) {
        const auto m = InvRegistry().method(F::typeinfo::IFixture, QString::fromUtf8(operation));
        return m ? m->params : std::vector<InvokableRegistry::ParamEntry>();
    }
};

} // namespace

TEST_F(ContractGenerator, ParameterEntriesFollowTheParameterKinds) {
    // One row per operation. The entries are listed in parameter order, with the result last.
    struct Expected {
        const char* operation;
        std::vector<std::tuple<QString, QString, std::uint32_t>> entries; // name, options, flags
    };
    const QString result =
        QStringLiteral("[Namespace=\"http://schemas.datacontract.org/2004/07/SGT.WebService\"]");
    const Expected cases[] = {
        // Only integers: the result entry alone.
        {"FecharCarga", {{"FecharCargaResult", result, 4}}},
        {"InformarSeparacaoMercadoria", {{"InformarSeparacaoMercadoriaResult", result, 4}}},
        // A nillable boolean gets an entry, a plain one does not.
        {"BuscarCargasPorTransportadorV2",
         {{"naoRetornarCargasComplementares", "", 4},
          {"BuscarCargasPorTransportadorV2Result", result, 4}}},
        // Enumeration: its namespace and flags 0; a plain decimal: no entry.
        {"AverbarCarga",
         {{"numeroBooking", "", 4},
          {"forma", QStringLiteral("[Namespace=\"%1\"]").arg(enumsNs), 0},
          {"AverbarCargaResult", result, 4}}},
        {"AtualizarFaixaTemperatura",
         {{"codigoIntegracao", "", 4},
          {"faixaInicial", "", 4},
          {"faixaFinal", "", 4},
          {"AtualizarFaixaTemperaturaResult", result, 4}}},
        // Byte stream: the message namespace and flags 0, no item name.
        {"EnviarArquivoXMLNFe",
         {{"arquivo", QStringLiteral("[Namespace=\"http://schemas.microsoft.com/Message\"]"), 0},
          {"EnviarArquivoXMLNFeResult", result, 4}}},
        {"AgruparCargas",
         {{"ProtocoloCargas",
           QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"int\"]").arg(arraysNs), 4},
          {"chaves", QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"string\"]").arg(arraysNs),
           4},
          {"AgruparCargasResult", result, 4}}},
    };
    for (const Expected& c : cases) {
        // Adds the operation name to a failure message, which would otherwise only show the line
        // inside the loop.
        SCOPED_TRACE(c.operation);
        const auto actual = params(c.operation);
        // Guards the indexing below. A wrong count leaves the whole test, so the remaining
        // operations are not checked in that run.
        ASSERT_EQ(actual.size(), c.entries.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].name, std::get<0>(c.entries[i]));
            EXPECT_EQ(actual[i].options, std::get<1>(c.entries[i]));
            EXPECT_EQ(actual[i].flags, std::get<2>(c.entries[i]));
        }
    }
}

TEST_F(ContractGenerator, EnumerationsAreRegisteredTypesWithTheirValueNames) {
    EXPECT_EQ(RemClassRegistry().typeByXSName(enumsNs, QStringLiteral("FormaAverbacaoCTE")),
              &F::typeinfo::FormaAverbacaoCTE);
    // Registered under another class name, found by its wire name.
    EXPECT_EQ(RemClassRegistry().typeByXSName(enumsNs, QStringLiteral("UnidadeMedida")),
              &F::typeinfo::UnidadeMedida2);
    EXPECT_EQ(F::typeinfo::DiaSemana.valueCount, 3);
    EXPECT_STREQ(F::typeinfo::DiaSemana.valueNames[2], "Terca");
    // The number behind a value name is part of what is checked, so reordering the enumeration
    // breaks this line.
    EXPECT_EQ(static_cast<int>(F::FormaAverbacaoCTE::PorCarga), 2);
}

TEST_F(ContractGenerator, MembersOfEveryKindAreWrittenByTheirKind) {
    F::Carga2 carga;
    carga.SetChaves({QStringLiteral("3524"), QStringLiteral("3525")});
    carga.SetDias({F::DiaSemana::Segunda, F::DiaSemana::Domingo});
    carga.SetForma(F::FormaAverbacaoCTE::Nenhuma);
    carga.SetImagem(QByteArray("PNG"));
    carga.SetProtocolos({7});
    // An empty QVariant counts as set, so the element is written and marked nil.
    carga.SetExtra(QVariant());
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double on
    // the way would end in 992 instead of 993.
    carga.SetCodigo(Q_INT64_C(9007199254740993));

    const auto xml = xmlElements(XmlSerializer().toXml(carga));
    EXPECT_EQ(xml[0].name, QStringLiteral("Carga"));
    EXPECT_EQ(namesAt(xml, 1),
              QStringList({"Chaves", "Dias", "Forma", "Imagem", "Protocolos", "Extra", "Codigo"}));
    // The items of the three lists in document order: two texts from Chaves, two days from Dias
    // and one integer from Protocolos. Each is named after its item type.
    EXPECT_EQ(namesAt(xml, 2), QStringList({"string", "string", "DiaSemana", "DiaSemana", "int"}));
    // The list is flat and in document order: index 0 is Carga, 1 is Chaves and 2 its first item.
    EXPECT_EQ(xml[2].ns, arraysNs); // items of a list of texts: the arrays namespace
    EXPECT_EQ(xml[2].text, QStringLiteral("3524"));
    // Two elements have this name. The one found is the first written, which is the first day
    // given to SetDias.
    EXPECT_EQ(findElement(xml, "DiaSemana")->text, QStringLiteral("Segunda"));
    // Enumeration items take the Carga namespace, unlike the text items above.
    EXPECT_EQ(findElement(xml, "DiaSemana")->ns, cargaNs);
    EXPECT_EQ(findElement(xml, "Forma")->text, QStringLiteral("Nenhuma"));
    // The bytes 50 4E 47 in base64.
    EXPECT_EQ(findElement(xml, "Imagem")->text, QStringLiteral("UE5H"));
    EXPECT_TRUE(findElement(xml, "Extra")->nil);
    EXPECT_EQ(findElement(xml, "Codigo")->text, QStringLiteral("9007199254740993"));
}

TEST_F(ContractGenerator, RequiredClassBuiltEmptyWritesEveryMember) {
    // Nothing is set here, yet every member must appear. Those that can be empty are written as
    // nil; an integer has no empty state and is written as 0.
    F::Booking2 booking;
    const auto xml = xmlElements(XmlSerializer().toXml(booking));
    EXPECT_EQ(xml[0].name, QStringLiteral("Booking"));
    EXPECT_EQ(namesAt(xml, 1),
              QStringList({"Reference", "ModeOfTransport", "Status", "BookingDate"}));
    EXPECT_TRUE(findElement(xml, "Reference")->nil);
    EXPECT_TRUE(findElement(xml, "Status")->nil);
    EXPECT_EQ(findElement(xml, "ModeOfTransport")->text, QStringLiteral("0"));

    // A result wrapper built empty writes nothing but its element.
    F::RetornoOfboolean2 retorno;
    EXPECT_EQ(xmlElements(XmlSerializer().toXml(retorno)).size(), 1u);
}
