#pragma once

#include <QPointer>

namespace norva::lookup {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The shared pick lists, created when the module loads and found by these names.
extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

} // namespace norva::lookup
