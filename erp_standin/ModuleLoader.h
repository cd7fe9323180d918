#pragma once

#include "host/api/LocalEntregaModule.h"

#include <QLibrary>
#include <QString>

namespace norva::erp_standin {

// Loads the delivery-locations module and calls its entry points, as the ERP does.
class ModuleLoader {
public:
    explicit ModuleLoader(const QString& path);
    ~ModuleLoader();

    // Throws std::runtime_error when the library or one of its entry points is missing.
    void load();
    bool loaded() const { return m_lib.isLoaded(); }
    void dbSync(std::uintptr_t hostDatabase);
    void openScreen(bool modal);
    // LibExit, then unload.
    void unload();

    static QString defaultPath();

private:
    QLibrary m_lib;
    DBSyncFn m_dbSync = nullptr;
    ExLocalEntregaFn m_open = nullptr;
    LibExitFn m_exit = nullptr;
    bool m_exited = false;
};

} // namespace norva::erp_standin
