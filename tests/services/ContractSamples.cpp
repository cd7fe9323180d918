// Writes sample messages of every contract unit with data types, as our serialiser writes them,
// so that an independent schema validator can check them against the published WSDL:
//   contract_samples OUTDIR   ->  OUTDIR/<unit>.<element>.xml

#include "services/ServicesRegistration.h"

#include "ApisulLog/ApisulLog.h"
#include "ApisulLogProd/ApisulLogProd.h"
#include "WSCTe/WSCTe.h"
#include "WSCargas/WSCargas.h"
#include "WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "WSMDFe/WSMDFe.h"
#include "WSNFe/WSNFe.h"
#include "WS_CEP/WS_CEP.h"
#include "WS_MDE/WS_MDE.h"
#include "WS_PamCard/WS_PamCard.h"

#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/XmlSerializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <cstdio>

using namespace norva::platform::soap;
namespace C = norva::services::WSCargas;
namespace N = norva::services::WSNFe;
namespace T = norva::services::WSCTe;
namespace M = norva::services::WSMDFe;

namespace {

// Fixed date and time in UTC, so that repeated runs write the same text in any time zone. For
// example, at(3) is 3 March 2026, 14:30. The day has to exist in March, and the caller owns the
// result.
std::unique_ptr<XSDateTime> at(int day) {
    return std::make_unique<XSDateTime>(
        QDateTime(QDate(2026, 3, day), QTime(14, 30), QTimeZone::utc()));
}

// Takes text instead of a double, so the digits of a value such as 12.345 are not changed by
// binary rounding before they reach the decimal. The text uses a point as separator.
std::unique_ptr<XSDecimal> amount(const char* text) {
    auto d = std::make_unique<XSDecimal>();
    d->setXSText(QString::fromUtf8(text));
    return d;
}

// Derives all values from one number, so that several protocols in a list can be told apart:
// protocolo(2) holds 2, 20 and CLI-2. The sender is an object with nothing set, which adds a
// nested element without further data.
std::unique_ptr<C::Protocolos4> protocolo(int carga) {
    auto p = std::make_unique<C::Protocolos4>();
    p->SetprotocoloIntegracaoCarga(carga);
    p->SetprotocoloIntegracaoPedido(carga * 10);
    p->SetParametroIdentificacaoCliente(QStringLiteral("CLI-%1").arg(carga));
    p->SetRemetente(std::make_unique<C::Pessoa2>());
    return p;
}

// Builds a load that touches the different kinds of members: enumeration, text, boolean, integer,
// decimal, single object and lists of them. The members left out are optional and do not appear in
// the message.
std::unique_ptr<C::CargaIntegracao2> carga() {
    auto c = std::make_unique<C::CargaIntegracao2>();
    // The braces give the enumeration value with the number 0, without naming it here.
    c->SetAcondicionamentoCarga(C::AcondicionamentoCarga{});
    c->SetAdicional1(QStringLiteral("Paletizada"));
    c->SetAntecipacaoICMS(true);
    c->SetCFOP(5102);
    c->SetCNPJsDestinatariosNaoAutorizados({QStringLiteral("11222333000181")});
    std::vector<std::unique_ptr<C::CTe3>> ctes;
    ctes.push_back(std::make_unique<C::CTe3>());
    c->SetCTes(std::move(ctes));
    c->SetCubagemTotal(amount("12.345"));
    c->SetDataColeta(QStringLiteral("02/03/2026"));
    c->SetDestinatario(std::make_unique<C::Pessoa2>());
    c->SetDiasRestricaoEntrega({C::DiaSemana{}});
    // The second entry is a null text, so the sample also shows how an empty item inside a list of
    // texts is written.
    c->SetLacres({QStringLiteral("L-1"), QString()});
    std::vector<std::unique_ptr<C::NotaFiscal5>> notas;
    notas.push_back(std::make_unique<C::NotaFiscal5>());
    // A null pointer as a list item is the same case for a list of objects: the place in the list
    // is kept although there is no object.
    notas.push_back(nullptr);
    c->SetNotasFiscais(std::move(notas));
    c->SetNumeroCarga(QStringLiteral("CG-001"));
    // Larger than 2147483647, so the sample shows a value that only fits a 64-bit integer.
    c->SetProtocoloCotacao(9000000000LL);
    c->SetPesoBruto(amount("1500.5"));
    // False is the value the member has anyway, but setting it makes the element appear.
    c->SetExecaoCab(false);
    c->SetZonaTransporte(std::make_unique<C::TipoDetalhe2>());
    return c;
}

// Builds a booking from the inside out. Each setter takes ownership, so an inner object is filled
// first and then moved into its parent; the local pointer is empty afterwards and must not be used
// again.
std::unique_ptr<C::Booking2> booking() {
    auto b = std::make_unique<C::Booking2>();
    b->SetClientReference(QStringLiteral("REF-9"));
    b->SetModeOfTransport(1);
    auto status = std::make_unique<C::BookingStatus2>();
    auto maritime = std::make_unique<C::BookingStatusMaritme2>();
    maritime->SetStatusCode(QStringLiteral("EMB"));
    maritime->SetStatusDateTime(at(3));
    status->SetStatusMaritme(std::move(maritime));
    b->SetStatus(std::move(status));
    auto portage = std::make_unique<C::BookingPortage2>();
    auto freight = std::make_unique<C::BookingPortageFreight2>();
    // The ten date-time setters share one signature, so pointers to them can stand in one list.
    // Each pass calls at(4) again because every member owns its own object. A setter with another
    // parameter type would stop the list from compiling.
    for (auto set :
         {&C::BookingPortageFreight2::SetBookingDate,
          &C::BookingPortageFreight2::SetPortOfLoadingETS,
          &C::BookingPortageFreight2::SetPortOfDischargeETA,
          &C::BookingPortageFreight2::SetRevisionOfDeparture,
          &C::BookingPortageFreight2::SetDeparture, &C::BookingPortageFreight2::SetRevisionArrival,
          &C::BookingPortageFreight2::SetFinalArrival,
          &C::BookingPortageFreight2::SetGateOutDestination,
          &C::BookingPortageFreight2::SetCargoDeadline,
          &C::BookingPortageFreight2::SetDraftDeadline})
        (freight.get()->*set)(at(4));
    freight->SetVesselName(QStringLiteral("Navio"));
    portage->SetFreight(std::move(freight));
    b->SetPortage(std::move(portage));
    return b;
}

// Writes objects as files into one directory and remembers whether a write failed. The directory
// must exist beforehand, since opening a file does not create it.
class Samples {
public:
    explicit Samples(const QString& dir)
        : m_dir(dir) {}

