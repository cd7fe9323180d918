#include "ControlGuard.h"

#include <QDebug>
#include <exception>

namespace platform::dbctrls {

namespace {
ControlGuard::ExceptionHandler& handlerSlot() {
    static ControlGuard::ExceptionHandler handler;
    return handler;
}
} // namespace

void ControlGuard::setExceptionHandler(ExceptionHandler handler) {
    handlerSlot() = std::move(handler);
}

void ControlGuard::handleCurrentException(QObject* sender) noexcept {
    try {
        if (handlerSlot()) {
            handlerSlot()(sender);
            return;
        }
        throw;
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    } catch (...) {
        qWarning("erro desconhecido num controle de dados");
    }
}

} // namespace platform::dbctrls
