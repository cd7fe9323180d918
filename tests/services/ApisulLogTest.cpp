/*
 * Checks what the ApisulLog contract unit puts into the soap registries, how its models are
 * written as XML and in which order they release what they own. The suite registers the service
 * units once, and the registry tests then look entries up by descriptor, GUID or wire name.
 * ApisulLogProd carries the same contract, so a GUID or wire name leads to its descriptors, while
 * a lookup by descriptor still reaches ApisulLog. The XML tests set a few members and compare the
 * resulting element list. The ownership tests fill models with tracing subclasses and read a
 * shared log, which has to be cleared first.
 */
#include "services/ServicesRegistration.h"

#include "ApisulLog/ApisulLog.h"
#include "ApisulLogProd/ApisulLogProd.h"
#include "tests/services/XmlProbe.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/XmlSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace norva::platform::soap;
namespace A = norva::services::ApisulLog;
namespace P = norva::services::ApisulLogProd;

namespace {

const QString modeloNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo");
const QString retornoNs =
    QStringLiteral("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno");

class ApisulLog : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests share the filled registries and only
    // read them, so they do not depend on each other's order.
    static void SetUpTestSuite() { services_RegisterAll(); }
};

} // namespace

TEST_F(ApisulLog, InsereSMPRegistersItsInterfaceOperationAndParameterEntries) {
    const auto intf = InvRegistry().entry(A::typeinfo::ISMP);
    ASSERT_TRUE(intf);
    EXPECT_EQ(intf->nameSpace, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(intf->encoding, QStringLiteral("utf-8"));
    EXPECT_TRUE(intf->options & DocumentStyle);
    EXPECT_EQ(InvRegistry().soapAction(A::typeinfo::ISMP, QStringLiteral("InsereSMP")),
              QStringLiteral("http://tempuri.org/ISMP/InsereSMP"));

    // The method entry holds the SOAP details that the C++ signature cannot carry: the name of the
    // return element, and one entry for each parameter that needs options or flags.
    const auto m = InvRegistry().method(A::typeinfo::ISMP, QStringLiteral("InsereSMP"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->externalName, QString());
    EXPECT_EQ(m->returnOptions, QStringLiteral("[ReturnName=\"InsereSMPResult\"]"));
    EXPECT_EQ(m->returnFlags, 5u);
    // token (int32) has no entry.
    ASSERT_EQ(m->params.size(), 2u);
    // The size assertion above ends the test on a mismatch, so the indexing here stays in range.
    // The result counts as a parameter entry too and comes last.
    EXPECT_EQ(m->params[0].name, QStringLiteral("smp"));
    EXPECT_EQ(m->params[0].externalName, QString());
    EXPECT_EQ(m->params[0].options, QStringLiteral("[Namespace=\"%1\"]").arg(modeloNs));
    EXPECT_EQ(m->params[0].flags, 4u);
    EXPECT_EQ(m->params[1].name, QStringLiteral("InsereSMPResult"));
    // The result type lives in the Retorno namespace, while the request parameter uses the Modelo
    // one. Swapping the two constants would put the elements in a namespace the contract does not
    // use.
    EXPECT_EQ(m->params[1].options, QStringLiteral("[Namespace=\"%1\"]").arg(retornoNs));
    EXPECT_EQ(m->params[1].flags, 4u);
}

TEST_F(ApisulLog, OperationsRegisterInSlotOrderWithTheirListAndResultEntries) {
    const auto methods = InvRegistry().methods(A::typeinfo::ISMP);
    QStringList names;
    for (const auto& m : methods)
        names.append(m.name);
    // Compares the whole list in order, so an operation that is added, dropped or moved in the
    // registration fails here even if each single entry is right.
    EXPECT_EQ(names, QStringList({"InsereSMP", "BuscaSMP", "BuscaListaSMP", "CancelaSMP",
                                  "InserePontoSMP", "FinalizaSMP", "BuscaTiposCarga",
                                  "BuscaTipoCarga", "BuscaSMPPlanoViagem",
                                  "AtualizaPreSMPCarregamento", "ReprogramaSMP", "InserePreSMP"}));

    const auto lista = InvRegistry().method(A::typeinfo::ISMP, QStringLiteral("BuscaListaSMP"));
    // One entry means that only the result was registered; none of the operation's inputs, if it
    // takes some, has an entry of its own.
    ASSERT_EQ(lista->params.size(), 1u);
    EXPECT_EQ(lista->params[0].name, QStringLiteral("BuscaListaSMPResult"));

    const auto ponto = InvRegistry().method(A::typeinfo::ISMP, QStringLiteral("InserePontoSMP"));
    ASSERT_EQ(ponto->params.size(), 2u); // idSMP (int64) has no entry
    EXPECT_EQ(ponto->params[0].name, QStringLiteral("listPontoSMP"));
    // A list parameter names its item element as well as its namespace, because the items are
    // written as elements of their own inside the list.
    EXPECT_EQ(ponto->params[0].options,
              QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"SMPPontoModeloIntegracao\"]")
                  .arg(modeloNs));

    const auto pre = InvRegistry().method(A::typeinfo::ISMP, QStringLiteral("InserePreSMP"));
    // This result type has an extra Negocio segment in its namespace, so retornoNs cannot be used
    // and the text is spelled out.
    EXPECT_EQ(pre->params[1].options,
              QStringLiteral("[Namespace=\"http://schemas.datacontract.org/2004/07/"
                             "ApisulLog.Negocio.Integracao.Modelo.Retorno\"]"));
}

TEST_F(ApisulLog, LookupsResolveToTheProductionUnitRegisteredFirst) {
    // Both units register the same GUID. Comparing addresses, not contents, shows which of the two
    // equal descriptors the registry returns.
    EXPECT_EQ(InvRegistry().interfaceByGuid(A::typeinfo::ISMP.guid), &P::typeinfo::ISMP);
    EXPECT_EQ(A::typeinfo::ISMP.guid, QUuid::fromString(u"{5B2B023F-CFF0-626F-907F-6461A5C8AB92}"));

    const TypeInfo* smp =
        RemClassRegistry().typeByXSName(modeloNs, QStringLiteral("SMPModeloIntegracao"));
    // The wire name has no number suffix, yet the lookup ends at the class with suffix 2, and at
    // the Prod copy of it. Changing the registration order of the two units would change which
    // class is created for an incoming element.
    EXPECT_EQ(smp, &P::typeinfo::SMPModeloIntegracao2);
    ASSERT_TRUE(smp && smp->create);
    std::unique_ptr<Remotable> made(smp->create());
    // The cast proves that the factory stored in the descriptor builds the Prod class itself and
    // not just some Remotable.
    EXPECT_NE(dynamic_cast<P::SMPModeloIntegracao2*>(made.get()), nullptr);

    // ApisulLog's own classes stay reachable by naming them.
    const auto own = RemClassRegistry().entry(A::typeinfo::SMPModeloIntegracao2);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->name, QStringLiteral("SMPModeloIntegracao2"));
    EXPECT_EQ(own->externalName, QStringLiteral("SMPModeloIntegracao"));
    // Two classes stand for one wire type. The plain name needs no external name because it
    // already equals the wire name; the class with suffix 2 has to carry it explicitly.
    EXPECT_EQ(RemClassRegistry().entry(A::typeinfo::SMPModeloIntegracao)->externalName, QString());
    EXPECT_EQ(RemClassRegistry().externalPropOptions(A::typeinfo::SMPModeloIntegracao2,
                                                     QStringLiteral("Veiculos")),
              QStringLiteral("[ArrayItemName=\"VeiculoModeloIntegracao\"]"));
}

