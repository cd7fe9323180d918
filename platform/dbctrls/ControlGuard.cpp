#include "platform/dbctrls/ControlGuard.h"

#include "platform/ui/Application.h"

#include <QWidget>

namespace norva::platform::dbctrls {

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
    if (!handlerSlot()) {
        ui::Application::handleCurrentException(sender);
        return;
    }
    try {
        handlerSlot()(sender);
    } catch (...) {
        ui::Application::handleCurrentException(sender);
    }
}

} // namespace norva::platform::dbctrls
