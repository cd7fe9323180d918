#pragma once

#include <functional>

class QObject;

namespace norva::platform::dbctrls {

// Exceptions never cross Qt's event loop: whatever a data control runs from an event (writing a
// field, an exit or key handler) runs inside run(), and an exception escaping it goes to the
// application's exception handler (a silent abort is dropped there), or to the handler installed
// here instead, called inside the catch block (std::current_exception() is the error).
class ControlGuard {
public:
    using ExceptionHandler = std::function<void(QObject* sender)>;

    static void setExceptionHandler(ExceptionHandler handler);

    template <typename F> static bool run(QObject* sender, F&& f) noexcept {
        try {
            f();
            return true;
        } catch (...) {
            handleCurrentException(sender);
            return false;
        }
    }

    // To be called from inside a catch block.
    static void handleCurrentException(QObject* sender) noexcept;
};

} // namespace norva::platform::dbctrls
