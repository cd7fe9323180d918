// Loading the module, DBSync, LibExit and unloading, against loading a trivial Qt library that
// creates the same number of empty forms.
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"

#include <QApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <cstdio>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    HostDatabase host(dir.filePath(QStringLiteral("host.db")));
    host.prepare(QString());

    const int rounds = 20;
    // The host's own work (writing the session rows) is not the module's cost. Each step is also
    // timed on its own, so a change of the ratio shows where it came from.
    std::vector<double> times, loads, syncs, unloads;
    for (int i = 0; i < rounds; ++i) {
        host.writeSessionRows(1, 1);
        times.push_back(medianSeconds(1, [&] {
            ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
            loads.push_back(medianSeconds(1, [&] { loader.load(); }));
            syncs.push_back(medianSeconds(1, [&] { loader.dbSync(host.handle()); }));
            unloads.push_back(medianSeconds(1, [&] { loader.unload(); }));
        }));
    }
    const double module = median(times);
    const double bare = medianSeconds(rounds, [&] {
        QLibrary lib(QStringLiteral(TRIVIAL_MODULE_PATH));
        lib.load();
        (void)lib.resolve("TrivialEntry");
        lib.unload();
    });
    std::printf("figure load_module_load_ms %.3f ms\n", median(loads) * 1e3);
    std::printf("figure load_module_dbsync_ms %.3f ms\n", median(syncs) * 1e3);
    std::printf("figure load_module_unload_ms %.3f ms\n", median(unloads) * 1e3);
    std::printf("figure load_bare_qt_ms %.3f ms\n", bare * 1e3);
    std::printf("ratio load_vs_bare_qt %.2f\n", module / bare);
    return 0;
}
