#pragma once

#include "validation/TMapaDeDadosParaJSON.h"

namespace norva::validation {

// How the rows of a bank-slip dataset become the JSON fields of the bank-slip registration
// service. Built when the module loads, read-only until it unloads; nothing in this module reads
// them, they are there for code in the host process that sends bank slips.
//
// MapaTitulo: key = dataset column (empty when no column feeds the field), the entry repeats it
// and names the JSON field. MapaTipoImpressao: the same shape, one entry. MapaCedente, MapaConta,
// MapaConvenio: key = JSON field name, the entry carries only the kind of value.
extern TMapaDeDadosParaJSON* MapaTitulo;
extern TMapaDeDadosParaJSON* MapaTipoImpressao;
extern TMapaDeDadosParaJSON* MapaCedente;
extern TMapaDeDadosParaJSON* MapaConta;
extern TMapaDeDadosParaJSON* MapaConvenio;

// Creates and fills the five maps, in the order above. Part of the module's load sequence, after
// the service contracts and before the shared dialogs are created. Calling it again rebuilds
// the maps.
void UDeDadosParaJSON_Initialization();

// Destroys the five maps with their entries, in the same order, and clears every reference.
// Part of the module's unload; harmless when the maps do not exist.
void UDeDadosParaJSON_Finalization();

} // namespace norva::validation