TEST_F(ApisulLog, BothUnitsRegisterTheSameEntries) {
    // Turns the entries of one unit into plain text lines, in the order the registry returns them,
    // so that two units can be compared without their descriptors, which always differ.
    auto describe = [](const char* unit) {
        QStringList lines;
        for (const auto& e : RemClassRegistry().entries()) {
            // The full unit name is compared. A prefix test would also take ApisulLogProd entries
            // for ApisulLog, since one name begins with the other.
            if (qstrcmp(e.type->unit, unit) != 0)
                continue;
            lines.append(e.nameSpace + u' ' + e.name + u' ' + e.externalName);
            if (e.isClass) {
                // Asks each class for each of these names, whether or not it has such a member; a
                // class without it gives the same answer in both units. A new list member is
                // compared only once its name is added here.
                for (const char* m : {"Motoristas", "Pontos", "Veiculos", "Cargas", "Coordenadas",
                                      "Documentos", "MensagensErro", "ListDocumentoSMP"})
                    lines.append(
                        RemClassRegistry().externalPropOptions(*e.type, QString::fromUtf8(m)));
            }
        }
        return lines;
    };
    // Flattens the operations in the same way, each method line followed by its parameter lines,
    // so a difference in order shows up as well as one in content.
    auto operations = [](const InterfaceInfo& intf) {
        QStringList lines;
        for (const auto& m : InvRegistry().methods(intf)) {
            lines.append(m.name + m.returnOptions + QString::number(m.returnFlags));
            for (const auto& p : m.params)
                lines.append(p.name + p.options + QString::number(p.flags));
        }
        return lines;
    };
    EXPECT_EQ(describe("ApisulLog"), describe("ApisulLogProd"));
    EXPECT_EQ(operations(A::typeinfo::ISMP), operations(P::typeinfo::ISMP));
}

