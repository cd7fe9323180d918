#include "host/core/ModuleLifecycle.h"

namespace norva::host {

namespace {
// Built when the library is loaded, torn down when it is unloaded.
ModuleLifecycle g_module;
} // namespace

ModuleLifecycle& ModuleLifecycle::instance() {
    return g_module;
}

} // namespace norva::host
