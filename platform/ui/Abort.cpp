/*
 * Supplies the abort exception and its thrower; Application catches it ahead of std::exception, so
 * its text stays out of the error box.
 */
#include "platform/ui/Abort.h"

namespace norva::platform::ui {

const char* Abort::what() const noexcept {
    return "Operação cancelada";
}

void silentAbort() {
    throw Abort();
}

} // namespace norva::platform::ui
