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

    // The host's own work (writing the session rows) is not the module's cost. Each step is also
    // timed on its own, so a change of the ratio shows where it came from.
    const auto module = [&](std::vector<double>& loads, std::vector<double>& syncs,
                            std::vector<double>& unloads) {
        host.writeSessionRows(1, 1);
        return measure([&] {
            ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
            loads.push_back(measure([&] { loader.load(); }).cpu);
            syncs.push_back(measure([&] { loader.dbSync(host.handle()); }).cpu);
            unloads.push_back(measure([&] { loader.unload(); }).cpu);
        });
    };
    const auto bare = [] {
        return measure([] {
            QLibrary lib(QStringLiteral(TRIVIAL_MODULE_PATH));
            lib.load();
            (void)lib.resolve("TrivialEntry");
            lib.unload();
        });
    };
    std::vector<double> loads, syncs, unloads, ignored;
    // The first load of each fills the file cache and Qt's caches: not what a load costs.
    module(ignored, ignored, ignored);
    bare();
    // Side by side, alternating which goes first, so that both sides of each pair share the
    // machine's load. The ratio is of this thread's processor time, which is what loading costs
    // even when the machine is shared (the work runs on this one thread, page faults and system
    // calls included); the wall-clock ratio is printed beside it.
    const int rounds = 31;
    std::vector<double> ratios, wallRatios, bares;
    for (int i = 0; i < rounds; ++i) {
        Cost m, b;
        if (i % 2) {
            b = bare();
            m = module(loads, syncs, unloads);
        } else {
            m = module(loads, syncs, unloads);
            b = bare();
        }
        bares.push_back(b.cpu);
        ratios.push_back(m.cpu / b.cpu);
        wallRatios.push_back(m.wall / b.wall);
    }
    std::printf("figure load_module_load_ms %.3f ms\n", median(loads) * 1e3);
    std::printf("figure load_module_dbsync_ms %.3f ms\n", median(syncs) * 1e3);
    std::printf("figure load_module_unload_ms %.3f ms\n", median(unloads) * 1e3);
    std::printf("figure load_bare_qt_ms %.3f ms\n", median(bares) * 1e3);
    std::printf("figure load_vs_bare_qt_wall %.2f x\n", median(wallRatios));
    std::printf("ratio load_vs_bare_qt %.2f\n", median(ratios));
    return 0;
}
