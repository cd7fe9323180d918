// The postal-code base at a million rows.
//   cep_import_1m_vs_engine: norva-host's import of a 1,000,000-row file (read, checked, written
//     in one transaction) against the bare engine inserting the same rows, already in memory, in
//     one transaction on an identical database.
//   cep_fill_1m_vs_100: leaving the detail screen's postal-code edit until the address is filled,
//     with a 1,000,000-row base against a 100-row one.
#include "bench/BenchTimer.h"

#include "erp_standin/CepImporter.h"
#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"
#include "erp_standin/schema/HostSchema.h"

#include "platform/dataset/Query.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

// One address of the test base, its text already held as bytes, so that the bare engine binds it
// and the file writer joins it without any conversion. The state in `uf` goes only into the file;
// the engine's insert has no column for it.
struct Row {
    QByteArray cep, rua, bairro;
    int cidade;
    QByteArray uf;
};

// The number stays at eight digits for `i` from 0 to 89,999,999, so each `i` in that range gives a
// different code. For example 0 gives 10000-000, 50 gives 10000-050 and 999999 gives 10999-999.
QByteArray cepOf(int i) {
    const QByteArray digits = QByteArray::number(10000000 + i);
    return digits.left(5) + '-' + digits.mid(5);
}

// `count` rows over the host's real cities.
std::vector<Row> rows(const QSqlDatabase& db, int count) {
    // The cities are read in a fixed order and dealt out in turn, so the same database and count
    // give the same rows on each run. The city table must hold at least one row, since the index
    // below is taken modulo its size.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT ID_CIDADE, UF FROM \"NORVA_FIN.CIDADE\" ORDER BY ID_CIDADE"));
    std::vector<std::pair<int, QByteArray>> cities;
    while (q.next())
        cities.emplace_back(q.value(0).toInt(), q.value(1).toString().toLatin1());
    std::vector<Row> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const auto& c = cities[size_t(i) % cities.size()];
        out.push_back({cepOf(i), "Rua Projetada " + QByteArray::number(i),
                       "Bairro " + QByteArray::number(i % 300), c.first, c.second});
    }
    return out;
}

// One header line, then one line per row, such as "10000-000;Rua Projetada 0;Bairro 0;" followed
// by the city's number and state. Nothing is quoted, so no value may hold a semicolon or a line
// break. The file is flushed and closed when `f` goes out of scope, before the caller hands the
// path to the importer.
void writeFile(const QString& path, const std::vector<Row>& rs) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("cep;logradouro;bairro;ibge;uf\n");
    for (const Row& r : rs)
        f.write(r.cep + ';' + r.rua + ';' + r.bairro + ';' + QByteArray::number(r.cidade) + ';' +
                r.uf + '\n');
}

// Both sides of the import comparison start from a database made by these same steps. The caller
// owns the host and must keep it alive while its connection, or a module synchronised to its
// handle, is in use.
std::unique_ptr<HostDatabase> seeded(const QString& file) {
    auto host = std::make_unique<HostDatabase>(file);
    host->prepare(QString());
    // A user with every right: a session without one may do nothing.
    host->setUserRights(QStringLiteral("DEMO"), false, false, false);
    host->setSessionUser(QStringLiteral("DEMO"));
    return host;
}

