#include "services/ServicesRegistration.h"

#include "InvoiceCareServices1/InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM/U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS/U_RoterizacaoVisilogWS.h"
#include "WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace/WSIntegracaoSafeTrace.h"
#include "WS_CEP/WS_CEP.h"
#include "WS_MDE/WS_MDE.h"
#include "WS_PamCard/WS_PamCard.h"
#include "tests/services/XmlProbe.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/XmlSerializer.h"

#include <gtest/gtest.h>

using namespace norva::platform::soap;
namespace R = norva::services::WSIntegracaoRavex;
namespace Pam = norva::services::WS_PamCard;

namespace {

class SmallContracts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { services_RegisterAll(); }
    static QString ravexNs() {
        return InvRegistry().entry(R::typeinfo::SiviraFullWebServiceSoap)->nameSpace;
    }
};

} // namespace

TEST_F(SmallContracts, InterfacesCarryTheirNamespaceEncodingActionAndBinding) {
    struct Case {
        const InterfaceInfo* intf;
        const char* ns; // null: the provider's configured URI, checked elsewhere
        const char* encoding;
        const char* operation;
        const char* action; // "{ns}" stands for the interface namespace
        bool document;
    };
    const Case cases[] = {
        {&norva::services::WS_CEP::typeinfo::ISDMCep, "urn:U_SDM-ISDMCep", "utf-8", "ConsultaCep",
         "urn:U_SDM-ISDMCep#ConsultaCep", false},
        {&R::typeinfo::SiviraFullWebServiceSoap, nullptr, "utf-8", "Autenticar", "{ns}/Autenticar",
         true},
        {&R::typeinfo::SiviraFullWebServiceHttpGet, nullptr, "utf-8", "Autenticar", "", false},
        {&R::typeinfo::SiviraFullWebServiceHttpPost, nullptr, "utf-8", "Autenticar", "", false},
        {&norva::services::WSIntegracaoSafeTrace::typeinfo::LeitorCarnesWS, nullptr, "UTF-8", "xml",
         "", true},
        {&Pam::typeinfo::WSTransacional, nullptr, "", "execute", "", true},
        {&norva::services::InvoiceCareServices1::typeinfo::InvoiceCareServicesSoap,
         "http://tempuri.org/", "utf-8", "ObterDadosNFe", "{ns}ObterDadosNFe", true},
        {&norva::services::U_RoterizacaoVisilogWS::typeinfo::VisiLog_Rotas_PRO_WSSoap,
         "http://tempuri.org/", "utf-8", "getRotas", "{ns}getRotas", true},
        {&norva::services::U_AverbacaoSeguroATM::typeinfo::ATMWebSvrPortType, "urn:ATMWebSvr",
         "ISO-8859-1", "averbaCTe", "urn:ATMWebSvr#averbaCTe", false},
        {&norva::services::WS_MDE::typeinfo::ISDM, "urn:U_SDM-ISDM", "utf-8", "XmlArmazenado",
         "urn:U_SDM-ISDM#XmlArmazenado", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intf->name);
        const auto e = InvRegistry().entry(*c.intf);
        ASSERT_TRUE(e);
        if (c.ns) {
            EXPECT_EQ(e->nameSpace, QString::fromUtf8(c.ns));
        }
        EXPECT_EQ(e->encoding, QString::fromUtf8(c.encoding));
        EXPECT_TRUE(e->hasSoapAction);
        EXPECT_EQ(InvRegistry().soapAction(*c.intf, QString::fromUtf8(c.operation)),
                  QString::fromUtf8(c.action).replace(QStringLiteral("{ns}"), e->nameSpace));
        EXPECT_EQ(bool(e->options & DocumentStyle), c.document);
        EXPECT_EQ(InvRegistry().interfaceByGuid(c.intf->guid), c.intf);
    }
    EXPECT_TRUE(ravexNs().endsWith(QStringLiteral("/sivirafull/Service.asmx")));
    // Units other than the transactional one leave operations to the run time's defaults.
    EXPECT_TRUE(InvRegistry().methods(R::typeinfo::SiviraFullWebServiceSoap).empty());
    EXPECT_TRUE(InvRegistry().methods(norva::services::WS_CEP::typeinfo::ISDMCep).empty());
}

