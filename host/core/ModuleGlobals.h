#pragma once

#include <QPointer>

namespace norva::data {
class TDataModule_Library;
}
namespace norva::delivery {
class TF_Local_Entrega;
}
namespace norva::errors {
class TF_Erro;
}

// The module-wide instances, under the names the screens use to find one another.
namespace norva::host {

extern QPointer<norva::errors::TF_Erro> F_Erro;
extern QPointer<norva::data::TDataModule_Library> DataModule_Library;
// The delivery-locations screen of the last call of ex_local_entrega.
extern QPointer<norva::delivery::TF_Local_Entrega> F_Local_Entrega;

} // namespace norva::host
