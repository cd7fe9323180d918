#include "framework/report/Logotipo.h"

#include "data/DatabaseRoutines.h"
#include "platform/report/ReportImage.h"

namespace norva::framework {

void CarregaLogotipo(platform::report::ReportImage* box) {
    if (!box || !box->enabled() || box->tag() != 0)
        return;
    box->setTag(1);
    try {
        const std::unique_ptr<QImage> logo = norva::data::GetLogotipoEmpresa();
        box->setPicture(logo ? *logo : QImage());
    } catch (...) {
        // A listing prints without its logo rather than not at all.
    }
}

} // namespace norva::framework