    // The name comes from the unit and the wire name, so a CargaIntegracao2 of WSCargas goes to
    // WSCargas.CargaIntegracao.xml. An object whose type is not registered falls back to its C++
    // type name. The object is only borrowed for the call.
    void add(const char* unit, const Remotable& object) {
        const auto e = RemClassRegistry().entry(object.typeInfo());
        const QString name = QString::fromUtf8(unit) + u'.' +
                             (e ? e->wireName() : QString::fromUtf8(object.typeInfo().name)) +
                             QStringLiteral(".xml");
        QFile file(m_dir.filePath(name));
        // The write is tried only if the file opened. A failure is reported and remembered but
        // does not stop the run, so the remaining samples are still attempted.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(XmlSerializer().toXml(object).toUtf8()) < 0) {
            std::fprintf(stderr, "contract_samples: cannot write %s\n", qPrintable(name));
            m_failed = true;
        }
    }
    bool failed() const { return m_failed; }

private:
    QDir m_dir;
    bool m_failed = false;
};

// Samples for the four logistics units. Besides single objects they cover the result wrappers:
// around a list, a page with its total, a single object and an enumeration.
void logistics(Samples& s) {
    // The temporary returned by carga() lives until the end of the statement, which is long enough
    // because add does not keep it.
    s.add("WSCargas", *carga());
    s.add("WSCargas", *booking());
    s.add("WSCargas", C::Booking2()); // nothing set: the required members nil and 0
    s.add("WSCargas", *protocolo(1));
    C::Protocolos3 documentos;
    documentos.SetProtocolo(77);
    s.add("WSCargas", documentos);

    C::RetornoOfArrayOfProtocolosVQbIXuKl2 protocolos;
    C::ArrayOfProtocolos3 list;
    list.push_back(protocolo(1));
    list.push_back(protocolo(2));
    protocolos.SetObjeto(std::move(list));
    protocolos.SetStatus(true);
    // A null message that was set explicitly, in contrast to the other wrappers, where it is left
    // out.
    protocolos.SetMensagem(QString());
    protocolos.SetCodigoMensagem(200);
    s.add("WSCargas", protocolos);

    C::RetornoOfPaginacaoOfint51p1vPsU2 page;
    // The wrapper owns the page and the page owns the list, so the page is filled before it is
    // moved into the wrapper. The total is set by hand to match the three items.
    auto ints = std::make_unique<C::PaginacaoOfint2>();
    ints->SetItens({1, 2, 3});
    ints->SetNumeroTotalDeRegistro(3);
    page.SetObjeto(std::move(ints));
    s.add("WSCargas", page);

    C::RetornoOfArrayOfCargaIntegracaoVQbIXuKl2 cargas;
    C::ArrayOfCargaIntegracao loads;
    loads.push_back(carga());
    cargas.SetObjeto(std::move(loads));
    s.add("WSCargas", cargas);

    N::RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2 notas;
    auto notasPage = std::make_unique<N::PaginacaoOfNotaFiscal6G1AQy_Sx2>();
    N::ArrayOfNotaFiscal itens;
    itens.push_back(std::make_unique<N::NotaFiscal3>());
    notasPage->SetItens(std::move(itens));
    notasPage->SetNumeroTotalDeRegistro(1);
    notas.SetObjeto(std::move(notasPage));
    notas.SetDataRetorno(QStringLiteral("15/12/2026"));
    s.add("WSNFe", notas);
    N::Protocolos4 nfeProtocolo;
    nfeProtocolo.SetRastreamentoPedido(QStringLiteral("BR123"));
    s.add("WSNFe", nfeProtocolo);

    T::RetornoOfCTepIzbOyUQ2 cte;
    cte.SetObjeto(std::make_unique<T::CTe4>());
    cte.SetStatus(false);
    s.add("WSCTe", cte);
    T::RetornoOfArrayOfSituacaoCTepIzbOyUQ2 situacoes;
    T::ArrayOfSituacaoCTe situacao;
    situacao.push_back(std::make_unique<T::SituacaoCTe2>());
    situacoes.SetObjeto(std::move(situacao));
    s.add("WSCTe", situacoes);

    M::RetornoOfStatusMDFeCgwIm_SdB2 status;
    // An enumeration is held by value, so no object is allocated for it as for the other wrappers.
    status.SetObjeto(M::StatusMDFe{});
    s.add("WSMDFe", status);
    M::RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2 mdfes;
    auto mdfePage = std::make_unique<M::PaginacaoOfMDFeUBGeyIFJ2>();
    M::ArrayOfMDFe mdfeItens;
    mdfeItens.push_back(std::make_unique<M::MDFe2>());
    mdfePage->SetItens(std::move(mdfeItens));
    mdfes.SetObjeto(std::move(mdfePage));
    s.add("WSMDFe", mdfes);
}

