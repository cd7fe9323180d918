#include "ServicesRegistration.h"

#include "ApisulLog/ApisulLog.h"
#include "ApisulLogProd/ApisulLogProd.h"
#include "InvoiceCareServices1/InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM/U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS/U_RoterizacaoVisilogWS.h"
#include "WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace/WSIntegracaoSafeTrace.h"
#include "WS_CEP/WS_CEP.h"
#include "WS_MDE/WS_MDE.h"
#include "WS_PamCard/WS_PamCard.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"

#include <mutex>

namespace {

std::mutex registrationLock;
bool registered = false;

} // namespace

void services_RegisterAll() {
    std::lock_guard lock(registrationLock);
    if (registered)
        return;
    // The order is part of the contract: where two units register the same GUID or wire name,
    // the earlier one answers the lookups.
    services::WS_CEP::Register();                // 1
    services::WSIntegracaoRavex::Register();     // 2
    services::WSIntegracaoSafeTrace::Register(); // 3
    services::WS_PamCard::Register();            // 4
    services::InvoiceCareServices1::Register();  // 5
    // 6 WSCargas, 7 WSNFe, 8 WSCTe, 9 WSMDFe: the logistics platform's units register here.
    services::U_RoterizacaoVisilogWS::Register(); // 10
    services::ApisulLogProd::Register();          // 11
    services::U_AverbacaoSeguroATM::Register();   // 12
    services::WS_MDE::Register();                 // 13
    services::ApisulLog::Register();              // 14
    registered = true;
}

void services_UnregisterAll() {
    std::lock_guard lock(registrationLock);
    // Before the library unloads: the registries point into the units' constant texts.
    platform::soap::InvRegistry().clear();
    platform::soap::RemClassRegistry().clear();
    registered = false;
}

bool services_IsRegistered() {
    std::lock_guard lock(registrationLock);
    return registered;
}
