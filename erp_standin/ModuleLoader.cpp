/*
 * Finds the module's library, resolves its three entry points and forwards the host's calls to
 * them. load() must succeed before dbSync() or openScreen(), which call the resolved pointers
 * unchecked. unload() lets the module finish through LibExit before the library goes, and the
 * destructor does the same if nobody has.
 */
#include "erp_standin/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace norva::erp_standin {

ModuleLoader::ModuleLoader(const QString& path)
    : m_lib(path) {}

// An exception leaving a destructor would end the program, so one raised while unloading is
// dropped here.
ModuleLoader::~ModuleLoader() {
    try {
        unload();
    } catch (...) {
    }
}

// NORVA_MODULE wins and is returned as given, without checking that the file exists. The last
// fallback is not checked either, so a missing library shows up as an error in load().
QString ModuleLoader::defaultPath() {
    const QString env = qEnvironmentVariable("NORVA_MODULE");
    if (!env.isEmpty())
        return env;
    // The build tree keeps every library in ../lib; an installed host has its private libraries
    // in a folder of their own under the system's library folder.
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString built = dir.filePath(QStringLiteral("../lib/liblocal_entrega.so"));
    if (QFileInfo::exists(built))
        return built;
    return QDir::cleanPath(dir.filePath(QStringLiteral(NORVA_LIBDIR_FROM_BINDIR) +
                                        QStringLiteral("/liblocal_entrega.so")));
}

void ModuleLoader::load() {
    if (!m_lib.load())
        throw std::runtime_error(QStringLiteral("Não foi possível carregar o módulo: %1")
                                     .arg(m_lib.errorString())
                                     .toStdString());
    m_dbSync = reinterpret_cast<DBSyncFn>(m_lib.resolve("DBSync"));
    m_open = reinterpret_cast<ExLocalEntregaFn>(m_lib.resolve("ex_local_entrega"));
    m_exit = reinterpret_cast<LibExitFn>(m_lib.resolve("LibExit"));
    if (!m_dbSync || !m_open || !m_exit) {
        // Unloading here makes isLoaded() false, so a later unload() returns early instead of
        // calling a null LibExit.
        m_lib.unload();
        throw std::runtime_error("O módulo não exporta DBSync, ex_local_entrega e LibExit.");
    }
    m_exited = false;
}

void ModuleLoader::dbSync(std::uintptr_t hostDatabase) {
    m_dbSync(0, hostDatabase, 0);
}

void ModuleLoader::openScreen(bool modal) {
    m_open(0, modal ? 1 : 0);
}

void ModuleLoader::unload() {
    if (!m_lib.isLoaded())
        return;
    if (!m_exited) {
        // Set before the call: if LibExit throws, the destructor's second unload() skips it and
        // goes straight to releasing the library.
        m_exited = true;
        m_exit();
    }
    m_lib.unload();
}

} // namespace norva::erp_standin