// The two Apisul units have separate classes with the same setters, so one body serves both.
// Neither type can be deduced from the arguments, so the caller names both, and they have to come
// from the same unit or SetMotoristas does not accept the list.
template <typename Smp, typename Motorista> void apisul(Samples& s, const char* unit) {
    Smp smp;
    smp.SetAnoSMP(2026);
    smp.SetCNPJEmbarcador(QStringLiteral("11222333000181"));
    smp.SetDataInicioViagem(at(5));
    smp.SetIdRota(0);
    std::vector<std::unique_ptr<Motorista>> motoristas;
    motoristas.push_back(std::make_unique<Motorista>());
    smp.SetMotoristas(std::move(motoristas));
    s.add(unit, smp);
}

// Samples for the units with small contracts: a single object each, with WS_PamCard adding a list
// of key and value pairs.
void smaller(Samples& s) {
    norva::services::WS_CEP::CepStruct cep;
    cep.Setcep(QStringLiteral("01310-100"));
    s.add("WS_CEP", cep);
    norva::services::WS_MDE::NFeStruct nfe;
    nfe.Setchave(QStringLiteral("35260311222333000181550010000000011000000010"));
    s.add("WS_MDE", nfe);
    norva::services::WSIntegracaoRavex::Table1 row;
    // A required date-time without a value is written empty, which no schema accepts: set all.
    row.SetDTINCL(at(6));
    // Each date-time gets a different day, so a value written under the wrong element can be seen
    // in the message.
    row.SetDTPREVORIG(at(7));
    row.SetDTPREVCHEGADA(at(8));
    row.SetDTULTPOS(at(9));
    row.SetNRPLACA(QStringLiteral("ABC1D23"));
    s.add("WSIntegracaoRavex", row);
    norva::services::WS_PamCard::requestTO request;
    request.Setcontext(QStringLiteral("viagem"));
    norva::services::WS_PamCard::Array_Of_fieldTO fields;
    auto field = std::make_unique<norva::services::WS_PamCard::fieldTO>();
    field->Setkey(QStringLiteral("viagem.id"));
    field->Setvalue(QStringLiteral("42"));
    fields.push_back(std::move(field));
    request.Setfields(std::move(fields));
    s.add("WS_PamCard", request);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit code 2 stands for wrong usage, so a calling script can tell it from 1, which means that
    // a sample could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: contract_samples OUTDIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The result is not looked at here: if the directory cannot be created, opening the files
    // fails and that sets the exit code.
    QDir().mkpath(dir);
    // Has to come before the first sample, because add looks up the wire name of each object in
    // the registry.
    services_RegisterAll();
    Samples samples(dir);
    logistics(samples);
    apisul<norva::services::ApisulLog::SMPModeloIntegracao2,
           norva::services::ApisulLog::MotoristaModeloIntegracao2>(samples, "ApisulLog");
    apisul<norva::services::ApisulLogProd::SMPModeloIntegracao2,
           norva::services::ApisulLogProd::MotoristaModeloIntegracao2>(samples, "ApisulLogProd");
    smaller(samples);
    // Follows the last sample, as nothing may need the registered types after this point.
    services_UnregisterAll();
    return samples.failed() ? 1 : 0;
}
