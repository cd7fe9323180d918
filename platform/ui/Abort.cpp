#include "platform/ui/Abort.h"

namespace platform::ui {

const char* Abort::what() const noexcept {
    return "Operação cancelada";
}

void silentAbort() {
    throw Abort();
}

} // namespace platform::ui
