#pragma once

// Load-time registration of the service contracts with the SOAP run time.
//
// services_RegisterAll() enters every contract unit's interfaces and types into the run time's
// registries, in the fixed unit order; the module's load sequence calls it once, before the
// main start-up block. A second call in the same load does nothing. services_UnregisterAll()
// empties the registries (module unload), after which services_RegisterAll() registers afresh.

void services_RegisterAll();
void services_UnregisterAll();
bool services_IsRegistered();
