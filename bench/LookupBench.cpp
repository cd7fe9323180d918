// The postal-code pick list of the delivery-location screen over a host with 1,000,000 postal
// codes: opening it to its first screen against the same over 100 postal codes, and a "Contendo"
// search by city to its first screen against the bare engine running the same wrapped statement
// to the same number of rows.
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/WordSearchSql.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using norva::erp_standin::HostDatabase;

namespace {

using namespace norva::lookup;

const QString kCeps = QStringLiteral(
    "SELECT /*PRG#1719*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO \"Cidade\", "
    "C.UF \"Estado\" FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE CEP.CODIGO_CIDADE = "
    "C.ID_CIDADE");
// What the engine runs for the wrapped statement after a search, written for SQLite by hand
// around the dialog's own search line (TRANSLATE is ORA_TRANSLATE there).
QString bareSearchSql() {
    return QStringLiteral(
               "SELECT * FROM (SELECT CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO "
               "\"Cidade\", C.UF \"Estado\" FROM \"NORVA_FIN.CEP\" CEP, \"NORVA_FIN.CIDADE\" C "
               "WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE) ") +
           WordSearchSql::whereLine(WordSearchSql::CaseMode::Upper, QStringLiteral("Cidade"),
                                    QStringLiteral("Contendo"), QStringLiteral("paulo"))
               .replace(QStringLiteral("TRANSLATE("), QStringLiteral("ORA_TRANSLATE("));
}

// A seeded host whose postal codes are replaced by `rows` generated ones, spread over the cities.
std::unique_ptr<HostDatabase> makeHost(const QString& file, int rows) {
    auto host = std::make_unique<HostDatabase>(file);
    host->prepare(QString());
    QSqlQuery q(host->connection());
    q.exec(QStringLiteral("DELETE FROM \"NORVA_FIN.CEP\""));
    q.exec(QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1), "
               "c AS (SELECT ID_CIDADE, ROW_NUMBER() OVER (ORDER BY ID_CIDADE) - 1 AS k FROM "
               "\"NORVA_FIN.CIDADE\"), t AS (SELECT COUNT(*) AS total FROM c) "
               "INSERT INTO \"NORVA_FIN.CEP\" (CEP, LOGRADOURO, CODIGO_CIDADE) "
               "SELECT printf('%05d-%03d', i / 1000 + 10000, i % 1000), 'Rua ' || i, c.ID_CIDADE "
               "FROM n, t JOIN c ON c.k = (n.i * 7919) % t.total")
               .arg(rows));
    return host;
}

// The module's side: Data_Base and the shared dialog, on one host at a time.
struct Module {
    Module() {
        db.setAliasName(QStringLiteral("Data_Base"));
        dlg = norva::platform::ui::createForm<TF_PesquisaGlobal2>();
        dlg->resize(705, 440);
    }
    ~Module() {
        norva::platform::ui::destroyForm(dlg);
        db.releaseHandle();
    }
    Module& on(HostDatabase& host) {
        db.releaseHandle();
        db.adoptHandle(host.handle());
        return *this;
    }
    // Runs `inside` once the dialog shows; milliseconds from Open to the end of `inside`.
    // Open may run the event loop before its window is up (the wait cursor does): the step waits
    // for the modal window, or it would time a dialog cancelled before it opened.
    template <typename F> double timed(F inside) {
        QElapsedTimer t;
        double ms = 0;
        std::function<void()> step = [&] {
            if (QApplication::activeModalWidget() != dlg || !dlg->Query->active()) {
                QTimer::singleShot(0, dlg, step);
                return;
            }
            inside();
            // Layout, the grid's first fetch (a zero timer the layout starts) and the paint are
            // posted events: run them until the grid has read its first rows, then paint the
            // whole window, so the time covers rows the user can see.
            for (int i = 0; i < 20 && dlg->Query->fetchedRowCount() < 2; ++i)
                QApplication::processEvents();
            QApplication::processEvents();
            dlg->repaint();
            ms = double(t.nsecsElapsed()) / 1e6;
            m_rowsShown = dlg->Query->fetchedRowCount();
            dlg->B_CancelaClick(nullptr);
        };
        QTimer::singleShot(0, dlg, step);
        t.start();
        dlg->Open(kCeps, 1, 3, 1, pgWordSearch);
        return ms;
    }
    double openToFirstScreen() {
        return timed([] {});
    }
    // The search alone (the dialog already open), and the rows it read for its first screen.
    double searchToFirstScreen(int& rows) {
        double ms = 0;
        timed([&] {
            dlg->RadioMaiuscula->setChecked(true);
            dlg->ComboBox1->setCurrentIndex(2);
            dlg->ComboBox2->setCurrentIndex(0);
            dlg->Word_Search->setText(QStringLiteral("paulo"));
            QElapsedTimer s;
            s.start();
            dlg->B_PesquisaClick(nullptr);
            QApplication::processEvents();
            dlg->DBGrid1->viewport()->repaint();
            ms = double(s.nsecsElapsed()) / 1e6;
            rows = dlg->Query->fetchedRowCount();
        });
        return ms;
    }

    norva::platform::db::Database db;
    TF_PesquisaGlobal2* dlg = nullptr;
    // Rows read when the last timed step ended.
    int m_rowsShown = 0;
};

double bareSearch(HostDatabase& host, int rows) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q(host.connection());
    q.setForwardOnly(true);
    q.exec(bareSearchSql());
    for (int i = 0; i < rows && q.next(); ++i)
        (void)q.value(0);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The host program holds one connection at a time: each size is measured on its own.
    std::vector<double> open100, open1m;
    Module m;
    auto measureOpen = [&m](HostDatabase& host, std::vector<double>& out) {
        m.on(host).openToFirstScreen(); // warm up fonts, styles and the file cache
        for (int i = 0; i < 21; ++i)
            out.push_back(m.openToFirstScreen());
    };
    {
        auto small = makeHost(dir.filePath(QStringLiteral("small.db")), 100);
        measureOpen(*small, open100);
        m.db.releaseHandle();
    }
    auto big = makeHost(dir.filePath(QStringLiteral("big.db")), 1000000);
    measureOpen(*big, open1m);
    std::printf("figure lookup_open_rows_read %d rows\n", m.m_rowsShown);
    std::printf("figure lookup_open_100 %.2f ms\n", median(open100));
    std::printf("figure lookup_open_1m %.2f ms\n", median(open1m));
    std::printf("ratio lookup_open_1m_vs_100 %.3f\n", median(open1m) / median(open100));

    std::vector<double> search, bare, searchRatios;
    {
        Module& b = m.on(*big);
        int rows = 0;
        b.searchToFirstScreen(rows);
        bareSearch(*big, rows);
        for (int i = 0; i < 11; ++i) {
            search.push_back(b.searchToFirstScreen(rows));
            bare.push_back(bareSearch(*big, rows));
            searchRatios.push_back(search.back() / bare.back());
        }
    }
    std::printf("figure lookup_search_1m %.2f ms\n", median(search));
    std::printf("figure lookup_search_engine %.2f ms\n", median(bare));
    std::printf("ratio lookup_search_1m_vs_engine %.3f\n", median(searchRatios));
    return 0;
}
