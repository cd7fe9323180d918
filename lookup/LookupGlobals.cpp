/*
 * Defines the shared pick-list pointers; each starts null and returns to null when its form is
 * destroyed, so test before use.
 */
#include "lookup/LookupGlobals.h"

#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"

namespace norva::lookup {

QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

} // namespace norva::lookup
