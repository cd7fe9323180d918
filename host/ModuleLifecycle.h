#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace norva::host {

// What happens when the library is loaded and unloaded: the units' start-up code, then the
// main block creating the shared instances; on unload, whatever LibExit left behind goes with
// the module's root object, then the units' finalisation.
class ModuleLifecycle {
public:
    ModuleLifecycle();
    ~ModuleLifecycle();

    static ModuleLifecycle& instance();
    // Owner of every form and shared object of the module.
    QObject* root() const;

    void dbSync(std::uintptr_t hostDatabase);
    void openDeliveryLocations(bool modal);
    void libExit();

private:
    void unitsStartUp();
    void mainBlock();
    void unitsFinalize();
};

} // namespace norva::host
