#include "platform/ui/ExceptionText.h"

namespace platform::ui {

QString exceptionText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace platform::ui
