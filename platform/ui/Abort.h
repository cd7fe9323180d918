#pragma once

#include <exception>

namespace norva::platform::ui {

// The silent abort: ends an operation after the code has shown its own message. The guard around
// every handler drops it without showing anything.
class Abort : public std::exception {
public:
    const char* what() const noexcept override;
};

// Throws Abort.
[[noreturn]] void silentAbort();

} // namespace norva::platform::ui
