#pragma once

// Load-time registration of the service contracts with the SOAP run time.
//
// services_RegisterAll() enters every contract unit's interfaces and types into the run time's
// registries, in the fixed unit order; the module's load sequence calls it once, before the
// main start-up block. A second call in the same load does nothing. services_UnregisterAll()
// empties the registries (module unload), after which services_RegisterAll() registers afresh.
//
// The registries keep the units' constant texts by address, without copying them. The contract
// units and the registries live in the same library, and the module's unload runs
// services_UnregisterAll() before the library's data goes (ModuleLifecycle's destructor, which
// runs before the registries' own static objects are destroyed); keep it that way.

void services_RegisterAll();
void services_UnregisterAll();
bool services_IsRegistered();
