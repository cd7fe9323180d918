#include "ServicesRegistration.h"

#include "ApisulLog/ApisulLog.h"
#include "ApisulLogProd/ApisulLogProd.h"
#include "InvoiceCareServices1/InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM/U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS/U_RoterizacaoVisilogWS.h"
#include "WSCTe/WSCTe.h"
#include "WSCargas/WSCargas.h"
#include "WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace/WSIntegracaoSafeTrace.h"
#include "WSMDFe/WSMDFe.h"
#include "WSNFe/WSNFe.h"
#include "WS_CEP/WS_CEP.h"
#include "WS_MDE/WS_MDE.h"
#include "WS_PamCard/WS_PamCard.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"

#include <mutex>

namespace {

std::mutex registrationLock;
bool registered = false;

// The module's contract units, by the unit-name text their registrations point at.
const char* const moduleUnits[] = {
    services::WS_CEP::typeinfo::unitName,
    services::WSIntegracaoRavex::typeinfo::unitName,
    services::WSIntegracaoSafeTrace::typeinfo::unitName,
    services::WS_PamCard::typeinfo::unitName,
    services::InvoiceCareServices1::typeinfo::unitName,
    services::WSCargas::typeinfo::unitName,
    services::WSNFe::typeinfo::unitName,
    services::WSCTe::typeinfo::unitName,
    services::WSMDFe::typeinfo::unitName,
    services::U_RoterizacaoVisilogWS::typeinfo::unitName,
    services::ApisulLogProd::typeinfo::unitName,
    services::U_AverbacaoSeguroATM::typeinfo::unitName,
    services::WS_MDE::typeinfo::unitName,
    services::ApisulLog::typeinfo::unitName,
};

} // namespace

void services_RegisterAll() {
    std::lock_guard lock(registrationLock);
    if (registered)
        return;
    // The order is part of the contract: where two units register the same GUID or wire name,
    // the earlier one answers the lookups.
    services::WS_CEP::Register();                 // 1
    services::WSIntegracaoRavex::Register();      // 2
    services::WSIntegracaoSafeTrace::Register();  // 3
    services::WS_PamCard::Register();             // 4
    services::InvoiceCareServices1::Register();   // 5
    services::WSCargas::Register();               // 6
    services::WSNFe::Register();                  // 7
    services::WSCTe::Register();                  // 8
    services::WSMDFe::Register();                 // 9
    services::U_RoterizacaoVisilogWS::Register(); // 10
    services::ApisulLogProd::Register();          // 11
    services::U_AverbacaoSeguroATM::Register();   // 12
    services::WS_MDE::Register();                 // 13
    services::ApisulLog::Register();              // 14
    registered = true;
}

void services_UnregisterAll() {
    std::lock_guard lock(registrationLock);
    // Before the library unloads: the registries point into the units' constant texts. They
    // belong to the run time and outlive this library, and other libraries in the host may have
    // registered contracts of their own there: take away only what these units registered.
    platform::soap::InvRegistry().unregisterUnits(moduleUnits);
    platform::soap::RemClassRegistry().unregisterUnits(moduleUnits);
    registered = false;
}

bool services_IsRegistered() {
    std::lock_guard lock(registrationLock);
    return registered;
}