TEST_F(ApisulLog, OnlySpecifiedOptionalMembersAreWrittenDefaultsIncluded) {
    A::SMPModeloIntegracao2 smp;
    EXPECT_FALSE(smp.AnoSMP_Specified());
    const auto empty = xmlElements(XmlSerializer().toXml(smp));
    ASSERT_EQ(empty.size(), 1u); // the element alone, although AnoSMP's storage reads 0
    EXPECT_EQ(empty[0].name, QStringLiteral("SMPModeloIntegracao"));
    EXPECT_EQ(empty[0].ns, modeloNs);

    // Zero, a null text and false are what these members hold anyway. It is the call to the setter
    // that marks a member as specified, not a change of its value.
    smp.SetAnoSMP(0);
    smp.SetCNPJEmbarcador(QString());
    smp.SetIdRota(0);
    auto motorista = std::make_unique<A::MotoristaModeloIntegracao2>();
    motorista->SetAtivo(false);
    A::ArrayOfMotoristaModeloIntegracao motoristas;
    motoristas.push_back(std::move(motorista));
    smp.SetMotoristas(std::move(motoristas));
    EXPECT_TRUE(smp.AnoSMP_Specified());

    const auto xml = xmlElements(XmlSerializer().toXml(smp));
    // Level 1 holds the direct children of the root. Members that were never set do not appear at
    // all, not even as nil.
    EXPECT_EQ(namesAt(xml, 1), QStringList({"AnoSMP", "CNPJEmbarcador", "IdRota", "Motoristas"}));
    EXPECT_EQ(findElement(xml, "AnoSMP")->text, QStringLiteral("0"));
    EXPECT_EQ(findElement(xml, "AnoSMP")->ns, modeloNs);
    EXPECT_TRUE(findElement(xml, "CNPJEmbarcador")->nil); // text member: optional and nillable
    // Level 2 is the single list item, named after the wire type and not after the class with
    // suffix 2; level 3 is the only member set on it.
    EXPECT_EQ(namesAt(xml, 2), QStringList({"MotoristaModeloIntegracao"}));
    EXPECT_EQ(namesAt(xml, 3), QStringList({"Ativo"}));
    EXPECT_EQ(findElement(xml, "Ativo")->text, QStringLiteral("false"));
}

TEST_F(ApisulLog, ReprogrammedPointWritesThePointMembersBeforeItsOwn) {
    A::SMPPontoReprogramacaoModeloIntegracao2 ponto;
    // The subclass member is set first on purpose: the output below still puts it last, after
    // Apelido and Raio.
    ponto.SetStatusPonto(3);
    ponto.SetApelido(QStringLiteral("CD Sul"));
    ponto.SetRaio(150);
    const auto xml = xmlElements(XmlSerializer().toXml(ponto));
    EXPECT_EQ(xml[0].name, QStringLiteral("SMPPontoReprogramacaoModeloIntegracao"));
    EXPECT_EQ(namesAt(xml, 1), QStringList({"Apelido", "Raio", "StatusPonto"}));
}