TEST_F(SmallContracts, TransactionalServiceRegistersItsOperationEntries) {
    const auto m = InvRegistry().method(Pam::typeinfo::WSTransacional, QStringLiteral("execute"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->returnOptions, QStringLiteral("[ReturnName=\"return\"]"));
    EXPECT_EQ(m->returnFlags, 9u);
    ASSERT_EQ(m->params.size(), 2u);
    EXPECT_EQ(m->params[0].name, QStringLiteral("arg0"));
    EXPECT_EQ(m->params[0].options, QString());
    EXPECT_EQ(m->params[0].flags, 8u);
    EXPECT_EQ(m->params[1].name, QStringLiteral("return"));
    EXPECT_EQ(m->params[1].options, QStringLiteral("[ArrayItemName=\"fields\"]"));
    EXPECT_EQ(m->params[1].flags, 8u);
}

TEST_F(SmallContracts, RequestWithNothingSetWritesNeitherMember) {
    Pam::requestTO request;
    request.Setfields({}); // an empty list, but specified
    const auto withEmptyList = xmlElements(XmlSerializer().toXml(request));
    ASSERT_EQ(withEmptyList.size(), 1u);
    EXPECT_EQ(withEmptyList[0].name, QStringLiteral("requestTO"));

    Pam::requestTO unset;
    EXPECT_EQ(xmlElements(XmlSerializer().toXml(unset)).size(), 1u);
}

TEST_F(SmallContracts, RequestFieldsAreRepeatedUnqualifiedElements) {
    Pam::requestTO request;
    request.Setcontext(QStringLiteral("viagem"));
    Pam::Array_Of_fieldTO fields;
    for (const char* key : {"placa", "cpf"}) {
        auto f = std::make_unique<Pam::fieldTO>();
        f->Setkey(QString::fromUtf8(key));
        f->Setvalue(QStringLiteral("x"));
        fields.push_back(std::move(f));
    }
    request.Setfields(std::move(fields));
    const auto xml = xmlElements(XmlSerializer().toXml(request));
    EXPECT_EQ(namesAt(xml, 1), QStringList({"context", "fields", "fields"}));
    EXPECT_EQ(namesAt(xml, 2), QStringList({"key", "value", "key", "value"}));
    for (const XmlElement& e : xml) {
        if (e.depth > 0) {
            EXPECT_EQ(e.ns, QString()) << e.name.toStdString();
        }
    }
    EXPECT_EQ(xml[0].ns, InvRegistry().entry(Pam::typeinfo::WSTransacional)->nameSpace);
}

TEST_F(SmallContracts, ReturnDatasetWireNameResolvesToTheFirstRegisteredClass) {
    const QString ns = ravexNs();
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("ReturnDataset")),
              &R::typeinfo::ReturnDataset);
    EXPECT_EQ(RemClassRegistry().entry(R::typeinfo::ReturnDataset2)->externalName,
              QStringLiteral("ReturnDataset"));
    // Member classes of pairs answer for their wire names; lists likewise.
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("Retorno")),
              &R::typeinfo::Retorno2);
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("StatusVeiculo")),
              &R::typeinfo::StatusVeiculo2);
    EXPECT_EQ(RemClassRegistry().typeByXSName(ns, QStringLiteral("ArrayOfAnomalia")),
              &R::typeinfo::ArrayOfAnomalia2);
    EXPECT_EQ(
        RemClassRegistry().typeByXSName(ns, QStringLiteral("sgrRetornaReservasClienteResult")),
        &R::typeinfo::sgrRetornaReservasClienteResult2);
    // Lists named without an item option keep none.
    EXPECT_TRUE(RemClassRegistry()
                    .externalPropOptions(R::typeinfo::Viagem, QStringLiteral("Entregas"))
                    .isNull());
    EXPECT_EQ(RemClassRegistry().externalPropOptions(R::typeinfo::programacao,
                                                     QStringLiteral("destinatarios")),
              QStringLiteral("[ArrayItemName=\"DestinatarioProgramacao\"]"));
}

TEST_F(SmallContracts, SchemaDocumentOutlivesTheDatasetsThatShareIt) {
    XmlDocumentRef schema = XmlDocument::fromXml(
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"Reservas\">"
                       "<xs:element name=\"Table\"/></xs:schema>"));
    ASSERT_TRUE(schema);
    std::weak_ptr<const XmlDocument> watch = schema;
    {
        auto first = std::make_unique<R::ReturnDataset>();
        auto second = std::make_unique<R::ReturnDataset2>();
        first->Setschema(schema);
        second->Setschema(schema);
        schema.reset();

        // The reference member stands for the schema element itself.
        const auto xml = xmlElements(XmlSerializer().toXml(*first));
        EXPECT_EQ(namesAt(xml, 1), QStringList({"schema"}));
        EXPECT_EQ(xml[1].ns, QStringLiteral("http://www.w3.org/2001/XMLSchema"));
        EXPECT_EQ(namesAt(xml, 2), QStringList({"element"}));

        first.reset();
        ASSERT_FALSE(watch.expired());
        EXPECT_EQ(second->schema()->rootName(), QStringLiteral("schema"));
    }
    EXPECT_TRUE(watch.expired()); // the last holder gone, the document goes with it
}

TEST_F(SmallContracts, RequiredMembersAreAlwaysWrittenAndCarryNoSpecifiedFlag) {
    R::Table1 row;
    const auto xml = xmlElements(XmlSerializer().toXml(row));
    EXPECT_EQ(namesAt(xml, 1), QStringList({"DTINCL", "DTPREVORIG", "DTPREVCHEGADA", "DTULTPOS"}));

    row.SetDTINCL(std::make_unique<XSDateTime>(QDateTime(QDate(2024, 1, 2), QTime(8, 0), Qt::UTC)));
    row.SetNRPLACA(QStringLiteral("ABC1D23"));
    EXPECT_TRUE(row.NRPLACA_Specified());
    const auto filled = xmlElements(XmlSerializer().toXml(row));
    EXPECT_EQ(namesAt(filled, 1),
              QStringList({"NRPLACA", "DTINCL", "DTPREVORIG", "DTPREVCHEGADA", "DTULTPOS"}));
    EXPECT_EQ(findElement(filled, "DTINCL")->text, QStringLiteral("2024-01-02T08:00:00.000Z"));

    // Required and nillable: nil when empty.
    R::Produto produto;
    const auto p = xmlElements(XmlSerializer().toXml(produto));
    EXPECT_EQ(namesAt(p, 1), QStringList({"Peso", "Cubagem", "Valor", "Status"}));
    EXPECT_TRUE(findElement(p, "Peso")->nil);
    EXPECT_EQ(findElement(p, "Status")->text, QStringLiteral("0"));
}

TEST_F(SmallContracts, PostalCodeStructWritesEveryRequiredMember) {
    norva::services::WS_CEP::CepStruct cep;
    cep.Setcep(QStringLiteral("01310-100"));
    const auto xml = xmlElements(XmlSerializer().toXml(cep));
    EXPECT_EQ(xml[0].ns, QStringLiteral("urn:ActionWebService"));
    EXPECT_EQ(namesAt(xml, 1),
              QStringList({"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}));
    EXPECT_EQ(findElement(xml, "cep")->text, QStringLiteral("01310-100"));
}
