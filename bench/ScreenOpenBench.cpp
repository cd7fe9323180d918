// ex_local_entrega (non-modal) up to the first paint of the list's grid, on a host database with
// 1,000,000 delivery locations against one with 100: the list must not read what it does not show.
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

// A seeded host database whose delivery locations are `rows` rows on real cities.
std::unique_ptr<HostDatabase> hostWith(const QString& file, int rows) {
    auto host = std::make_unique<HostDatabase>(file);
    host->prepare(QString());
    QSqlQuery q(host->connection());
    q.exec(QStringLiteral("DELETE FROM \"NORVA_MAT.LOCAL_ENTREGA\""));
    q.exec(QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
               "c(k, codigo) AS (SELECT ROW_NUMBER() OVER (ORDER BY CODIGO) - 1, CODIGO "
               "FROM \"NORVA_FIN.CIDADE\") "
               "INSERT INTO \"NORVA_MAT.LOCAL_ENTREGA\" (SEQUENCIAL_LOCAL_ENTREGA, "
               "DESCRICAO_LOCAL, ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, LOCAL_DEFAULT) "
               "SELECT i, 'Local de entrega ' || i, 'Rua ' || i, 'Centro', "
               "printf('%05d-%03d', i % 100000, i % 1000), c.codigo, 0 "
               "FROM n JOIN c ON c.k = i % 5000")
               .arg(rows));
    return host;
}

QWidget* visibleList() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Local_Entrega") && w->isVisible())
            return w;
    return nullptr;
}

// From the call to the first paint of the list's grid; the screen is closed afterwards.
double openToFirstPaint(ModuleLoader& module, HostDatabase& host) {
    host.writeSessionRows(1, 1);
    module.dbSync(host.handle());
    const double seconds = medianSeconds(1, [&] {
        module.openScreen(false);
        QApplication::processEvents();
        if (QWidget* list = visibleList())
            if (auto* grid = list->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1")))
                grid->viewport()->repaint();
    });
    if (QWidget* list = visibleList())
        list->close();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto small = hostWith(dir.filePath(QStringLiteral("small.db")), 100);
    auto big = hostWith(dir.filePath(QStringLiteral("big.db")), 1000000);

    ModuleLoader module(QStringLiteral(NORVA_MODULE_PATH));
    module.load();
    openToFirstPaint(module, *small); // fonts, styles, the file cache
    openToFirstPaint(module, *big);
    std::vector<double> smalls, bigs, ratios;
    for (int i = 0; i < 15; ++i) {
        // Alternate which size goes first, and compare each pair run side by side.
        if (i % 2) {
            smalls.push_back(openToFirstPaint(module, *small));
            bigs.push_back(openToFirstPaint(module, *big));
        } else {
            bigs.push_back(openToFirstPaint(module, *big));
            smalls.push_back(openToFirstPaint(module, *small));
        }
        ratios.push_back(bigs.back() / smalls.back());
    }
    module.unload();
    std::printf("figure screen_open_100 %.2f ms\n", median(smalls) * 1e3);
    std::printf("figure screen_open_1m %.2f ms\n", median(bigs) * 1e3);
    std::printf("ratio screen_open_1m_vs_100 %.3f\n", median(ratios));
    return 0;
}
