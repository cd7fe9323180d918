#include "services/ServicesRegistration.h"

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
    norva::services::WS_CEP::typeinfo::unitName,
    norva::services::WSIntegracaoRavex::typeinfo::unitName,
    norva::services::WSIntegracaoSafeTrace::typeinfo::unitName,
    norva::services::WS_PamCard::typeinfo::unitName,
    norva::services::InvoiceCareServices1::typeinfo::unitName,
    norva::services::WSCargas::typeinfo::unitName,
    norva::services::WSNFe::typeinfo::unitName,
    norva::services::WSCTe::typeinfo::unitName,
    norva::services::WSMDFe::typeinfo::unitName,
    norva::services::U_RoterizacaoVisilogWS::typeinfo::unitName,
    norva::services::ApisulLogProd::typeinfo::unitName,
    norva::services::U_AverbacaoSeguroATM::typeinfo::unitName,
    norva::services::WS_MDE::typeinfo::unitName,
    norva::services::ApisulLog::typeinfo::unitName,
};

} // namespace

void services_RegisterAll() {
    std::lock_guard lock(registrationLock);
    if (registered)
        return;
    // The order is part of the contract: where two units register the same GUID or wire name,
    // the earlier one answers the lookups.
    norva::services::WS_CEP::Register();                 // 1
    norva::services::WSIntegracaoRavex::Register();      // 2
    norva::services::WSIntegracaoSafeTrace::Register();  // 3
    norva::services::WS_PamCard::Register();             // 4
    norva::services::InvoiceCareServices1::Register();   // 5
    norva::services::WSCargas::Register();               // 6
    norva::services::WSNFe::Register();                  // 7
    norva::services::WSCTe::Register();                  // 8
    norva::services::WSMDFe::Register();                 // 9
    norva::services::U_RoterizacaoVisilogWS::Register(); // 10
    norva::services::ApisulLogProd::Register();          // 11
    norva::services::U_AverbacaoSeguroATM::Register();   // 12
    norva::services::WS_MDE::Register();                 // 13
    norva::services::ApisulLog::Register();              // 14
    registered = true;
}

void services_UnregisterAll() {
    std::lock_guard lock(registrationLock);
    // Before the library unloads: the registries point into the units' constant texts. They
    // belong to the run time and outlive this library, and other libraries in the host may have
    // registered contracts of their own there: take away only what these units registered.
    norva::platform::soap::InvRegistry().unregisterUnits(moduleUnits);
    norva::platform::soap::RemClassRegistry().unregisterUnits(moduleUnits);
    registered = false;
}

bool services_IsRegistered() {
    std::lock_guard lock(registrationLock);
    return registered;
}
