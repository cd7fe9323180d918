// Loading the module, DBSync, LibExit and unloading, against loading a trivial Qt library that
// creates the same number of empty forms.
#include "BenchTimer.h"

#include "HostDatabase.h"
#include "ModuleLoader.h"

#include <QApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    HostDatabase host(dir.filePath(QStringLiteral("host.db")));
    host.prepare(QString());

    const int rounds = 20;
    // The host's own work (writing the session rows) is not the module's cost.
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        host.writeSessionRows(1, 1);
        times.push_back(medianSeconds(1, [&] {
            ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
            loader.load();
            loader.dbSync(host.handle());
            loader.unload();
        }));
    }
    std::sort(times.begin(), times.end());
    const double module = times[times.size() / 2];
    const double bare = medianSeconds(rounds, [&] {
        QLibrary lib(QStringLiteral(TRIVIAL_MODULE_PATH));
        lib.load();
        (void)lib.resolve("TrivialEntry");
        lib.unload();
    });
    std::printf("ratio load_vs_bare_qt %.2f\n", module / bare);
    return 0;
}
