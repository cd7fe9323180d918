#include "host/api/LocalEntregaModule.h"
#include "host/core/ModuleLifecycle.h"

#include <exception>

// The entry points catch nothing: a failure reaches the host, always as the public error type.
namespace {

template <typename F> void forwardErrors(F&& body) {
    try {
        body();
    } catch (const norva::ModuleError&) {
        throw;
    } catch (const std::exception& e) {
        throw norva::ModuleError(e.what());
    }
}

} // namespace

extern "C" {

void DBSync(std::uint32_t, std::uintptr_t hostDatabase, std::uint32_t) {
    forwardErrors([&] { norva::host::ModuleLifecycle::instance().dbSync(hostDatabase); });
}

void ex_local_entrega(std::uint32_t, unsigned char modal) {
    forwardErrors(
        [&] { norva::host::ModuleLifecycle::instance().openDeliveryLocations(modal != 0); });
}

void LibExit() {
    forwardErrors([] { norva::host::ModuleLifecycle::instance().libExit(); });
}
}
