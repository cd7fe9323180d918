#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace norva::host {

// What happens when the library is loaded and unloaded: the units' start-up code, then the
// main block creating the shared instances; on unload, whatever LibExit left behind goes with
// the module's root object, then the units' finalisation. A failure while loading cannot end the
// host's process (nothing catches an exception thrown while a library loads): what was built is
// torn down again and every later call of an entry point reports the reason.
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
    // Throws ModuleError with the reason the load failed, if it did.
    void requireLoaded() const;
    void abandonLoad() noexcept;
    void unitsStartUp();
    void mainBlock();
    void unitsFinalize();

    QString m_loadError;
};

} // namespace norva::host
