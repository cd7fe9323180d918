/*
 * Decodes what() as UTF-8 whatever the locale, which keeps accented messages readable.
 */
#include "platform/ui/ExceptionText.h"

namespace norva::platform::ui {

QString exceptionText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace norva::platform::ui
