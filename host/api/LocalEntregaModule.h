#pragma once

// The delivery-locations module as its host sees it: three entry points, and the one exception
// type through which an entry point reports a failure.

#include <cstdint>
#include <stdexcept>

#define NORVA_MODULE_API __attribute__((visibility("default")))

namespace norva {

// A failure of an entry point; what() carries the text (UTF-8, Portuguese).
class NORVA_MODULE_API ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace norva

extern "C" {

// Hands over the host's open database connection (`hostDatabase`, the host's handle of it) and
// the host's session settings. The first and third arguments are not used.
NORVA_MODULE_API void DBSync(std::uint32_t reserved1, std::uintptr_t hostDatabase,
                             std::uint32_t reserved3);

// Opens the delivery-locations screen; `modal` nonzero waits until the user closes it.
NORVA_MODULE_API void ex_local_entrega(std::uint32_t reserved, unsigned char modal);

// Frees the module's shared objects before the host unloads the library.
NORVA_MODULE_API void LibExit();
}

// Function types for hosts that look the entry points up by name.
using DBSyncFn = void (*)(std::uint32_t, std::uintptr_t, std::uint32_t);
using ExLocalEntregaFn = void (*)(std::uint32_t, unsigned char);
using LibExitFn = void (*)();