namespace {

// Subclasses that note when their destruction starts: the generated destructors run after
// these, so the log shows the order in which owners release what they own.
std::vector<std::string> destroyed;

// The destructor body runs before the members of the base class are released, so a document logs
// its own name before those of its children.
struct TracedDocument : A::SMPPontoDocumentoSMPModeloIntegracao2 {
    explicit TracedDocument(std::string n)
        : name(std::move(n)) {}
    ~TracedDocument() override { destroyed.push_back(name); }
    std::string name;
};
struct TracedCarga : A::SMPPontoCargaModeloIntegracao2 {
    ~TracedCarga() override { destroyed.push_back("carga"); }
};
struct TracedCoordenada : A::Coordenada2 {
    ~TracedCoordenada() override { destroyed.push_back("coordenada"); }
};
// Takes a name because two of these are alive at the same time and the log has to tell them apart.
struct TracedDateTime : XSDateTime {
    explicit TracedDateTime(std::string n)
        : name(std::move(n)) {}
    ~TracedDateTime() override { destroyed.push_back(name); }
    std::string name;
};

// Builds a document that owns the given children. They are moved one by one, since a vector of
// pointers to the traced class does not convert to the list of base pointers.
std::unique_ptr<TracedDocument>
document(const std::string& name, std::vector<std::unique_ptr<TracedDocument>> children = {}) {
    auto d = std::make_unique<TracedDocument>(name);
    // Without children the list member stays unset instead of being set to an empty list.
    if (!children.empty()) {
        A::ArrayOfSMPPontoDocumentoSMPModeloIntegracao list;
        for (auto& c : children)
            list.push_back(std::move(c));
        d->SetListDocumentoSMP(std::move(list));
    }
    return d;
}

} // namespace

TEST_F(ApisulLog, DestroyingAPointReleasesListsFirstThenSingleObjectsDepthFirst) {
    // The log is shared by the tests and may still hold names from an earlier one.
    destroyed.clear();
    {
        auto ponto = std::make_unique<A::SMPPontoModeloIntegracao2>();
        // Single owned objects are set first on purpose: member order decides, not set order.
        ponto->SetPrevisaoChegada(std::make_unique<TracedDateTime>("PrevisaoChegada"));
        ponto->SetJanelaFinal(std::make_unique<TracedDateTime>("JanelaFinal"));
        A::ArrayOfSMPPontoDocumentoSMPModeloIntegracao documentos;
        std::vector<std::unique_ptr<TracedDocument>> subs;
        subs.push_back(document("doc1.1"));
        subs.push_back(document("doc1.2"));
        documentos.push_back(document("doc1", std::move(subs)));
        documentos.push_back(document("doc2"));
        ponto->SetDocumentos(std::move(documentos));
        A::ArrayOfCoordenada coordenadas;
        coordenadas.push_back(std::make_unique<TracedCoordenada>());
        ponto->SetCoordenadas(std::move(coordenadas));
        A::ArrayOfSMPPontoCargaModeloIntegracao cargas;
        cargas.push_back(std::make_unique<TracedCarga>());
        ponto->SetCargas(std::move(cargas));
        // Nothing has been released yet, so moving objects into the model destroyed none of them.
        // What is logged from here on comes from the end of this block.
        ASSERT_TRUE(destroyed.empty());
    }
    // The lists go first, as Cargas, Coordenadas, Documentos, although Documentos was set before
    // the other two. Within it doc1 logs itself, then doc1.1 and doc1.2, and only then comes doc2.
    // JanelaFinal precedes PrevisaoChegada, again against the order of the setters.
    EXPECT_EQ(destroyed,
              (std::vector<std::string>{"carga", "coordenada", "doc1", "doc1.1", "doc1.2", "doc2",
                                        "JanelaFinal", "PrevisaoChegada"}));
}

TEST_F(ApisulLog, ReplacingAnOwnedMemberReleasesThePreviousObject) {
    destroyed.clear();
    A::SMPModeloIntegracao2 smp;
    smp.SetDataInicioViagem(std::make_unique<TracedDateTime>("first"));
    smp.SetDataInicioViagem(std::make_unique<TracedDateTime>("second"));
    // Only the replaced object is logged here. The second one still belongs to smp and is released
    // when the test ends, after this comparison.
    EXPECT_EQ(destroyed, std::vector<std::string>{"first"});
    // A request model with nothing set destroys cleanly.
    A::SMPModeloIntegracao2 empty;
    (void)empty;
}