// What the engine alone takes for the same change: one transaction, the base emptied, every row
// inserted through one prepared statement.
double bareEngine(HostDatabase& host, const std::vector<Row>& rs) {
    // The raw handle belongs to the host's connection, so it is borrowed here and not closed.
    sqlite3* db = norva::erp_standin::HostSchema::handleOf(host.connection());
    return medianSeconds(1, [&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // From the second round on, the table still holds the rows of the round before. Emptying
        // it is part of the timed work and leaves room for the same codes again.
        sqlite3_exec(db, "DELETE FROM \"NORVA_FIN.CEP\"", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"NORVA_FIN.CEP\" (CEP, LOGRADOURO, BAIRRO, "
                           "CODIGO_CIDADE) VALUES (?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (const Row& r : rs) {
            sqlite3_bind_text(st, 1, r.cep.constData(), int(r.cep.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, r.rua.constData(), int(r.rua.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, r.bairro.constData(), int(r.bairro.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, r.cidade);
            sqlite3_step(st);
            // A statement that has been stepped must be reset before new values can be bound to
            // it. The reset keeps the old bindings, and the next pass replaces all four.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // The commit is inside the timed part, so the cost of making the rows permanent counts as
        // well.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}

// Reading and parsing the file fall inside the timing, whereas the bare engine gets its rows from
// memory. The ratio therefore includes the whole price of the text file.
double hostImport(HostDatabase& host, const QString& file) {
    return medianSeconds(1, [&] { norva::erp_standin::CepImporter(host.engine()).import(file); });
}

// Null until a visible window has that name, which the polling in `fillTime` relies on to wait for
// the detail screen. Hidden windows with the same name are passed over.
QWidget* topLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// On the detail screen of a new location: the median time of leaving the postal-code edit with
// a known postal code until street, district and city are filled, the fields emptied between
// runs (untimed).
double fillTime(ModuleLoader& module, HostDatabase& host, const QByteArray& cep, int runs) {
    host.writeSessionRows(1, 1);
    module.dbSync(host.handle());
    module.openScreen(false);
    QWidget* list = topLevel(QStringLiteral("F_Local_Entrega"));
    auto* query = list->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"));
    double seconds = 0;
    QTimer poll;
    poll.setInterval(20);
    // The timer is set up before the click on B_Novo because the detail screen is worked from its
    // callback, while that click is still running. `seconds` is read as soon as the click returns,
    // so the click must last until the callback has closed the screen.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = topLevel(QStringLiteral("F_Local_Entrega_Detalhe"));
        if (!d)
            return;
        // Stopped first, so that events handled during the runs can't start the callback a second
        // time.
        poll.stop();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("DBEdit4"));
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            // With the address empty before each run, the check after the timing shows whether
            // this run filled it, not an earlier one.
            for (const char* f : {"ENDERECO", "BAIRRO", "CODIGO_CIDADE", "CEP"})
                query->fieldByName(QLatin1String(f)).clear();
            edit->setFocus();
            edit->selectAll();
            for (const char c : cep) {
                if (c == '-')
                    continue; // the mask writes it
                // The line edit inserts the event's text, so the key code doesn't matter. The code
                // 10000-050 is sent as eight key presses.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                QString(QLatin1Char(c)));
                QApplication::sendEvent(edit, &press);
            }
            // Only the loss of focus is timed, not the typing. `sendEvent` returns after the
            // handlers have run, so the work they do directly is inside the measurement.
            times.push_back(medianSeconds(1, [&] {
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &out);
            }));
            if (query->fieldByName(QStringLiteral("ENDERECO")).isNull())
                std::fprintf(stderr, "bench_cep: the address was not filled\n");
        }
        seconds = median(times);
        // The new row is dropped before the screen closes, so the runs leave no location behind
        // for the next call.
        query->cancel();
        d->close();
    });
    poll.start();
    list->findChild<QAbstractButton*>(QStringLiteral("B_Novo"))->click();
    list->close();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int kMillion = 1000000;

    auto viaHost = seeded(dir.filePath(QStringLiteral("host.db")));
    auto bare = seeded(dir.filePath(QStringLiteral("bare.db")));
    const std::vector<Row> million = rows(viaHost->connection(), kMillion);
    const QString bigFile = dir.filePath(QStringLiteral("ceps_1m.csv"));
    writeFile(bigFile, million);
    std::vector<double> ratios, hosts, bares;
    // Rounds 0 and 2 run the bare engine first and round 1 the host, so neither always goes
    // second. Each ratio pairs the two times of one round, which were taken under about the same
    // load.
    for (int i = 0; i < 3; ++i) {
        if (i % 2) {
            hosts.push_back(hostImport(*viaHost, bigFile));
            bares.push_back(bareEngine(*bare, million));
        } else {
            bares.push_back(bareEngine(*bare, million));
            hosts.push_back(hostImport(*viaHost, bigFile));
        }
        ratios.push_back(hosts.back() / bares.back());
    }
    std::printf("figure cep_import_1m %.2f s\n", median(hosts));
    std::printf("figure cep_import_1m_engine %.2f s\n", median(bares));
    std::printf("ratio cep_import_1m_vs_engine %.3f\n", median(ratios));
    // Sends the import figures out now, so they are not lost in the buffer if the fill-in part
    // ends the program early.
    std::fflush(stdout);

    // The fill-in: the host database above holds the million; another one a hundred.
    auto small = seeded(dir.filePath(QStringLiteral("small.db")));
    const QString smallFile = dir.filePath(QStringLiteral("ceps_100.csv"));
    // The small base is the first hundred rows of the large one, so a code from that range exists
    // in both.
    writeFile(smallFile, std::vector<Row>(million.begin(), million.begin() + 100));
    norva::erp_standin::CepImporter(small->engine()).import(smallFile);
    for (HostDatabase* h : {viaHost.get(), small.get()})
        h->exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET PREENCHER_ENDERECO_CEP = 1"));
    ModuleLoader module(QStringLiteral(NORVA_MODULE_PATH));
    module.load();
    // Row 50 is 10000-050, present in both bases with the same address; only the size of the table
    // around it differs.
    const QByteArray cep = million[50].cep;
    fillTime(module, *small, cep, 5); // fonts, styles, the file cache
    std::vector<double> fills100, fills1m, fillRatios;
    // Each round takes the median of 15 fills on each base, and the ratio reported is the median
    // of the seven rounds' ratios.
    for (int i = 0; i < 7; ++i) {
        fills100.push_back(fillTime(module, *small, cep, 15));
        fills1m.push_back(fillTime(module, *viaHost, cep, 15));
        fillRatios.push_back(fills1m.back() / fills100.back());
    }
    module.unload();
    std::printf("figure cep_fill_100 %.3f ms\n", median(fills100) * 1e3);
    std::printf("figure cep_fill_1m %.3f ms\n", median(fills1m) * 1e3);
    std::printf("ratio cep_fill_1m_vs_100 %.3f\n", median(fillRatios));
    return 0;
}
