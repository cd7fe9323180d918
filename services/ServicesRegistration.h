#pragma once

// Load-time registration of the service contracts with the SOAP run time.
//
// services_RegisterAll() enters every contract unit's interfaces and types into the run time's
// registries, in the fixed unit order; the module's load sequence calls it once, before the
// main start-up block. A second call in the same load does nothing. services_UnregisterAll()
// takes the module's own registrations out of the registries again (module unload), leaving
// whatever other libraries registered there; afterwards services_RegisterAll() registers afresh.
//
// The registries keep the units' constant texts by address, without copying them. The
// registries belong to the platform run time, which stays loaded after the module goes, so the
// module's unload must run services_UnregisterAll() before the module's data is unmapped
// (ModuleLifecycle's destructor does); keep it that way.

void services_RegisterAll();
void services_UnregisterAll();
bool services_IsRegistered();
